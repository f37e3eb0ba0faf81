// The composition root as the things that drive the game from outside use it: play sessions
// started from a description, started again in the same program, and frames run without being
// drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "bullets/EnemyTama.h"
#include "common/GameWorld.h"
#include "core/Random.h"
#include "core/ReplayFile.h"
#include "core/Settings.h"
#include "platform/Input.h"
#include "platform/Sound.h"

namespace {

using worldtest::GameWorld;

// A stage whose enemy fires a ring of random bullets at TIME 2 and whose TIME 5 shows a banner.
constexpr const char* Stage =
    "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE E;\nEND;\nIMPLEMENTATION\n"
    "PROCEDURE OPENING;\nBEGIN\nSETSHOTMODE(VERTICAL);\nEND;\n"
    "PROCEDURE MAIN;\nBEGIN\nIF TIME = 1 THEN CREATEENEMY(E);\n"
    "IF TIME = 5 THEN SETSTAGEOPENINGTEXTURE1(54);\nEND;\n"
    "PROCEDURE E;\nVAR\nI: SINGLE;\nBEGIN\nIF OPENING THEN BEGIN\nX := 200; Y := 100; HP := 50;\nEND;\n"
    "IF COUNT = 1 THEN BEGIN\nFOR I := 1 TO 8 DO BEGIN\nBU01(1, RANDOM(360), 20);\nEND;\nEND;\nEND;\n";

class GameRootTest : public GameWorld {
 protected:
  void SetUp() override {
    std::ofstream(folder.Path() / "data" / "Script" / "Stage1.txt") << Stage;
    app.AppMode = AppMode::Title;
  }

  // The frames as the frame loop runs them while playing, none of them drawn.
  void PlayFrames(int n) {
    for (int i = 0; i < n; ++i) {
      input.Poll();
      root.RunPlayFrame();
      root.DiscardFrame();
    }
  }

  // The angles of the bullets on the field.
  std::vector<float> Angles() const {
    std::vector<float> angles;
    for (const TBulletBase* b : enemies.Bullets) angles.push_back(static_cast<const TEnemyTama*>(b)->Angle);
    return angles;
  }
};

TEST_F(GameRootTest, ASessionStartsFromItsDescription) {
  SessionStart start;
  start.GameType = 1;
  start.Lives = 7;
  start.Bombs = 0;
  start.Power = 2.5f;
  players.Player.Shield = 1;
  root.StartSession(start);
  EXPECT_EQ(app.AppMode, AppMode::Playing);
  EXPECT_EQ(session.GameType, 1);
  EXPECT_TRUE(runner.Loaded);
  EXPECT_EQ(runner.MainCount, 0);
  const TPlayer& ship = players.Player;
  EXPECT_EQ(ship.Lives, 7);
  EXPECT_EQ(ship.Bombs, 0);
  EXPECT_FLOAT_EQ(ship.Power, 2.5f);
  EXPECT_EQ(ship.Shield, TPlayer::StartShield) << "a new ship";
  EXPECT_TRUE(ship.Alive);

  // The special script keeps the ship as it is.
  players.Player.Lives = 2;
  SessionStart special;
  special.GameType = 1;
  special.NewShip = false;
  root.StartSession(special);
  EXPECT_EQ(players.Player.Lives, 2);
}

TEST_F(GameRootTest, TheSameSeedGivesTheSameSessionAgainInTheSameProgram) {
  SessionStart start;
  start.Seed = 99;
  root.StartSession(start);
  PlayFrames(3);
  const std::vector<float> first = Angles();
  ASSERT_GE(first.size(), 4u) << "a ring of bullets at random angles";
  PlayFrames(5);
  EXPECT_EQ(overlays.StageBannerTimer, 4) << "shown since TIME 5";

  // Started again without leaving: a fresh stage, the same random draws.
  root.StartSession(start);
  EXPECT_TRUE(enemies.Enemies.empty()) << "the first session's enemy goes with its stage";
  EXPECT_EQ(runner.MainCount, 0);
  EXPECT_EQ(overlays.StageBannerTimer, -1);
  enemies.ClearBullets();
  PlayFrames(3);
  EXPECT_EQ(Angles(), first);

  start.Seed = 100;
  root.StartSession(start);
  enemies.ClearBullets();
  PlayFrames(3);
  EXPECT_NE(Angles(), first) << "another seed, other draws";
}

TEST_F(GameRootTest, FramesRunWithoutBeingDrawnLeaveNothingQueued) {
  SessionStart start;
  root.StartSession(start);
  input.Poll();
  root.RunPlayFrame();
  EXPECT_FALSE(background.Scene->ScreenQueue().empty()) << "the ship and the panel are queued";
  root.DiscardFrame();
  EXPECT_TRUE(background.Scene->ScreenQueue().empty());
  EXPECT_TRUE(background.Scene->WorldQueue().empty());
  PlayFrames(30);
  EXPECT_EQ(runner.MainCount, 31);
}

TEST_F(GameRootTest, LeavingForTheTitleEndsTheSession) {
  SessionStart start;
  root.StartSession(start);
  PlayFrames(4);
  ASSERT_EQ(enemies.Enemies.size(), 1u);
  root.TitleScreen.Screen = TTitle::MusicRoom;
  root.LeaveForTitle(30);
  EXPECT_EQ(app.AppMode, AppMode::Title);
  EXPECT_EQ(root.TitleScreen.Screen, TTitle::MainMenu);
  EXPECT_EQ(root.TitleScreen.Cooldown, 30);
  EXPECT_TRUE(enemies.Enemies.empty());
  EXPECT_TRUE(enemies.Bullets.empty());
  EXPECT_EQ(runner.Procedures.Count(), 0u);
}

// However the last game ended, a new game or a practice starts at score 0, no grazes and none of
// its items and explosions; the stages of one game keep the ship's grazes from one to the next.
TEST_F(GameRootTest, ANewGameOrPracticeInheritsNoScoreOrGrazeFromTheLastGame) {
  struct Ending {
    const char* name;
    void (*end)(GameRoot&);
  };
  const Ending endings[] = {{"left through the pause", [](GameRoot& g) { g.LeaveForTitle(30); }},
                            {"game over", [](GameRoot& g) {
                               g.Session.GameOver = true;
                               g.RouteOutcome(FrameOutcome::GameOverConfirmed);
                             }}};
  const int32_t practices[] = {PracticeNone, PracticeStage};
  for (const Ending& ending : endings) {
    for (const int32_t practice : practices) {
      SCOPED_TRACE(std::string(ending.name) + ", then practice kind " + std::to_string(practice));
      root.StartSession(SessionStart{});
      PlayFrames(3);
      enemies.KillAllEnemies();
      PlayFrames(1);
      ASSERT_FALSE(enemies.Items.empty()) << "the enemy left its items";
      ASSERT_FALSE(enemies.Effects.empty()) << "and its explosion";
      session.Score = 34;
      players.Player.GrazeCount = 2;
      ending.end(root);
      ASSERT_EQ(app.AppMode, AppMode::Title);
      SessionStart next;
      next.Practice = practice;
      root.StartSession(next);
      EXPECT_EQ(session.Score, 0);
      EXPECT_EQ(players.Player.GrazeCount, 0);
      EXPECT_TRUE(enemies.Items.empty());
      EXPECT_TRUE(enemies.Effects.empty());
    }
  }

  // A replay recorded when a game still inherited the last one's score and grazes starts with
  // what it recorded, so it plays back as it was played.
  Replay old;
  old.Carried.Score = 34;
  old.Carried.Graze = 2;
  old.Sections.push_back(ReplaySection{});
  old.Sections[0].Append(0);
  std::string refusal;
  ASSERT_TRUE(root.Replays.Play(old, /*verify=*/true, /*watching=*/false, refusal)) << refusal;
  EXPECT_EQ(session.Score, 34);
  EXPECT_EQ(players.Player.GrazeCount, 2);
  root.Replays.StopPlaying();

  // One game's next stage: the score is ranked and starts again, the grazes go on.
  root.StartSession(SessionStart{});
  players.Player.GrazeCount = 5;
  session.ClearActive = true;
  root.RouteOutcome(FrameOutcome::ClearConfirmed);
  EXPECT_EQ(session.GameType, 2);
  EXPECT_EQ(players.Player.GrazeCount, 5);
}

}  // namespace

namespace {

// The options screen's changes take effect at once (volumes on top of the channels' levels, the
// keys) and reach the settings file at once, beside what the shutdown writes.
TEST_F(GameRootTest, OptionsTakeEffectAndAreSavedAtOnce) {
  const std::filesystem::path file = folder.Path() / "data" / "information.ini";
  std::ofstream(file) << "[Screen]\nFullScreen=0\n[Score]\nScore1_1_1=900\n";
  TPlayerOptions options;
  options.BgmVolume = 40;
  options.SeVolume = 70;
  options.Keys[0] = "C";
  root.ChangeOptions(options);
  EXPECT_EQ(root.Settings.Options, options);
  EXPECT_EQ(kit.Channels[0].PlayerLevel(), 40);
  for (int channel = 1; channel < SoundChannelCount; ++channel)
    EXPECT_EQ(kit.Channels[size_t(channel)].PlayerLevel(), 70) << channel;
  for (const auto& [key, shot] : {std::pair{Key::C, true}, std::pair{Key::Z, false}}) {
    InputState held;
    held.Press(key);
    input.Inject(held);
    input.Poll();
    EXPECT_EQ(input.ButtonDown(Button::Shot), shot) << int(key);
  }
  const TSettings saved = ReadSettings(file.string());
  EXPECT_EQ(saved.Options, options);
  EXPECT_EQ(saved.Rankings[0], 900);
  EXPECT_FALSE(saved.FullScreen);

  root.ChangeFullScreen(true);
  EXPECT_TRUE(root.FullScreen());
  EXPECT_TRUE(ReadSettings(file.string()).FullScreen) << "the next start follows the choice";
  EXPECT_TRUE(runner.FullScreen) << "and the shutdown writes it back as chosen";
}

}  // namespace

namespace {

// The settings and records reach the file only when the root is asked to save them: a root that
// merely goes away (a test's world, a tool's) leaves the file as it was.
TEST_F(GameRootTest, SettingsAreWrittenWhenSavedNeverWhenTheRootGoesAway) {
  const testsupport::ScratchFolder other("saving");
  const std::filesystem::path file = other.Path() / "data" / "information.ini";
  std::vector<std::string> otherMusic;
  auto options = WorldOptions(other.Path(), otherMusic);
  options.Records.StartMilliseconds = 1000;
  options.Records.NowMilliseconds = [] { return int32_t(4000); };
  std::ofstream(file) << "[Score]\nScore1_1_1=10\n";
  {
    GameRoot second{app, field, device, input, kit, std::move(options)};
    second.Settings.Rankings[0] = 777;
    second.Settings.AllTime = 500;
    second.ScriptRun.FullScreen = true;
    EXPECT_EQ(second.SettingsPath(), file);
  }
  std::ifstream in(file);
  const std::string untouched{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(untouched, "[Score]\nScore1_1_1=10\n") << "going away writes nothing";

  std::vector<std::string> thirdMusic;
  auto again = WorldOptions(other.Path(), thirdMusic);
  again.Records.StartMilliseconds = 1000;
  again.Records.NowMilliseconds = [] { return int32_t(4000); };
  GameRoot third{app, field, device, input, kit, std::move(again)};
  third.Settings.Rankings[0] = 777;
  third.Settings.AllTime = 500;
  third.ScriptRun.FullScreen = true;
  third.SaveRecords();
  const TSettings saved = ReadSettings(file.string());
  EXPECT_EQ(saved.Rankings[0], 777);
  EXPECT_EQ(saved.AllTime, 3500) << "the time read plus the time since start-up";
  EXPECT_TRUE(saved.FullScreen) << "as the stage runner holds it";
}

}  // namespace
