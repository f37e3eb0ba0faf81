// Replays through orbweave_sim: a bot's run recorded with --record plays back with --replay
// --verify in agreement for every stage; a stage file changed after the recording is caught at
// the first differing frame; damaged files and missing scripts are refused with one line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SimSupport.h"
#include "core/ReplayFile.h"

namespace fs = std::filesystem;

namespace {

using simtest::ReadAll;

class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    simtest::MakeGameFolder(game_);
    // The game's own scripts, copied: a test may change them.
    fs::copy(fs::path(OW_GAME_DIR) / "data" / "Script", game_ / "data" / "Script",
             fs::copy_options::recursive);
    std::ofstream(game_ / "data" / "information.ini") << "[Screen]\nFullScreen=0\n";
  }

  // Runs the sim without drawing; returns its exit status, its standard output in out_, its
  // standard error in err_.
  int sim(const std::string& switches) {
    const std::string cmd = simtest::SimCommand(game_, switches, /*drawing=*/false) + " >" +
                            (game_ / "out.txt").string() + " 2>" + (game_ / "err.txt").string();
    const int status = std::system(cmd.c_str());
    out_ = ReadAll(game_ / "out.txt");
    err_ = ReadAll(game_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int record(int stage, int frames, unsigned seed, const std::string& more = "") {
    return sim("--start stage:" + std::to_string(stage) + " --seed " + std::to_string(seed) + " --frames " +
               std::to_string(frames) + " --bot --record " + file_.string() + " " + more);
  }
  int verify() { return sim("--replay " + file_.string() + " --verify"); }

  static int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

  testsupport::ScratchFolder folder_{"replay"};
  fs::path game_ = folder_.Path() / "game";
  fs::path file_ = folder_.Path() / "run.owr";
  std::string out_, err_;
};

// A bot's first 2,400 frames of each stage (its waves, dialogue and the ship's deaths and
// respawns among them) play back frame for frame, whatever seed the recording ran on.
TEST_F(ReplayRun, ABotRunOfEveryStagePlaysBackInAgreement) {
  for (int stage = 1; stage <= 5; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_EQ(record(stage, 2400, 10 + unsigned(stage)), 0) << err_;
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(file_, replay, error)) << error;
    EXPECT_EQ(replay.FrameCount(), 2400u);
    EXPECT_EQ(replay.GameType, stage);
    EXPECT_EQ(replay.Sections[0].Hashes.size(), 40u) << "one hash every 60 frames";
    bool stageFile = false;
    for (const ReplayScript& s : replay.Scripts)
      stageFile = stageFile || s.File == "data/Script/Stage" + std::to_string(stage) + ".txt";
    EXPECT_TRUE(stageFile) << "the stage file is in the script set";
    ASSERT_EQ(verify(), 0) << out_ << err_;
    EXPECT_EQ(out_, "replay agrees: 2400 frames\n");
  }
}

// The whole of stage 1, to its clear or the bot's game over: the plain build only, it takes
// a minute under the sanitizers.
TEST_F(ReplayRun, AWholeStagePlaysBackToTheSameEnd) {
  if (OW_SANITIZED) GTEST_SKIP() << "whole stages run in the plain build";
  ASSERT_EQ(record(1, 20000, 3, "--stop-at-end"), 0) << err_;
  Replay replay;
  std::string error;
  ASSERT_TRUE(ReadReplayFile(file_, replay, error)) << error;
  std::printf("whole stage 1: %u frames, score %lld, replay file %ju bytes\n", replay.FrameCount(),
              static_cast<long long>(replay.TotalScore()), fs::file_size(file_));
  EXPECT_GT(replay.FrameCount(), 3000u);
  ASSERT_EQ(verify(), 0) << out_ << err_;
}

TEST_F(ReplayRun, AChangedBulletSpeedIsCaughtAtTheFirstDifferingFrame) {
  ASSERT_EQ(record(1, 1800, 5), 0) << err_;
  const fs::path stage = game_ / "data" / "Script" / "Stage1.txt";
  std::string text = ReadAll(stage);
  const std::string from = "BU03(2*V,", to = "BU03(2.5*V,";
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), to);
  std::ofstream(stage, std::ios::binary | std::ios::trunc) << text;

  EXPECT_EQ(verify(), 1);
  ASSERT_EQ(lines(out_), 1) << out_;
  EXPECT_EQ(out_.rfind("replay differs at frame ", 0), 0u) << out_;
  EXPECT_NE(out_.find("bullets"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("TIME"), std::string::npos) << "the stage's clock runs on: " << out_;
  EXPECT_NE(err_.find("Stage1.txt"), std::string::npos) << "the changed script is noted: " << err_;
}

TEST_F(ReplayRun, DamagedCutAndForeignFilesAndMissingScriptsAreRefusedWithOneLine) {
  ASSERT_EQ(record(2, 300, 1), 0) << err_;
  const std::string good = ReadAll(file_);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
  const Case cases[] = {{"a flipped byte", flipped},
                        {"cut short", good.substr(0, good.size() - 7)},
                        {"a foreign file", "[Screen]\nFullScreen=0\n"},
                        {"empty", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(verify(), 2);
    EXPECT_EQ(lines(err_), 1) << err_;
    EXPECT_EQ(err_.rfind("replay refused: ", 0), 0u) << err_;
  }
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << good;
  fs::remove(game_ / "data" / "Script" / "Stage2.txt");
  EXPECT_EQ(verify(), 2);
  EXPECT_EQ(err_, "replay refused: the replay's script data/Script/Stage2.txt is not here\n");
}

}  // namespace
