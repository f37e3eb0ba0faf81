// The title's confirmations — the main game (はじめる or back), the extra stage, the special
// script — and the choice of difficulty that follows the first two.
#include "core/GameValues.h"
#include "platform/Input.h"
#include "screens/Title.h"

namespace {

// ElseTextures numbers.
constexpr int StartItem = 35, BackItem = 36;
constexpr int ExtraConfirmPicture = 34;
// 易 普 難 極, in RANK order, and the caption above them.
constexpr int DifficultyItems[RankCount] = {23, 24, 26, 27};
constexpr int DifficultyCaption = 28;

struct Point {
  int x, y;
};
// The difficulty row lies under both confirmations' items.
constexpr Point DifficultyCaptionAt = {160, 300};
constexpr Point FirstDifficultyItem = {160, 330};
constexpr int DifficultyItemStep = 90;

// The items of a confirmation screen; under the difficulty row its choice stays lit.
void DrawConfirmItems(TTitle& t, TitleScreenId screen) {
  if (screen == TTitle::ExtraConfirm) {
    t.DrawItem(ExtraConfirmPicture, 300, 200, true);
    return;
  }
  const bool onStart = t.Screen == TTitle::DifficultyChoice || t.Cursor == 0;
  t.DrawItem(StartItem, 200, 200, onStart);
  t.DrawItem(BackItem, 200, 250, !onStart);
}

// The row of difficulties for a game type, under its confirmation; the cursor on 普.
void OpenDifficultyChoice(TTitle& t, int32_t gameType) {
  t.ChoiceGameType = gameType;
  t.GoTo(TTitle::DifficultyChoice);
  t.Cursor = uint8_t(RankNormal);
  t.Cooldown = TTitle::KeyCooldown;
}

class MainGameConfirmScreen final : public TitlePictureScreen {
 public:
  using TitlePictureScreen::TitlePictureScreen;

  void Update(int alpha) override {
    TTitle& t = title_;
    const TInputKit& input = t.Parts().Input;
    DrawBackground(alpha);
    // With the cursor on "back" OK only replays the sound, every frame it is held.
    if (t.KeysOpen() && t.OkHeld()) {
      if (t.Cursor == 0) OpenDifficultyChoice(t, TTitle::MainGameType);
      t.ConfirmSound();
    }
    if (t.KeysOpen() && t.CancelHeld()) {
      t.Cursor = 0;
      t.GoTo(TTitle::MainMenu);
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    if (t.KeysOpen() && (input.Direction().x != 0 || input.Direction().y != 0)) {
      if (input.Direction().y != 0) t.Cursor = uint8_t(TTitle::Wrap(t.Cursor + input.Direction().y, 2));
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    DrawConfirmItems(t, TTitle::MainGameConfirm);
  }
};

class ExtraConfirmScreen final : public TitlePictureScreen {
 public:
  using TitlePictureScreen::TitlePictureScreen;

  void Update(int alpha) override {
    TTitle& t = title_;
    DrawBackground(alpha);
    if (t.KeysOpen() && t.OkHeld()) {
      OpenDifficultyChoice(t, TTitle::ExtraStageType);
      t.ConfirmSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    if (t.KeysOpen() && t.CancelHeld()) {  // silently
      t.GoTo(TTitle::MainMenu);
      t.Cooldown = TTitle::KeyCooldown;
    }
    DrawConfirmItems(t, TTitle::ExtraConfirm);
  }
};

class SpecialConfirmScreen final : public TitlePage {
 public:
  using TitlePage::TitlePage;

  void Update(int alpha) override {
    TTitle& t = title_;
    DrawBackground(alpha);
    if (t.KeysOpen() && t.OkHeld()) {
      t.StartGame(TTitle::SpecialScriptType, false, RankNormal);
      t.ConfirmSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    if (t.KeysOpen() && t.CancelHeld()) {
      t.Cursor = 0;
      t.GoTo(TTitle::SubMenu);
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
  }
};

// Under the confirmation it came from: 易 普 難 極 in a row, left and right choosing. Entering
// sets a cooldown so the OK that opened the row does not also choose from it.
class DifficultyChoiceScreen final : public TitlePictureScreen {
 public:
  using TitlePictureScreen::TitlePictureScreen;

  void Update(int alpha) override {
    TTitle& t = title_;
    const TInputKit& input = t.Parts().Input;
    DrawBackground(alpha);
    const TitleScreenId parent =
        t.ChoiceGameType == TTitle::ExtraStageType ? TTitle::ExtraConfirm : TTitle::MainGameConfirm;
    bool started = false;
    if (t.KeysOpen() && t.OkHeld()) {
      t.StartGame(t.ChoiceGameType, true, t.Cursor);
      t.ConfirmSound();
      // As the confirmations always did: the extra stage's start sets the cooldown, the main
      // game's does not (a shot held through the last tally is kept off the title by
      // HeldKeyGuard instead).
      if (t.ChoiceGameType == TTitle::ExtraStageType) t.Cooldown = TTitle::KeyCooldown;
      started = true;
    }
    if (t.KeysOpen() && t.CancelHeld()) {
      t.GoTo(parent);  // the cursor back on はじめる
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    if (t.KeysOpen() && input.Direction().x != 0) {
      t.Cursor = uint8_t(TTitle::Wrap(t.Cursor + input.Direction().x, RankCount));
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    DrawConfirmItems(t, parent);
    t.DrawItem(DifficultyCaption, DifficultyCaptionAt.x, DifficultyCaptionAt.y, true);
    for (int i = 0; i < RankCount; ++i)
      t.DrawItem(DifficultyItems[i], FirstDifficultyItem.x + DifficultyItemStep * i, FirstDifficultyItem.y,
                 t.Cursor == i);
    // Back on the title after the game, the main menu's cursor is on its first item, where the
    // confirmations left it.
    if (started) t.Cursor = 0;
  }
};

}  // namespace

std::unique_ptr<TitlePage> MakeMainGameConfirmScreen(TTitle& title) {
  return std::make_unique<MainGameConfirmScreen>(title);
}

std::unique_ptr<TitlePage> MakeExtraConfirmScreen(TTitle& title) {
  return std::make_unique<ExtraConfirmScreen>(title);
}

std::unique_ptr<TitlePage> MakeSpecialConfirmScreen(TTitle& title) {
  return std::make_unique<SpecialConfirmScreen>(title);
}

std::unique_ptr<TitlePage> MakeDifficultyChoiceScreen(TTitle& title) {
  return std::make_unique<DifficultyChoiceScreen>(title);
}
