// orbweave_sim --stage: a UTF-8 stage kept outside the game folder, Japanese text and all, plays
// with its enemies and its scene; F6 starts it over; a stage with errors waits behind its panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SimSupport.h"

namespace fs = std::filesystem;

namespace {

// The scene HELLO opens at TIME 1 and the enemy comes at TIME 2. USES names the second file by a
// game path in capitals with backslashes, while the test keeps it as waves.txt beside this one;
// the private game folder has no scripts that could supply SHOOTER instead.
constexpr const char* Workshop =
    "// 工房の試験面\n"
    "USES DATA\\SCRIPT\\WAVES.TXT;\nTYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE HELLO;\nEND;\n"
    "IMPLEMENTATION\nPROCEDURE OPENING;\nBEGIN\n  SETSHOTMODE(VERTICAL);\nEND;\n"
    "PROCEDURE MAIN;\nBEGIN\n  IF TIME = 1 THEN NOVELMODE(HELLO);\n  IF TIME = 2 THEN "
    "CREATEENEMY(SHOOTER);\nEND;\n"
    "PROCEDURE HELLO;\nBEGIN\n  SETTEXTCOLOR($FFFFE6A0);\n  @ようこそ、工房へ！　ここは試験の面です。;\n  "
    "GAMEMODE;\nEND;\n";

// SHOOTER sets its place and HP once under OPENING. The last condition holds when COUNT is 1, 21,
// 41 and so on.
constexpr const char* Waves =
    "TYPE\nPROCEDURE SHOOTER;\nEND;\nIMPLEMENTATION\nPROCEDURE SHOOTER;\nBEGIN\n"
    "  IF OPENING THEN BEGIN\n    X := 200; Y := 100; HP := 500; ATARI := 12; PICTURE := 0;\n  END;\n"
    "  IF COUNT%20 = 1 THEN BU01(2, 90, 20);\nEND;\n";

class StageFileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    simtest::MakeGameFolder(game_);
    fs::create_directories(elsewhere_);
    std::ofstream(elsewhere_ / "workshop.txt", std::ios::binary) << Workshop;
    std::ofstream(elsewhere_ / "waves.txt", std::ios::binary) << Waves;
  }

  // Both paths below are built from this folder, so it has to be declared first. They are
  // siblings, which puts the stage files outside the game folder.
  testsupport::ScratchFolder folder_{"stagefile"};
  fs::path game_ = folder_.Path() / "game";
  fs::path elsewhere_ = folder_.Path() / "elsewhere";
};

TEST_F(StageFileRun, AUtf8StageOutsideTheGameFolderPlaysWithItsSceneAndEnemies) {
  // The scene's page is turned with shot; then the wave.
  const auto frames =
      simtest::RunSim(game_,
                      "--stage " + (elsewhere_ / "workshop.txt").string() +
                          " --frames 90 --lives 2 --screenshot 10:" + (elsewhere_ / "scene.png").string() +
                          " --screenshot 90:" + (elsewhere_ / "wave.png").string(),
                      "25-30 shot\n");
  // The vector counts from 0 and the frames from 1: frames[9] is frame 10, before the shot of
  // frames 25 to 30, and frames[89] is the last frame.
  ASSERT_EQ(frames.size(), 90u);
  EXPECT_EQ(frames[0]["app_mode"], 0);
  EXPECT_EQ(frames[0]["player"]["lives"], 2);
  EXPECT_EQ(frames[9]["mode"], 2) << "the novel scene, its Japanese page shown";
  EXPECT_EQ(frames[89]["mode"], 0);
  EXPECT_EQ(frames[89]["counts"]["enemies"], 1);
  EXPECT_GT(frames[89]["counts"]["bullets"], 0);
  EXPECT_TRUE(frames[89]["reload_panel"].empty());
}

TEST_F(StageFileRun, F6StartsTheStageOver) {
  const auto frames = simtest::RunSim(
      game_, "--stage " + (elsewhere_ / "workshop.txt").string() + " --frames 60", "25-30 shot\n50 f6\n");
  ASSERT_EQ(frames.size(), 60u);
  // Frame 49 is the last one before F6. It shows that the stage had moved on, so the TIME of 1
  // below comes from the restart.
  EXPECT_GT(frames[48]["time"], 20);
  EXPECT_EQ(frames[48]["mode"], 0);
  // F6 in frame 50: loaded again before the frame's play, so TIME is 1 and the opening scene is on.
  EXPECT_EQ(frames[49]["time"], 1);
  EXPECT_EQ(frames[49]["mode"], 2);
  // SHOOTER is created at TIME 2, so a stage back at TIME 1 has no enemy yet.
  EXPECT_EQ(frames[49]["counts"]["enemies"], 0);
}

TEST_F(StageFileRun, AtStartsPlayAtThatTime) {
  const auto frames =
      simtest::RunSim(game_, "--stage " + (elsewhere_ / "workshop.txt").string() + " --at 60 --frames 5", "");
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[0]["time"], 61) << "the scene paged through and the frames up to TIME 60 run unseen";
  EXPECT_EQ(frames[0]["mode"], 0);
  // The enemy dates from TIME 2, so its presence shows that the skipped frames were really played.
  EXPECT_EQ(frames[0]["counts"]["enemies"], 1);
  // Without --lives the run starts with 3.
  EXPECT_EQ(frames[0]["player"]["lives"], 3);
  EXPECT_EQ(frames[0]["score"], 0);
}

TEST_F(StageFileRun, AStageWithErrorsWaitsBehindItsPanel) {
  // Replaces the file from SetUp. FIRE stands on the seventh line after two spaces, which gives
  // the position 7:3 expected below.
  std::ofstream(elsewhere_ / "waves.txt", std::ios::binary)
      << "TYPE\nPROCEDURE SHOOTER;\nEND;\nIMPLEMENTATION\nPROCEDURE SHOOTER;\nBEGIN\n  FIRE(2);\nEND;\n";
  const auto frames =
      simtest::RunSim(game_,
                      "--stage " + (elsewhere_ / "workshop.txt").string() +
                          " --frames 20 --screenshot 20:" + (elsewhere_ / "panel.png").string(),
                      "", "dump.jsonl", /*drawing=*/true, /*status=*/1);
  // The sim exits with 1, yet it still runs and dumps the 20 frames asked for.
  ASSERT_EQ(frames.size(), 20u);
  EXPECT_EQ(frames[19]["time"], 0) << "nothing runs";
  ASSERT_EQ(frames[19]["reload_panel"].size(), 2u);
  EXPECT_NE(frames[19]["reload_panel"][1].get<std::string>().find("waves.txt:7:3: no procedure FIRE"),
            std::string::npos)
      << frames[19]["reload_panel"][1];
}

}  // namespace
