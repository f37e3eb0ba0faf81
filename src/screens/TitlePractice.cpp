// The title's two practice screens, the stage practice menu and the card list (PracticeScreen.h
// has them); cancel goes back to their place in the sub-menu.
#include "screens/PracticeScreen.h"
#include "screens/Title.h"

namespace {

class PracticeScreenPage final : public TitlePage {
 public:
  PracticeScreenPage(TTitle& title, bool cards) : TitlePage(title), cards_(cards) {}

  // The card list is read again on the way in: captures and met cards may have changed.
  void Enter() override {
    if (cards_) title_.Practice->ForgetCards();
  }

  // The practice screens keep their own cursors.
  void Update(int alpha) override {
    TTitle& t = title_;
    TPracticeScreen& practice = *t.Practice;
    const TPracticeScreen::Outcome outcome = cards_
                                                 ? practice.UpdateCardList(alpha, t.KeysOpen(), t.Cooldown)
                                                 : practice.UpdateStageMenu(alpha, t.KeysOpen(), t.Cooldown);
    if (outcome == TPracticeScreen::Outcome::Back) {
      t.GoTo(TTitle::SubMenu);
      t.Cursor = cards_ ? TTitle::CardPracticePosition : TTitle::StagePracticePosition;
    } else if (outcome == TPracticeScreen::Outcome::Trainer) {
      t.GoTo(TTitle::TrainerPage);
    } else if (outcome == TPracticeScreen::Outcome::Started) {
      t.CrossFade = 0;  // as a game start: no half-faded picture when the title comes back
    }
  }

 private:
  const bool cards_;
};

}  // namespace

std::unique_ptr<TitlePage> MakeStagePracticeMenuScreen(TTitle& title) {
  return std::make_unique<PracticeScreenPage>(title, false);
}

std::unique_ptr<TitlePage> MakeCardPracticeListScreen(TTitle& title) {
  return std::make_unique<PracticeScreenPage>(title, true);
}
