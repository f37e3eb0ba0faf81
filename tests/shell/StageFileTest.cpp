// A modder's stage file played from any folder (--stage): UTF-8 with its units beside it, its
// errors held back on a panel, and F6 reading it again so that an edit shows in the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bullets/EnemyTama.h"
#include "common/GameWorld.h"
#include "core/TextEncoding.h"
#include "play/PlayHash.h"

namespace fs = std::filesystem;

namespace {

using worldtest::GameWorld;

// The unit is named as the game's own stages name theirs; it is found beside the stage.
std::string Stage(const std::string& speed) {
  return "// 工房の試験面: a wave and a word of welcome.\n"
         "USES DATA\\SCRIPT\\WAVES.TXT;\nTYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE HELLO;\nEND;\n"
         "IMPLEMENTATION\nPROCEDURE OPENING;\nBEGIN\nSETSHOTMODE(VERTICAL);\nEND;\n"
         "PROCEDURE MAIN;\nBEGIN\nIF TIME = 2 THEN CREATEENEMY(SHOOTER);\nEND;\n"
         "PROCEDURE HELLO;\nBEGIN\n@ようこそ、工房へ！;\nGAMEMODE;\nEND;\n"
         "// speed " +
         speed + "\n";
}

std::string Waves(const std::string& speed) {
  return "TYPE\nPROCEDURE SHOOTER;\nEND;\nIMPLEMENTATION\nPROCEDURE SHOOTER;\nBEGIN\n"
         "IF OPENING THEN BEGIN\nX := 200; Y := 100; HP := 50;\nEND;\n"
         "IF COUNT = 1 THEN BU01(" +
         speed + ", 90, 20);\nEND;\n";
}

class StageFileTest : public GameWorld {
 protected:
  void SetUp() override {
    fs::create_directories(elsewhere);
    app.AppMode = AppMode::Title;
  }

  void Write(const std::string& stage, const std::string& waves) {
    std::ofstream(elsewhere / "workshop.txt", std::ios::binary) << stage;
    std::ofstream(elsewhere / "waves.txt", std::ios::binary) << waves;
  }

  void PlayFrames(int n) {
    for (int i = 0; i < n; ++i) {
      input.Poll();
      root.RunPlayFrame();
      root.DiscardFrame();
    }
  }

  float FirstBulletSpeed() const {
    return enemies.Bullets.empty() ? -1.0f : static_cast<const TEnemyTama*>(enemies.Bullets[0])->Speed;
  }

  SessionStart Start() const {
    SessionStart start;
    start.StageFile = (elsewhere / "workshop.txt").string();
    start.Lives = 5;
    return start;
  }

  fs::path elsewhere = folder.Path() / "elsewhere";
};

TEST_F(StageFileTest, AUtf8StageOutsideTheGameFolderPlaysWithItsUnits) {
  Write(Stage("2"), Waves("2"));
  errors.Reports.clear();
  root.StartSession(Start());
  EXPECT_TRUE(errors.Reports.empty()) << FormatScriptErrorLine(errors.Reports[0]);
  EXPECT_EQ(app.AppMode, AppMode::Playing);
  EXPECT_TRUE(runner.Loaded);
  EXPECT_EQ(players.Player.Lives, 5);
  ASSERT_NE(runner.Procedures.Find("HELLO"), nullptr);
  // The Japanese page is read as the game's Shift-JIS, byte for byte.
  EXPECT_EQ((*runner.Procedures.Find("HELLO")->Statements)[1], Utf8ToShiftJis("@ようこそ、工房へ！;"));
  PlayFrames(3);
  EXPECT_EQ(enemies.Enemies.size(), 1u) << "the enemy of the unit beside the stage";
  EXPECT_FLOAT_EQ(FirstBulletSpeed(), 2.0f);
}

TEST_F(StageFileTest, F6ReadsTheEditedFileAndStartsOver) {
  Write(Stage("2"), Waves("2"));
  root.StartSession(Start());
  PlayFrames(40);
  EXPECT_FLOAT_EQ(FirstBulletSpeed(), 2.0f);
  players.Player.Lives = 1;

  Write(Stage("3.5"), Waves("3.5"));
  root.ReloadStage();
  EXPECT_EQ(runner.MainCount, 0) << "the stage starts over";
  EXPECT_EQ(players.Player.Lives, 5) << "with the ship it was started with";
  EXPECT_TRUE(enemies.Bullets.empty());
  PlayFrames(3);
  EXPECT_FLOAT_EQ(FirstBulletSpeed(), 3.5f);
}

// --at: play starts at that TIME, the enemies of the frames before it on the field; F6 goes back
// there.
TEST_F(StageFileTest, AtTimeStartsThereAndF6ReturnsThere) {
  Write(Stage("2"), Waves("2"));
  SessionStart start = Start();
  start.AtTime = 50;
  root.StartSession(start);
  EXPECT_EQ(runner.MainCount, 50);
  EXPECT_EQ(enemies.Enemies.size(), 1u) << "made at TIME 2, on its way";
  EXPECT_EQ(players.Player.Lives, 5);
  EXPECT_EQ(session.Score, 0) << "the seek keeps no score";
  PlayFrames(20);
  Write(Stage("2"), Waves("4"));
  root.ReloadStage();
  EXPECT_EQ(runner.MainCount, 50);
  ASSERT_FALSE(enemies.Bullets.empty());
  EXPECT_FLOAT_EQ(FirstBulletSpeed(), 4.0f);
}

// F6 is a clean restart: what it starts is what a fresh --stage ... --at T start is, hash for
// hash, however the play before it went (bullets fired at random, grazes, score, a lost life).
TEST_F(StageFileTest, F6StartsExactlyAsAFreshStartDoes) {
  Write(Stage("2"),
        "TYPE\nPROCEDURE SHOOTER;\nEND;\nIMPLEMENTATION\nPROCEDURE SHOOTER;\nBEGIN\n"
        "IF OPENING THEN BEGIN\nX := 200; Y := 100; HP := 50;\nEND;\n"
        "BU01(RANDOM(4) + 1, RANDOM(360), 20);\nEND;\n");
  SessionStart start = Start();
  start.AtTime = 40;
  root.StartSession(start);
  const ReplayStateHash fresh = HashPlayState(root.World, 0);
  const std::size_t bullets = enemies.Bullets.size();
  PlayFrames(90);
  players.Player.GrazeCount += 7;
  session.Score += 1000;
  players.Player.Lives = 2;
  ASSERT_NE(HashPlayState(root.World, 0), fresh);
  root.ReloadStage();
  EXPECT_EQ(HashPlayState(root.World, 0), fresh) << DifferingParts(fresh, HashPlayState(root.World, 0));
  EXPECT_EQ(enemies.Bullets.size(), bullets);
  EXPECT_EQ(players.Player.GrazeCount, 0);
  EXPECT_EQ(players.Player.Lives, 5);
  // And again after a second round of play.
  PlayFrames(30);
  root.ReloadStage();
  EXPECT_EQ(HashPlayState(root.World, 0), fresh) << DifferingParts(fresh, HashPlayState(root.World, 0));
}

// F7's overlay: while a stage file plays, with the script's TIME and the live counts; never in
// a ranked game, which also puts away an overlay left on.
TEST_F(StageFileTest, TheDebugOverlayIsForStageFilesAndNeverForARankedGame) {
  Write(Stage("2"), Waves("2"));
  SessionStart start = Start();
  start.AtTime = 30;
  root.StartSession(start);
  root.ToggleOverlay();
  EXPECT_TRUE(root.DebugOverlay.Shown);
  const std::vector<std::string> lines = root.DebugOverlay.Lines(root.World);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, lines[0].find("   ")), "TIME 30");
  EXPECT_NE(lines[0].find("mode game"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].substr(0, lines[1].find(" (")), "enemies 1") << lines[1];
  EXPECT_NE(lines[1].find("bullets " + std::to_string(enemies.Bullets.size())), std::string::npos)
      << lines[1];
  root.ToggleOverlay();
  EXPECT_FALSE(root.DebugOverlay.Shown);
  root.ToggleOverlay();

  SessionStart ranked;  // a new game of stage 1, as the title starts one
  root.StartSession(ranked);
  EXPECT_FALSE(root.DebugOverlay.Shown);
  root.ToggleOverlay();
  EXPECT_FALSE(root.DebugOverlay.Shown);
}

// A 24-bit BMP of width x 1 pixels, all of one colour.
std::string OneRowBmp(int width) {
  const int row = (width * 3 + 3) / 4 * 4;
  const int size = 54 + row;
  std::string bmp(std::size_t(size), '\0');
  auto put = [&](int at, uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) bmp[std::size_t(at + k)] = char((value >> (8 * k)) & 0xFF);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, uint32_t(size), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, uint32_t(width), 4);
  put(22, 1, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int x = 0; x < width; ++x) put(54 + 3 * x, 0x3366CC, 3);
  return bmp;
}

// The stage's own folder (workshop/ beside workshop.txt): its bullet picture 20 takes the place of
// the game's while the stage plays, and the game's is back once it is left.
TEST_F(StageFileTest, AStagesOwnPictureReplacesTheGamesWhileItPlays) {
  Write(Stage("2"), Waves("2"));
  fs::create_directories(elsewhere / "workshop" / "Graphic" / "Bullet");
  std::ofstream(elsewhere / "workshop" / "Graphic" / "Bullet" / "20.bmp", std::ios::binary) << OneRowBmp(6);
  const TKitTexture* games = root.Textures.Get(TextureKind::Bullet, 20);
  root.StartSession(Start());
  const TKitTexture* own = root.Textures.Get(TextureKind::Bullet, 20);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, games);
  EXPECT_EQ(own->Width, 6);
  EXPECT_EQ(root.StageOwn.Replaced(), 1u);
  // F6 reads it again: an edited picture shows.
  std::ofstream(elsewhere / "workshop" / "Graphic" / "Bullet" / "20.bmp", std::ios::binary) << OneRowBmp(9);
  root.ReloadStage();
  ASSERT_NE(root.Textures.Get(TextureKind::Bullet, 20), nullptr);
  EXPECT_EQ(root.Textures.Get(TextureKind::Bullet, 20)->Width, 9);
  root.LeaveForTitle(0);
  EXPECT_EQ(root.Textures.Get(TextureKind::Bullet, 20), games);
  EXPECT_EQ(root.StageOwn.Replaced(), 0u);
}

// A long message is wrapped onto rows that fit the panel, which stays inside the play field;
// nothing of it is cut off.
TEST_F(StageFileTest, TheErrorPanelWrapsLongMessages) {
  const std::string name(70, 'Q');
  Write(
      "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nEND;\nIMPLEMENTATION\nPROCEDURE OPENING;\nBEGIN\nEND;\n"
      "PROCEDURE MAIN;\nBEGIN\nIF TIME = 2 THEN CREATEENEMY(" +
          name + ");\nEND;\n",
      "");
  root.StartSession(Start());
  ASSERT_TRUE(root.ReloadPanel.Shown());
  const std::vector<std::string>& rows = root.ReloadPanel.ShownRows();
  ASSERT_GT(rows.size(), root.ReloadPanel.Text().size());
  std::string joined;
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 52u) << row;
    joined += row.substr(row.find_first_not_of(' '));  // a continued row is indented
  }
  EXPECT_NE(joined.find(name), std::string::npos) << joined;
  EXPECT_NE(joined.find("it does nothing"), std::string::npos) << joined;
}

TEST_F(StageFileTest, AFileThatNoLongerLoadsShowsItsErrorsAndWaitsForTheNextF6) {
  Write(Stage("2"), Waves("2"));
  root.StartSession(Start());
  PlayFrames(10);

  // The unit's enemy now fires a command no enemy knows.
  Write(Stage("2"),
        "TYPE\nPROCEDURE SHOOTER;\nEND;\nIMPLEMENTATION\nPROCEDURE SHOOTER;\nBEGIN\n"
        "  FIRE(2);\nEND;\n");
  errors.Reports.clear();
  root.ReloadStage();
  EXPECT_FALSE(runner.Loaded) << "the stage waits";
  ASSERT_TRUE(root.ReloadPanel.Shown());
  ASSERT_EQ(root.ReloadPanel.Text().size(), 2u);
  EXPECT_EQ(root.ReloadPanel.Text()[1].substr(0, root.ReloadPanel.Text()[1].find(": ")), "waves.txt:7:3");
  EXPECT_EQ(errors.Reports.size(), 1u) << "and the log has it";
  PlayFrames(30);
  EXPECT_TRUE(enemies.Enemies.empty());

  Write(Stage("2"), Waves("2"));
  root.ReloadStage();
  EXPECT_FALSE(root.ReloadPanel.Shown());
  EXPECT_TRUE(runner.Loaded);
  PlayFrames(3);
  EXPECT_EQ(enemies.Enemies.size(), 1u);
}

}  // namespace
