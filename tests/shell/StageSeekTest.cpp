// The seek: a stage run ahead to a point without the ship taking part and without keeping what
// the run would have given or cost — compared with the same stage played for real.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "common/GameWorld.h"
#include "shell/StageSeek.h"

namespace {

using worldtest::GameWorld;

// An enemy straight above the ship's start that keeps firing down at it (it cannot be shot), a dialogue scene
// of two pages at TIME 10 (TIME stands still through it), a boss at TIME 20 whose two-second card times out
// and pays its bonus, and the stage clear at TIME 600.
constexpr const char* Stage =
    "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE SHOOTER;\nPROCEDURE BOSS;\nPROCEDURE TALK;\n"
    "END;\nIMPLEMENTATION\n"
    "PROCEDURE OPENING;\nBEGIN\nSETSHOTMODE(VERTICAL);\nEND;\n"
    "PROCEDURE MAIN;\nBEGIN\nIF TIME = 1 THEN CREATEENEMY(SHOOTER);\nIF TIME = 10 THEN NOVELMODE(TALK);\n"
    "IF TIME = 20 THEN CREATEBOSS(BOSS);\nIF TIME = 600 THEN STAGEADJUSTMENT;\nEND;\n"
    "PROCEDURE SHOOTER;\nBEGIN\nIF OPENING THEN BEGIN\nX := 200; Y := 300; HP := 50; ATARI := 0;\nEND;\n"
    "IF COUNT%5 = 0 THEN BU01(3, 90, 15);\nEND;\n"
    "PROCEDURE BOSS;\nBEGIN\nIF OPENING THEN BEGIN\nX := 100; Y := 100; HP := 1; ATARI := 30; PICTURE := 0;\n"
    "END;\nIF COUNT = 1 THEN BEGIN\nSETSPELLNAME('CARD ONE');\nSETSPELLTIME(2);\nSETSPELLMAXSCORE(100000);\n"
    "SETHP(100);\nEND;\nEND;\n"
    "PROCEDURE TALK;\nBEGIN\n@FIRST PAGE;\n@SECOND PAGE;\nGAMEMODE;\nEND;\n";

class StageSeekTest : public GameWorld {
 protected:
  void SetUp() override {
    std::ofstream(folder.Path() / "data" / "Script" / "Stage1.txt") << Stage;
    SessionStart start;
    start.Seed = 7;
    start.Lives = 2;
    start.Bombs = 1;
    start.Power = 2.5f;
    root.StartSession(start);
    session.Score = 1234;
  }

  // Frames as the game plays them, the OK button held (it turns the dialogue's pages).
  void PlayFrames(int n) {
    InputState ok;
    ok.padButtons.set(0);
    input.Inject(ok);
    for (int i = 0; i < n; ++i) {
      input.Poll();
      root.RunPlayFrame();
      root.DiscardFrame();
    }
  }

  static std::function<bool(const GameRoot&)> AtTime(int32_t t) {
    return [t](const GameRoot& g) { return g.ScriptRun.MainCount == t; };
  }
};

TEST_F(StageSeekTest, PlayedForRealTheStageHitsTheShipAndPaysTheCardBonus) {
  // What the seek below leaves out: without it the same frames cost shield and lives and score.
  PlayFrames(500);
  EXPECT_GT(runner.MainCount, 300);
  const TPlayer& ship = players.Player;
  EXPECT_TRUE(ship.Lives < 2 || ship.Shield < TPlayer::StartShield || !ship.Active)
      << "the bullets reach the ship";
  EXPECT_GT(session.Score, 1234 + 10000) << "the card's bonus was paid (halved by the hits)";
  EXPECT_GT(ship.GrazeCount, 0);
}

TEST_F(StageSeekTest, SeeksToATimeKeepingNothingAndTheShipUntouched) {
  std::vector<int> levels;
  for (const TSoundChannel& c : kit.Channels) levels.push_back(c.Volume());
  std::vector<int32_t> heard;
  const bool found = SeekStage(root, AtTime(400), [&](int32_t frames) { heard.push_back(frames); });
  ASSERT_TRUE(found);
  EXPECT_EQ(runner.MainCount, 400);
  EXPECT_EQ(runner.Mode, ModeGame) << "the dialogue was paged through";
  EXPECT_EQ(session.Score, 1234) << "the card's bonus is not kept";
  EXPECT_FALSE(session.SpellActive);
  const TPlayer& ship = players.Player;
  EXPECT_EQ(ship.Lives, 2);
  EXPECT_EQ(ship.Bombs, 1);
  EXPECT_FLOAT_EQ(ship.Power, 2.5f);
  EXPECT_EQ(ship.Shield, TPlayer::StartShield);
  EXPECT_EQ(ship.GrazeCount, 0);
  EXPECT_TRUE(ship.Active);
  EXPECT_TRUE(ship.Alive);
  EXPECT_FLOAT_EQ(ship.X, TPlayer::StartX);
  EXPECT_FLOAT_EQ(ship.Y, TPlayer::StartY);
  EXPECT_EQ(ship.InvincibleTimer, TPlayer::InvincibleFrames) << "handed over as the session began";
  // The frames are counted to the progress every 60 (dialogue frames too: TIME stood still there).
  ASSERT_FALSE(heard.empty());
  for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], int32_t(60 * (i + 1)));
  EXPECT_GE(heard.back(), 360);
  EXPECT_FALSE(input.Injecting()) << "the seek leaves the input kit as it was";
  // The card's sound and the hits' explosions were silent and are not left playing.
  for (size_t c = 1; c < kit.Channels.size(); ++c) {
    EXPECT_FALSE(kit.Channels[c].Playing()) << "channel " << c;
    EXPECT_EQ(kit.Channels[c].Volume(), levels[c]) << "channel " << c;
  }

  // Play goes on from there as usual: the ship moves and fires again.
  InputState shot;
  shot.padButtons.set(0);
  input.Inject(shot);
  input.Poll();
  root.RunPlayFrame();
  EXPECT_EQ(runner.MainCount, 401);
  EXPECT_EQ(players.Player.ShotCooldown, TPlayer::VolleyInterval - 1);
}

TEST_F(StageSeekTest, TheSameSeedSeeksToTheSameField) {
  ASSERT_TRUE(SeekStage(root, AtTime(300)));
  std::vector<float> first;
  for (const TBulletBase* b : enemies.Bullets) first.push_back(b->PosY);
  ASSERT_FALSE(first.empty());

  SessionStart again;
  again.Seed = 7;
  again.Lives = 2;
  root.StartSession(again);
  ASSERT_TRUE(SeekStage(root, AtTime(300)));
  std::vector<float> second;
  for (const TBulletBase* b : enemies.Bullets) second.push_back(b->PosY);
  EXPECT_EQ(first, second);
}

TEST_F(StageSeekTest, StopsWhenThePointLiesPastTheStageClear) {
  EXPECT_FALSE(SeekStage(root, AtTime(2000)));
  EXPECT_EQ(runner.MainCount, 600) << "the stage clear began there";
  EXPECT_TRUE(session.ClearActive);
  EXPECT_EQ(players.Player.Lives, 2);
}

TEST_F(StageSeekTest, APointAlreadyReachedRunsNoFrame) {
  int asked = 0;
  EXPECT_TRUE(SeekStage(root, [&](const GameRoot& g) { return ++asked, g.ScriptRun.MainCount == 0; }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(runner.MainCount, 0);
}

TEST_F(StageSeekTest, InjectedKeysAreInjectedAgainAfterwards) {
  InputState held;
  held.Press(Key::Left);
  input.Inject(held);
  ASSERT_TRUE(SeekStage(root, AtTime(50)));
  ASSERT_TRUE(input.Injecting());
  EXPECT_TRUE(input.Injected().Held(Key::Left));
}

}  // namespace
