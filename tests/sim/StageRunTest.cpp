// A fixture stage played through orbweave_sim: banners and a layer on cue, pause and resume,
// the stage clear with its confirmation, and the records written at shutdown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SimSupport.h"

namespace fs = std::filesystem;

namespace {

using simtest::ReadAll;

class StageRun : public ::testing::Test {
 protected:
  void SetUp() override {
    simtest::MakeGameFolder(game_);
    fs::copy_file(fs::path(OW_TEST_DIR).parent_path() / "script" / "fixtures" / "Stage4.txt",
                  game_ / "data" / "Script" / "Stage4.txt");
    std::ofstream(game_ / "data" / "information.ini") << "[Screen]\nFullScreen=0\n";
  }

  std::vector<nlohmann::json> run(const std::string& input, int frames) {
    return simtest::RunSim(game_,
                           "--start stage:4 --frames " + std::to_string(frames) +
                               " --screenshot 100:" + (game_ / "100.png").string(),
                           input);
  }

  testsupport::ScratchFolder folder_{"stagerun"};
  fs::path game_ = folder_.Path();
};

TEST_F(StageRun, PauseResumeAndStageClear) {
  // Shot is released after the frame that confirms the result (541): the title that follows
  // reads the same button, and holding it on would choose a menu item and start a new game.
  const auto frames = run("20 pause\n60 shot\n300-541 shot\n", 700);
  ASSERT_EQ(frames.size(), 700u);
  auto at = [&](int frame) { return frames[size_t(frame - 1)]; };

  EXPECT_EQ(at(1)["time"], 1);
  EXPECT_EQ(at(1)["mode"], 0);
  EXPECT_GE(at(2)["banners"]["stage"].get<int>(), 1) << "the stage title starts at TIME 2";
  EXPECT_EQ(at(19)["time"], 19);

  // Paused from frame 20: the timeline stands still until the shot key, after the cool-down.
  EXPECT_EQ(at(20)["mode"], 1);
  EXPECT_EQ(at(20)["time"], 19);
  EXPECT_EQ(at(40)["input_cooldown"], 10);
  EXPECT_EQ(at(59)["time"], 19);
  EXPECT_EQ(at(59)["banners"]["stage"], at(21)["banners"]["stage"]) << "the banner holds while paused";
  EXPECT_EQ(at(60)["mode"], 0);
  EXPECT_EQ(at(60)["time"], 20);

  // STAGEADJUSTMENT at TIME 200 (frame 240), then the five-second tally.
  EXPECT_FALSE(at(239)["clear"]["active"].get<bool>());
  EXPECT_TRUE(at(240)["clear"]["active"].get<bool>());
  EXPECT_EQ(at(300)["app_mode"], 0) << "holding shot during the tally does nothing yet";

  // Clearing stage 4 returns to the title.
  EXPECT_EQ(frames.back()["app_mode"], 3);

  const std::string ini = ReadAll(game_ / "data" / "information.ini");
  EXPECT_NE(ini.find("WhetherExtraOpen=1"), std::string::npos) << ini;
  const auto key = ini.find("Score1_4_1=");
  ASSERT_NE(key, std::string::npos) << ini;
  EXPECT_GT(std::stol(ini.substr(key + 11)), 1000000) << "the clear bonus was ranked";
  EXPECT_NE(ini.find("Score1_1_1=0"), std::string::npos);
}

TEST_F(StageRun, BackKeyWhilePausedLeavesForTheTitleUnranked) {
  const auto frames = run("10 pause\n50 pause\n", 60);
  ASSERT_EQ(frames.size(), 60u);
  EXPECT_EQ(frames[48]["app_mode"], 0);
  EXPECT_EQ(frames[49]["app_mode"], 3);
  EXPECT_EQ(frames[49]["counts"]["bullets"], 0);
  const std::string ini = ReadAll(game_ / "data" / "information.ini");
  EXPECT_NE(ini.find("Score1_4_1=0"), std::string::npos) << ini;
}

// Stage files as players save them: UTF-8 with a byte-order mark, and one with a loop without end.
class ModdedStage : public ::testing::Test {
 protected:
  void SetUp() override { simtest::MakeGameFolder(game_); }

  std::vector<nlohmann::json> run(const std::string& stage, int frames) {
    std::ofstream(game_ / "data" / "Script" / "Stage1.txt", std::ios::binary) << stage;
    return simtest::RunSim(game_, "--start stage:1 --frames " + std::to_string(frames));
  }

  testsupport::ScratchFolder folder_{"moddedstage"};
  fs::path game_ = folder_.Path();
};

TEST_F(ModdedStage, AStageSavedWithAByteOrderMarkShowsItsBanner) {
  const auto frames =
      run("\xEF\xBB\xBFTYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nEND;\nIMPLEMENTATION\n"
          "PROCEDURE OPENING;\nBEGIN\nSETSHOTMODE(VERTICAL);\nEND;\n"
          "PROCEDURE MAIN;\nBEGIN\n// 星の糸を織る夜\nIF TIME = 2 THEN SETSTAGEOPENINGTEXTURE1(54);\nEND;\n",
          10);
  ASSERT_EQ(frames.size(), 10u);
  EXPECT_EQ(frames[0]["banners"]["stage"], -1);
  EXPECT_EQ(frames[1]["banners"]["stage"], 1) << "the banner starts at TIME 2";
  EXPECT_FALSE(fs::exists(game_ / "script_errors.log")) << ReadAll(game_ / "script_errors.log");
}

TEST_F(ModdedStage, ALoopWithoutEndIsReportedOnceAndTheStageGoesOn) {
  const auto frames =
      run("TYPE\nPROCEDURE MAIN;\nPROCEDURE SPIN;\nEND;\nIMPLEMENTATION\n"
          "PROCEDURE MAIN;\nBEGIN\nIF TIME >= 30 THEN SPIN;\nIF TIME = 60 THEN "
          "SETSTAGEOPENINGTEXTURE1(54);\nEND;\n"
          "PROCEDURE SPIN;\nVAR\nA: SINGLE;\nBEGIN\nA := A + 1;\nGOTO(3);\nEND;\n",
          120);
  ASSERT_EQ(frames.size(), 120u);
  EXPECT_EQ(frames.back()["time"], 120) << "TIME goes on counting";
  EXPECT_EQ(frames[59]["banners"]["stage"], -1) << "MAIN stopped with its runaway walk";
  const std::string log = ReadAll(game_ / "script_errors.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("loop without end"), std::string::npos) << log;
  EXPECT_NE(log.find("procedure SPIN"), std::string::npos) << log;
}

}  // namespace
