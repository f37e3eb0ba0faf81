// The pause's menu: see PauseMenu.h.
#include "screens/PauseMenu.h"

#include "screens/MenuCanvas.h"

void TPauseMenu::Open(bool shown) {
  open_ = true;
  shown_ = shown;
  cursor_ = ResumeItem;
  // A direction held as the pause came does not move the cursor until let go.
  upHeld_ = downHeld_ = true;
}

void TPauseMenu::Steer(bool up, bool down) {
  if (!open_) return;
  const bool upPress = up && !upHeld_;
  const bool downPress = down && !downHeld_;
  upHeld_ = up;
  downHeld_ = down;
  if (!upPress && !downPress) return;
  if (!shown_) {
    // The first move only shows the menu, the cursor on 再開.
    shown_ = true;
    return;
  }
  cursor_ = (cursor_ + (downPress ? 1 : ItemCount - 1)) % ItemCount;
}

void TPauseMenu::Draw(MenuCanvas& canvas) const {
  if (!Shown()) return;
  for (int i = 0; i < ItemCount; ++i) canvas.Item(Pictures[i], X, Y + RowHeight * i, i == cursor_);
}
