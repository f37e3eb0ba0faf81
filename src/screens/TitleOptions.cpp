// The title's options screen with its key settings and records pages (OptionsScreen.h has them),
// the sub-menu's third item; a title without an options host has none.
#include "screens/GameFlow.h"
#include "screens/MenuCanvas.h"
#include "screens/OptionsScreen.h"
#include "screens/Title.h"

namespace {

class OptionsScreenPage final : public TitlePage {
 public:
  explicit OptionsScreenPage(TTitle& title)
      : TitlePage(title),
        canvas_(title.Parts().Device, title.Parts().Textures, title.Parts().Background),
        options_(OptionsScreenParts{canvas_, title.Parts().Input, title.Parts().Sound, title.Parts().Settings,
                                    *title.Parts().OptionsHost}) {}

  void Enter() override { options_.Open(); }

  void Update(int alpha) override { Follow(options_.Update(alpha, title_.KeysOpen())); }

  // While a key or button is being rebound.
  [[nodiscard]] bool HoldsKeys() const override { return options_.CapturingKeys(); }

  // The back key goes one level back, as cancel does (a page to the list, the list to the
  // sub-menu).
  bool Back() override {
    Follow(options_.Back());
    return true;
  }

 private:
  // What the options screen asked after a frame or a back key: the cooldown, waiting for every
  // key to be let go, leaving for the sub-menu.
  void Follow(const TOptionsScreen::Result& r) {
    TTitle& t = title_;
    if (r.cooldown > 0) t.Cooldown = uint8_t(r.cooldown);
    if (r.waitForRelease) t.HeldKeyGuard = true;
    if (r.leave && t.OptionsOverPause) {
      // Back to the paused game it was opened from.
      t.OptionsOverPause = false;
      t.Parts().Flow.BackToPause();
    } else if (r.leave) {
      t.GoTo(TTitle::SubMenu);
      t.Cursor = TTitle::OptionsPosition;  // back on the options item
    }
  }

  MenuCanvas canvas_;
  TOptionsScreen options_;
};

}  // namespace

std::unique_ptr<TitlePage> MakeOptionsPageScreen(TTitle& title) {
  if (!title.Parts().OptionsHost) return nullptr;
  return std::make_unique<OptionsScreenPage>(title);
}
