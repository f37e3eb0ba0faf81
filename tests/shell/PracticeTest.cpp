// Stage and card practice as the composition root runs them: the card reached by the seek and
// handed over, its end by capture or time-out recorded and saved, the way back to the practice
// screens, and practice scores kept out of the rankings.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "common/GameWorld.h"
#include "core/IniFile.h"
#include "lang/SpellCards.h"
#include "screens/PracticeScreen.h"

namespace {

using worldtest::GameWorld;

// A mid-boss with a two-second card at TIME 5, a boss with two five-second cards at TIME 400 (a
// card ends when the boss's HP is gone or its clock has run out), the stage clear when the boss
// has finished its second card.
constexpr const char* Stage =
    "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE MID;\nPROCEDURE BOSS;\nEND;\nIMPLEMENTATION\n"
    "PROCEDURE OPENING;\nBEGIN\nSETSHOTMODE(VERTICAL);\nEND;\n"
    "PROCEDURE MAIN;\nBEGIN\nIF TIME = 5 THEN CREATEBOSS(MID);\nIF TIME = 400 THEN CREATEBOSS(BOSS);\nEND;\n"
    // The mid-boss leaves once its card is over.
    "PROCEDURE MID;\nBEGIN\nIF OPENING THEN BEGIN\nX := 100; Y := 100; HP := 1; ATARI := 30; PICTURE := 0;\n"
    "END;\nIF COUNT = 1 THEN BEGIN\nSETSPELLNAME('MIDCARD');\nSETSPELLTIME(2);\nSETHP(50);\nEND;\n"
    "IF COUNT > 1 THEN BEGIN\nIF SPELLEND = 1 THEN SPELLADJUSTMENT;\nEND;\nIF COUNT = 300 THEN "
    "DESTROY;\nEND;\n"
    "PROCEDURE BOSS;\nVAR\nP: SINGLE;\nM: SINGLE;\nBEGIN\nIF OPENING THEN BEGIN\n"
    "X := 200; Y := 100; HP := 1; ATARI := 30; PICTURE := 0;\nEND;\n"
    "IF COUNT = 1 THEN BEGIN\nSETSPELLNAME('FIRSTCARD');\nSETSPELLTIME(5);\nSETSPELLMAXSCORE(100000);\n"
    "SETHP(50);\nP := 1;\nM := COUNT;\nEND;\n"
    "IF P = 1 THEN BEGIN\nIF SPELLEND = 1 THEN BEGIN\nSPELLADJUSTMENT;\nP := 2;\nM := COUNT;\nEND;\n"
    "IF COUNT-M = 302 THEN BEGIN\nP := 2;\nM := COUNT;\nEND;\nEND;\n"
    "IF P = 2 THEN BEGIN\nIF COUNT-M = 200 THEN BEGIN\nSETSPELLNAME('SECONDCARD');\nSETSPELLTIME(5);\n"
    "SETSPELLMAXSCORE(100000);\nSETHP(50);\nP := 3;\nM := COUNT;\nEND;\nEND;\n"
    "IF P = 3 THEN BEGIN\nIF SPELLEND = 1 THEN BEGIN\nSPELLADJUSTMENT;\nP := 4;\nM := COUNT;\nEND;\n"
    "IF COUNT-M = 302 THEN BEGIN\nP := 4;\nM := COUNT;\nEND;\nEND;\n"
    "IF P = 4 THEN BEGIN\nIF COUNT-M = 200 THEN BEGIN\nBLAST;\nSTAGEADJUSTMENT;\nEND;\nEND;\nEND;\n";

class PracticeTest : public GameWorld {
 protected:
  void SetUp() override {
    std::ofstream(folder.Path() / "data" / "Script" / "Stage1.txt") << Stage;
    // The records file exists, so the practice's records are saved into it at once.
    std::ofstream(folder.Path() / "data" / "information.ini") << "[Score]\nScore1_1_1=10\n";
  }

  void StartPractice(int32_t kind, int32_t card, int32_t lives = 2) {
    SessionStart start;
    start.GameType = 1;
    start.Seed = 3;
    start.Lives = lives;
    start.Practice = kind;
    start.Card = card;
    root.StartSession(start);
  }

  // Play frames as the game runs them; stops early when play has been left.
  void PlayFrames(int n) {
    for (int i = 0; i < n && app.AppMode == AppMode::Playing; ++i) {
      input.Poll();
      root.RunPlayFrame();
      root.DiscardFrame();
    }
  }

  [[nodiscard]] TCardRecord Saved(int stage, int card) const {
    const TIniFile ini(folder.Path() / "data" / "information.ini");
    return ReadPracticeRecords(ini).Cards[size_t(stage - 1)][size_t(card - 1)];
  }

  // The boss's HP, gone once its card has been introduced.
  void DefeatCard() {
    PlayFrames(PlaySession::SpellIntroFrames + 1);
    ASSERT_NE(session.BossHp, nullptr);
    *session.BossHp = 0;
  }
};

// The names as the boss shows them: prepared as every statement is (spaces go, letters are upper case).
TEST_F(PracticeTest, TheStageFileListsItsCardsInTheOrderWritten) {
  const std::vector<std::string> names = ListSpellCardNames(1, folder.Path());
  EXPECT_EQ(names, (std::vector<std::string>{"MIDCARD", "FIRSTCARD", "SECONDCARD"}));
  EXPECT_TRUE(ListSpellCardNames(4, folder.Path()).empty()) << "no such stage file";
}

TEST_F(PracticeTest, ACardPracticeHandsOverAtItsCard) {
  StartPractice(PracticeCard, 3);
  ASSERT_TRUE(root.Practice.CardFound);
  EXPECT_EQ(app.AppMode, AppMode::Playing);
  EXPECT_EQ(session.SpellCardsDeclared, 3) << "the mid-boss's card is counted";
  EXPECT_TRUE(session.SpellActive);
  EXPECT_EQ(overlays.SpellName, "SECONDCARD");
  EXPECT_GT(root.Practice.SeekFrames, 400);
  EXPECT_EQ(players.Player.Lives, 2);
  EXPECT_EQ(session.Score, 0) << "the bonus of the cards passed on the way is not kept";
  const TCardRecord record = *settings.Practice.Card(1, 3);
  EXPECT_TRUE(record.Met);
  EXPECT_EQ(record.Attempts, 1);
  EXPECT_EQ(record.Captures, 0);
  EXPECT_EQ(Saved(1, 3), record) << "saved at once";
  EXPECT_FALSE(settings.Practice.Card(1, 2)->Met) << "a card the seek passed is not met by the player";
}

TEST_F(PracticeTest, ACapturedCardIsRecordedAndTheListComesBack) {
  StartPractice(PracticeCard, 2);
  ASSERT_TRUE(root.Practice.CardFound);
  DefeatCard();
  PlayFrames(2);
  EXPECT_TRUE(root.Practice.CardOver);
  EXPECT_TRUE(root.Practice.Captured);
  EXPECT_EQ(settings.Practice.Card(1, 2)->Captures, 1);
  EXPECT_EQ(Saved(1, 2).Captures, 1);
  PlayFrames(PlaySession::SpellResultFrames + 5);
  EXPECT_EQ(app.AppMode, AppMode::Title);
  EXPECT_EQ(root.TitleScreen.Screen, TTitle::CardPracticeList);
  EXPECT_EQ(root.Practice.Kind, PracticeNone);
}

TEST_F(PracticeTest, ACardThatTimesOutOrCostsALifeIsNoCapture) {
  StartPractice(PracticeCard, 2);
  ASSERT_TRUE(root.Practice.CardFound);
  PlayFrames(6 * 60);
  EXPECT_TRUE(root.Practice.CardOver);
  EXPECT_FALSE(root.Practice.Captured);

  StartPractice(PracticeCard, 2);
  ASSERT_TRUE(root.Practice.CardFound);
  PlayFrames(PlaySession::SpellIntroFrames + 1);
  players.Player.InvincibleTimer = 0;
  players.Player.Shield = 0;
  players.Player.Hit(1);  // the ship is lost
  *session.BossHp = 0;
  PlayFrames(2);
  EXPECT_TRUE(root.Practice.CardOver);
  EXPECT_FALSE(root.Practice.Captured);
  EXPECT_EQ(settings.Practice.Card(1, 2)->Attempts, 2);
  EXPECT_EQ(settings.Practice.Card(1, 2)->Captures, 0);
}

// A settings file may hold any count (handed over, or edited): the largest stays the largest.
TEST_F(PracticeTest, ACountAtItsLargestStaysThere) {
  constexpr int32_t largest = std::numeric_limits<int32_t>::max();
  settings.Practice.Card(1, 2)->Attempts = largest;
  settings.Practice.Card(1, 2)->Captures = largest;
  StartPractice(PracticeCard, 2);
  ASSERT_TRUE(root.Practice.CardFound);
  PlayFrames(PlaySession::SpellIntroFrames + 1);
  *session.BossHp = 0;  // captured
  PlayFrames(2);
  ASSERT_TRUE(root.Practice.Captured);
  EXPECT_EQ(settings.Practice.Card(1, 2)->Attempts, largest);
  EXPECT_EQ(settings.Practice.Card(1, 2)->Captures, largest);
}

TEST_F(PracticeTest, ACardTheStageDoesNotHaveLeadsBackToTheList) {
  StartPractice(PracticeCard, 4);
  EXPECT_FALSE(root.Practice.CardFound);
  EXPECT_EQ(app.AppMode, AppMode::Title);
  EXPECT_EQ(root.TitleScreen.Screen, TTitle::CardPracticeList);
  EXPECT_EQ(settings.Practice.Card(1, 4)->Attempts, 0);
}

TEST_F(PracticeTest, AStagePracticeIsNeverRankedAndEndsAtItsMenu) {
  const auto rankings = settings.Rankings;
  StartPractice(PracticeStage, 0);
  PlayFrames(3000);  // every card times out; the boss blasts and the stage is cleared
  ASSERT_TRUE(session.ClearActive);
  InputState ok;
  ok.padButtons.set(0);
  input.Inject(ok);
  PlayFrames(PlaySession::ClearCountdownFrames + 5);
  EXPECT_EQ(app.AppMode, AppMode::Title);
  EXPECT_EQ(root.TitleScreen.Screen, TTitle::StagePracticeMenu);
  EXPECT_GT(root.TitleScreen.Cooldown, 0) << "the shot held through the result does not start it again";
  EXPECT_EQ(settings.Rankings, rankings);
  EXPECT_FALSE(settings.WhetherExtraOpen);
  // Cards play met on the way are met.
  EXPECT_TRUE(settings.Practice.Card(1, 1)->Met);
  EXPECT_TRUE(settings.Practice.Card(1, 3)->Met);
  EXPECT_EQ(settings.Practice.Card(1, 3)->Attempts, 0) << "attempts count card practices only";
}

TEST_F(PracticeTest, AGameOverInPracticeIsNotRanked) {
  const auto rankings = settings.Rankings;
  StartPractice(PracticeStage, 0, 1);
  session.Score = 99999;
  session.LastShipLost();
  InputState ok;
  ok.padButtons.set(0);
  input.Inject(ok);
  PlayFrames(3);
  EXPECT_EQ(app.AppMode, AppMode::Title);
  EXPECT_EQ(root.TitleScreen.Screen, TTitle::StagePracticeMenu);
  EXPECT_EQ(settings.Rankings, rankings);
  EXPECT_EQ(session.Score, 0);
}

}  // namespace

// The trainer helps a practice alone: a game started from the title after it was chosen on the
// practice menu plays untrained and is recorded, and a trained card practice leaves no record.
TEST_F(PracticeTest, TheTrainerNeverReachesAGameFromTheTitle) {
  root.TitleScreen.Practice->Choice.Trainer =
      TrainerOptions{.Invincible = true, .InfiniteLives = true, .Speed = 50};
  root.TitleScreen.StartGame(1, true, RankNormal);
  ASSERT_EQ(app.AppMode, AppMode::Playing);
  EXPECT_FALSE(root.World.Training.Options.Any());
  EXPECT_TRUE(root.Replays.Recording()) << "a game is recorded as always";
  // Even a session that says so: a game that practises nothing is never trained.
  SessionStart start;
  start.Trainer = TrainerOptions{.Invincible = true};
  root.StartSession(start);
  EXPECT_FALSE(root.World.Training.Options.Any());
}

TEST_F(PracticeTest, ATrainedCardPracticeLeavesNoRecordAndIsNotRecorded) {
  SessionStart start;
  start.GameType = 1;
  start.Seed = 3;
  start.Practice = PracticeCard;
  start.Card = 2;
  start.Trainer = TrainerOptions{.Invincible = true};
  root.StartSession(start);
  ASSERT_TRUE(root.Practice.CardFound);
  EXPECT_TRUE(root.World.Training.Options.Invincible);
  EXPECT_FALSE(root.Replays.Recording()) << "its buttons alone would not play it again";
  DefeatCard();
  PlayFrames(2);
  EXPECT_TRUE(root.Practice.CardOver);
  EXPECT_EQ(settings.Practice.Card(1, 2)->Attempts, 0);
  EXPECT_EQ(settings.Practice.Card(1, 2)->Captures, 0);
  EXPECT_EQ(Saved(1, 2), TCardRecord{});
}
