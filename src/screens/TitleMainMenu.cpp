// The title's main menu: the main game, the extra stage, the sub-menu and the quit item, over the
// title picture.
#include "backgrounds/TextureList.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "screens/GameFlow.h"
#include "screens/Title.h"

namespace {

// ElseTextures numbers of the four items.
constexpr int MainMenuItems[] = {10, 11, 13, 15};
// The cursor's wrap and the drawing loop both count by this, so it has to match the length of
// MainMenuItems.
constexpr int ItemCount = 4;

class MainMenuScreen final : public TitlePictureScreen {
 public:
  using TitlePictureScreen::TitlePictureScreen;

  void Update(int alpha) override {
    TTitle& t = title_;
    const TitleParts& parts = t.Parts();
    DrawBackground(alpha);
    // The fade goes into the colour's top byte over plain white: an alpha of 128 gives 0x80FFFFFF.
    t.DrawPicture(parts.Textures.TitlePicture.get(), 50, 50, (uint32_t(alpha) << 24) | 0xFFFFFF, BlendAlpha);

    if (t.KeysOpen() && t.OkHeld()) {
      switch (t.Cursor) {
        case 0:
          t.GoTo(TTitle::MainGameConfirm);
          break;
        case 1:
          t.GoTo(TTitle::ExtraConfirm);
          break;
        case 2:
          t.GoTo(TTitle::SubMenu);
          break;
        case TTitle::QuitItem:
          parts.Flow.CloseWindow();
          break;
        default:
          break;
      }
      t.ConfirmSound();
      // Set for every choice, so the OK still held does not also act on the screen just opened.
      t.Cooldown = TTitle::KeyCooldown;
    }
    if (t.KeysOpen() && t.CancelHeld()) {
      // Cancel only moves the cursor here; closing the window still takes an OK.
      t.Cursor = TTitle::QuitItem;
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    if (t.KeysOpen() && parts.Input.Direction().y != 0) {
      // Up from item 0 makes −1 as an int, so the wrap has to come before the narrowing to
      // uint8_t.
      t.Cursor = uint8_t(TTitle::Wrap(t.Cursor + parts.Input.Direction().y, ItemCount));
      t.CancelSound();
      t.Cooldown = TTitle::KeyCooldown;
    }
    // Drawn after the keys are handled, so a cursor move shows in the same frame; the rows lie at
    // y 200, 230, 260 and 290.
    for (int i = 0; i < ItemCount; ++i) t.DrawItem(MainMenuItems[i], 500, 200 + 30 * i, t.Cursor == i);
  }
};

}  // namespace

std::unique_ptr<TitlePage> MakeMainMenuScreen(TTitle& title) {
  return std::make_unique<MainMenuScreen>(title);
}
