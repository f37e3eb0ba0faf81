// The title's practice screens: the stage practice menu's rows and the session it starts, the
// card list read from the stage files with the cards play has not met hidden, and the way back
// to the sub-menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TitleFixture.h"
#include "screens/PracticeScreen.h"

namespace {

using T = TTitle;
using titletest::ScreenTest;

class PracticeScreenTest : public ScreenTest {
 protected:
  void SetUp() override { std::filesystem::create_directories(scriptRoot / "data" / "Script"); }

  void WriteStage(int n, const std::string& cards) {
    std::ofstream(scriptRoot / "data" / "Script" / ("Stage" + std::to_string(n) + ".txt"))
        << "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE B;\nEND;\nIMPLEMENTATION\n"
           "PROCEDURE OPENING;\nBEGIN\nEND;\nPROCEDURE MAIN;\nBEGIN\nEND;\nPROCEDURE B;\nBEGIN\n"
        << cards << "END;\n";
  }

  // Keys held for one frame, then released until the title's cooldown has run out.
  void Press(const InputState& keys) {
    Frame(keys);
    Frames(T::KeyCooldown);
  }
};

TEST_F(PracticeScreenTest, TheMenuChoosesTheStageAndTheShip) {
  OnScreen(T::StagePracticeMenu, 0);
  Press(Keys({Key::Right}));  // stage 2
  Press(Keys({Key::Down}));   // lives
  Press(Keys({Key::Left}));   // 3 → 2
  Press(Keys({Key::Down}));   // bombs
  Press(Keys({Key::Left}));   // 3 → 2
  Press(Keys({Key::Left}));   // → 1
  Press(Keys({Key::Down}));   // power
  Press(Keys({Key::Left}));   // 1.0 wraps to 5.0
  Press(Keys({Key::Down}));   // difficulty
  Press(Keys({Key::Right}));  // Normal → Hard
  Press(Keys({Key::Up}));     // back on the power row
  Press(Keys({Key::Up}));     // bombs: up and down only move
  Frame(Ok());
  EXPECT_EQ(app.AppMode, AppMode::Playing);
  ASSERT_EQ(flow.Sessions.size(), 1u);
  const SessionStart& s = flow.Sessions.front();
  EXPECT_EQ(s.GameType, 2);
  EXPECT_EQ(s.Lives, 2);
  EXPECT_EQ(s.Bombs, 1);
  EXPECT_FLOAT_EQ(s.Power.value_or(0), 5.0f);
  EXPECT_EQ(s.Difficulty, RankHard);
  EXPECT_EQ(s.Practice, PracticeStage);
  EXPECT_TRUE(s.NewShip);
}

TEST_F(PracticeScreenTest, ValuesWrapWithinTheirRanges) {
  OnScreen(T::StagePracticeMenu, 0);
  Press(Keys({Key::Left}));  // stage 1 → EX
  Press(Keys({Key::Down}));
  for (int i = 0; i < 6; ++i) Press(Keys({Key::Right}));  // lives 3 → 9
  Press(Keys({Key::Right}));                              // → 1
  Frame(Ok());
  ASSERT_EQ(flow.Sessions.size(), 1u);
  EXPECT_EQ(flow.Sessions.front().GameType, 5) << "the extra stage";
  EXPECT_EQ(flow.Sessions.front().Lives, 1);
}

TEST_F(PracticeScreenTest, CancelGoesBackToItsPlaceInTheSubMenu) {
  OnScreen(T::CardPracticeList, 0);
  Frame(Cancel());
  EXPECT_EQ(title.Screen, T::SubMenu);
  EXPECT_EQ(title.Cursor, 5);
  EXPECT_TRUE(CancelPlayed());
  OnScreen(T::StagePracticeMenu, 0);
  Frame(Cancel());
  EXPECT_EQ(title.Cursor, 4);
}

TEST_F(PracticeScreenTest, TheListHidesCardsNotMetAndStartsTheChosenOne) {
  WriteStage(1, "SETSPELLNAME('ONE');\nSETSPELLNAME('TWO');\n");
  WriteStage(3, "SETSPELLNAME('THREE');\n");
  const std::vector<PracticeCardEntry> cards = TPracticeScreen::ListCards(scriptRoot);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[2].Stage, 3);
  EXPECT_EQ(cards[2].Card, 1);
  EXPECT_EQ(cards[1].Name, "TWO");

  settings.Practice.Card(1, 2)->Met = true;
  settings.Practice.Card(1, 2)->Attempts = 12;
  settings.Practice.Card(1, 2)->Captures = 7;
  OnScreen(T::CardPracticeList, 0);
  Frame();
  // Three rows of names: two hidden behind the same ？？？ picture size, one named.
  std::vector<float> nameWidths;
  for (const QueuedQuad& q : Quads())
    if (q.anchorX == 90) nameWidths.push_back(q.v[1].x);
  ASSERT_EQ(nameWidths.size(), 3u);
  EXPECT_EQ(nameWidths[0], nameWidths[2]) << "both unmet";
  EXPECT_NE(nameWidths[0], nameWidths[1]) << "the met card shows its name";
  // The records of the second row: 7 captures, 12 attempts (digits 7, then 1 and 2).
  int sevens = 0;
  for (const QueuedQuad& q : Quads()) sevens += q.texture == Else(7);
  EXPECT_EQ(sevens, 1);

  Press(Keys({Key::Right}));  // to the next stage with cards: stage 3
  Frame(Ok());
  ASSERT_EQ(flow.Sessions.size(), 1u);
  EXPECT_EQ(flow.Sessions.front().Practice, PracticeCard);
  EXPECT_EQ(flow.Sessions.front().GameType, 3);
  EXPECT_EQ(flow.Sessions.front().Card, 1);
}

}  // namespace
