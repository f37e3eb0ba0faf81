// The title's trainer page (PracticeScreen.h has it): the practice trainer's options, reached from
// the stage practice menu's トレーナー row and back to it.
#include "screens/PracticeScreen.h"
#include "screens/Title.h"

namespace {

class TrainerScreenPage final : public TitlePage {
 public:
  using TitlePage::TitlePage;

  void Update(int alpha) override {
    TTitle& t = title_;
    if (t.Practice->UpdateTrainerPage(alpha, t.KeysOpen(), t.Cooldown) == TPracticeScreen::Outcome::Back) {
      t.GoTo(TTitle::StagePracticeMenu);
      t.Practice->MenuRow = TPracticeScreen::TrainerRow;
    }
  }
};

}  // namespace

std::unique_ptr<TitlePage> MakeTrainerPageScreen(TTitle& title) {
  return std::make_unique<TrainerScreenPage>(title);
}
