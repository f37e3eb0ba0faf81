// The menu of the pause: 再開 (resume), やり直す (retry), オプション (the options, then back to the
// pause) and タイトルへ (leave for the title), chosen with up and down and taken with shot. The
// pause's own keys stay as they are: shot on 再開 resumes, the pause key again leaves. In a game
// the menu shows once up or down is pressed (the pause looks as it always did until then); in a
// practice it shows at once.
#pragma once

#include <cstdint>

class MenuCanvas;

class TPauseMenu {
 public:
  enum Item : int { ResumeItem, RetryItem, OptionsItem, TitleItem, ItemCount };
  // Pictures (Graphic/Else) of the items, top to bottom.
  static constexpr int Pictures[ItemCount] = {140, 141, 81, 142};
  static constexpr int X = 175, Y = 295, RowHeight = 34;

  // The game was paused: the cursor on 再開, shown at once or on the first move.
  void Open(bool shown);
  // The pause is over.
  void Close() { open_ = false; }
  // One paused frame's direction keys: a press (not a hold) moves the cursor, wrapping.
  void Steer(bool up, bool down);
  // The item shot takes now (再開 while the menu is not shown).
  [[nodiscard]] Item Chosen() const { return shown_ ? Item(cursor_) : ResumeItem; }
  void Draw(MenuCanvas& canvas) const;

  [[nodiscard]] bool IsOpen() const { return open_; }
  [[nodiscard]] bool Shown() const { return open_ && shown_; }
  [[nodiscard]] int Cursor() const { return cursor_; }

 private:
  bool open_ = false;
  bool shown_ = false;
  int cursor_ = ResumeItem;
  bool upHeld_ = false, downHeld_ = false;
};
