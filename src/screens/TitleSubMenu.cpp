// The title's sub-menu: the special script (unmarked, at the first position), the music room,
// the options, the replays and the two practices.
#include "platform/Input.h"
#include "screens/PracticeScreen.h"
#include "screens/Title.h"

namespace {

// ElseTextures numbers.
constexpr int MusicRoomItem = 12;
constexpr int OptionsItem = 81;
constexpr int ReplayMenuItem = 100;
constexpr int StagePracticeItem = 115, CardPracticeItem = 116;

class SubMenuScreen final : public TitlePage {
 public:
  using TitlePage::TitlePage;

  void Update(int alpha) override {
    TTitle& t = title_;
    const TitleParts& parts = t.Parts();
    DrawBackground(alpha);
    // Read once, so the OK branch and the row drawn below agree: without an options page, its
    // position has no row and OK there falls through to the last branch, as it does for the
    // replays when parts.Replays is unset.
    const bool hasOptions = t.Page(TTitle::OptionsPage) != nullptr;
    if (t.KeysOpen() && t.OkHeld()) {
      if (t.Cursor == 0) {
        t.GoTo(TTitle::SpecialConfirm);
      } else if (t.Cursor == TTitle::MusicRoomPosition) {
        t.GoTo(TTitle::MusicRoom);
      } else if (t.Cursor == TTitle::StagePracticePosition) {
        t.GoTo(TTitle::StagePracticeMenu);
      } else if (t.Cursor == TTitle::CardPracticePosition) {
        t.GoTo(TTitle::CardPracticeList);
      } else if (t.Cursor == TTitle::ReplayListPosition && parts.Replays) {
        t.GoTo(TTitle::ReplayList);
      } else if (t.Cursor == TTitle::OptionsPosition && hasOptions) {
        t.GoTo(TTitle::OptionsPage);
      } else {
        t.GoTo(TTitle::SubMenu);  // a position without a screen: a cross-fade onto itself
      }
      t.ConfirmSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    if (t.KeysOpen() && t.CancelHeld()) {
      t.Cursor = 0;
      t.GoTo(TTitle::MainMenu);
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    if (t.KeysOpen() && parts.Input.Direction().y != 0) {
      // The step is added as int and wrapped before the cast: up from position 0 hands Wrap -1,
      // which a cast made first would have turned into 255.
      t.Cursor = uint8_t(TTitle::Wrap(t.Cursor + parts.Input.Direction().y, TTitle::SubMenuPositions));
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    // The rows come after the keys, so a cursor moved this frame is already marked on its new row.
    // Position 0 has no row: while the cursor is there, none is marked.
    DrawRow(MusicRoomItem, TTitle::MusicRoomPosition);
    DrawRow(StagePracticeItem, TTitle::StagePracticePosition);
    DrawRow(CardPracticeItem, TTitle::CardPracticePosition);
    if (parts.Replays) DrawRow(ReplayMenuItem, TTitle::ReplayListPosition);
    if (hasOptions) DrawRow(OptionsItem, TTitle::OptionsPosition);
  }

 private:
  // Positions count from 1 here: position 1 is drawn at y 100, position 2 at 130. The row is
  // marked when the cursor stands on it.
  void DrawRow(int item, int position) {
    title_.DrawItem(item, 400, 100 + 30 * (position - 1), title_.Cursor == position);
  }
};

}  // namespace

std::unique_ptr<TitlePage> MakeSubMenuScreen(TTitle& title) {
  return std::make_unique<SubMenuScreen>(title);
}
