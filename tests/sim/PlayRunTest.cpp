// Stages played through orbweave_sim from a new game: enemies on cue, their patterns, the volley,
// explosions and items, grazes, hits, deaths, respawns and the game over; the same run twice gives
// the same frames; sideways stages can be cleared and lost.
#include <gtest/gtest.h>

#include <cmath>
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
using Frames = std::vector<nlohmann::json>;

class PlayRun : public ::testing::Test {
 protected:
  // Installs a fixture as stage file `stage` of a fresh game folder.
  void Install(const std::string& fixture, int stage) {
    simtest::MakeGameFolder(game_);
    fs::copy_file(fs::path(OW_TEST_DIR) / "fixtures" / fixture,
                  game_ / "data" / "Script" / ("Stage" + std::to_string(stage) + ".txt"));
    std::ofstream(game_ / "data" / "information.ini") << "[Screen]\nFullScreen=0\n";
  }

  Frames Run(int stage, const std::string& input, int frames, const std::string& dumpName = "dump.jsonl",
             const std::string& extra = "") {
    return simtest::RunSim(game_,
                           "--seed 7 --start stage:" + std::to_string(stage) + " --frames " +
                               std::to_string(frames) + " --dump-objects " + extra,
                           input, dumpName);
  }

  testsupport::ScratchFolder folder_{"playrun"};
  fs::path game_ = folder_.Path();
};

// The first frame at which pred holds, or 0.
template <class Pred>
int FirstFrame(const Frames& frames, Pred pred) {
  for (const auto& f : frames)
    if (pred(f)) return f["frame"].get<int>();
  return 0;
}

TEST_F(PlayRun, AVerticalStageFromTheFirstEnemyToTheGameOver) {
  Install("Stage1.txt", 1);
  const Frames frames = Run(1, "1-900 shot\n1250 shot\n", 1260);
  ASSERT_EQ(frames.size(), 1260u);
  auto at = [&](int frame) -> const nlohmann::json& { return frames[size_t(frame - 1)]; };

  // A new game: a fresh ship with three lives.
  EXPECT_EQ(at(1)["player"]["lives"], 3);
  EXPECT_EQ(at(1)["player"]["x"], 200);
  EXPECT_EQ(at(1)["player"]["y"], 400);

  // The ring enemy appears at TIME 20, the turner at 40, the first aimer at 60.
  EXPECT_EQ(at(19)["counts"]["enemies"], 0);
  ASSERT_EQ(at(20)["counts"]["enemies"], 1);
  EXPECT_EQ(at(20)["objects"]["enemies"][0]["kind"], "TEnemy");
  EXPECT_EQ(at(40)["counts"]["enemies"], 2);
  EXPECT_EQ(at(60)["counts"]["enemies"], 3);

  // A fixed ring of 24 in one frame; aimed shots that fly at the ship.
  const int ring =
      FirstFrame(frames, [](const auto& f) { return f["counts"]["bullets"].template get<int>() >= 24; });
  ASSERT_GT(ring, 0);
  int ringBullets = 0;
  for (const auto& b : at(ring)["objects"]["bullets"]) ringBullets += b["picture"] == 22;
  EXPECT_EQ(ringBullets, 24);
  bool aimed = false;
  for (int f = 60; f < 180 && !aimed; ++f) {
    for (const auto& b : at(f)["objects"]["bullets"]) {
      if (b["picture"] != 13) continue;
      const double toShip =
          std::atan2(400.0 - b["y"].get<double>(), 200.0 - b["x"].get<double>()) * 180 / M_PI;
      aimed = std::fabs(toShip - b["angle"].get<double>()) < 1.0;
    }
  }
  EXPECT_TRUE(aimed) << "an aimed bullet flies straight at the ship";

  // The volley wears the ring enemy down: it explodes and drops its items.
  EXPECT_LT(at(120)["objects"]["enemies"][0]["hp"].get<int>(), 24);
  EXPECT_GT(at(120)["score"].get<int>(), 0);
  const int explosion = FirstFrame(frames, [](const auto& f) {
    for (const auto& x : f["objects"]["effects"])
      if (x["angle"] == 30) return true;
    return false;
  });
  ASSERT_GT(explosion, 0) << "an enemy died";
  bool power = false, score = false;
  for (const auto& i : at(explosion)["objects"]["items"]) {
    power = power || i["kind"] == "TPowerItem";
    score = score || i["kind"] == "TScoreItem";
  }
  EXPECT_TRUE(power && score);

  // Grazes and hits, a death, a respawn, and the game over after the third ship.
  const int grazed =
      FirstFrame(frames, [](const auto& f) { return f["player"]["graze"].template get<int>() > 0; });
  const int hit =
      FirstFrame(frames, [](const auto& f) { return f["player"]["shield"].template get<int>() < 4; });
  const int died =
      FirstFrame(frames, [](const auto& f) { return !f["player"]["alive"].template get<bool>(); });
  ASSERT_GT(grazed, 0);
  ASSERT_GE(hit, 180) << "invincible until the timer set at the start has run out";
  ASSERT_GT(died, hit);
  EXPECT_EQ(at(died + 180)["player"]["lives"], 2);
  EXPECT_TRUE(at(died + 180)["player"]["alive"].get<bool>());
  EXPECT_EQ(at(died + 180)["player"]["x"], 200);
  EXPECT_EQ(at(died + 180)["player"]["shield"], 4);
  const int over = FirstFrame(frames, [](const auto& f) { return f["game_over"].template get<bool>(); });
  ASSERT_GT(over, died + 360);
  EXPECT_EQ(at(over)["player"]["lives"], 1);
  EXPECT_FALSE(at(over)["player"]["active"].get<bool>());
  const int timeAtOver = at(over)["time"];
  EXPECT_EQ(at(1240)["time"], timeAtOver) << "the scripts stop";
  EXPECT_EQ(at(1240)["app_mode"], 0) << "the game-over screen waits for the shot key";
  EXPECT_TRUE(at(1240)["game_over"].get<bool>());
  EXPECT_EQ(at(1250)["app_mode"], 3);

  const std::string ini = ReadAll(game_ / "data" / "information.ini");
  const auto key = ini.find("Score1_1_1=");
  ASSERT_NE(key, std::string::npos) << ini;
  EXPECT_EQ(std::stol(ini.substr(key + 11)), at(1249)["score"].get<long>()) << "the score was ranked";
}

TEST_F(PlayRun, TheSameInputGivesTheSameFrames) {
  Install("Stage1.txt", 1);
  const std::string input = "1-150 shot\n40-80 left\n100-140 up+right\n";
  (void)Run(1, input, 250, "first.jsonl");
  (void)Run(1, input, 250, "second.jsonl");
  const std::string first = ReadAll(game_ / "first.jsonl");
  EXPECT_GT(first.size(), 10000u);
  EXPECT_EQ(first, ReadAll(game_ / "second.jsonl"));
}

TEST_F(PlayRun, ASidewaysStageIsClearedAndConfirmed) {
  Install("SidewaysClear.txt", 4);
  const Frames frames = Run(4, "1-400 shot\n", 400);
  ASSERT_EQ(frames.size(), 400u);
  EXPECT_TRUE(frames[29]["clear"]["active"].get<bool>());
  // The volley flies to the right in this layout and meets the enemy coming the other way.
  EXPECT_GT(frames[100]["score"].get<int>(), 0);
  const int shown = FirstFrame(frames, [](const auto& f) {
    return f["clear"]["active"].template get<bool>() && f["clear"]["countdown"] == -1;
  });
  ASSERT_EQ(shown, 30 + 300) << "the tally runs in a sideways stage too";
  EXPECT_EQ(frames[size_t(shown)]["app_mode"], 3)
      << "confirmed at once: the last main stage returns to the title";
  const std::string ini = ReadAll(game_ / "data" / "information.ini");
  EXPECT_NE(ini.find("WhetherExtraOpen=1"), std::string::npos) << ini;
  const auto key = ini.find("Score1_4_1=");
  ASSERT_NE(key, std::string::npos);
  EXPECT_GT(std::stol(ini.substr(key + 11)), 1000000);
}

TEST_F(PlayRun, ASidewaysStageIsLostAndTheGameOverConfirmed) {
  Install("SidewaysLost.txt", 4);
  const Frames frames = Run(4, "1180 shot\n", 1185);
  ASSERT_EQ(frames.size(), 1185u);
  const int over = FirstFrame(frames, [](const auto& f) { return f["game_over"].template get<bool>(); });
  ASSERT_GT(over, 0);
  ASSERT_LT(over, 1180);
  EXPECT_EQ(frames[size_t(over - 1)]["player"]["lives"], 1);
  EXPECT_EQ(frames[1178]["app_mode"], 0);
  EXPECT_EQ(frames[1179]["app_mode"], 3) << "the game over is confirmed in a sideways stage";
}

// A player holding shot through the whole game, as players of the genre do: the game over is
// confirmed by the held key, and the title then waits on its main menu for the key to be let go
// instead of starting a new game.
TEST_F(PlayRun, AShotHeldThroughTheGameOverStartsNoNewGame) {
  Install("SidewaysLost.txt", 4);
  const Frames frames = Run(4, "1-1500 shot\n", 1500);
  ASSERT_EQ(frames.size(), 1500u);
  const int title = FirstFrame(frames, [](const auto& f) { return f["app_mode"] == 3; });
  ASSERT_GT(title, 0) << "the game over is confirmed";
  ASSERT_LE(title, 1500 - 120);
  for (int frame = title; frame <= 1500; ++frame) {
    const auto& f = frames[size_t(frame - 1)];
    ASSERT_EQ(f["app_mode"], 3) << frame;
    ASSERT_EQ(f["title"]["screen"], 0) << frame;
  }
}

// The back key held after it left a paused stage neither moves the title's cursor to the quit
// item nor, a moment later, closes the game.
TEST_F(PlayRun, ABackKeyHeldFromPlayLeavesTheTitleAlone) {
  Install("Stage1.txt", 1);
  const Frames frames = Run(1, "10 pause\n50-400 pause\n", 400);
  ASSERT_EQ(frames.size(), 400u) << "the game is still running";
  const int title = FirstFrame(frames, [](const auto& f) { return f["app_mode"] == 3; });
  ASSERT_GT(title, 0) << "the paused stage was left";
  for (int frame = title; frame <= 400; ++frame) {
    EXPECT_EQ(frames[size_t(frame - 1)]["title"]["screen"], 0) << frame;
    EXPECT_EQ(frames[size_t(frame - 1)]["title"]["cursor"], 0) << frame;
  }
}

// Shot moved to C in the settings file: C fires the volley, Z no longer does, pad button 0 still
// does.
TEST_F(PlayRun, ShotRebound) {
  Install("Stage1.txt", 1);
  std::ofstream(game_ / "data" / "information.ini") << "[Screen]\nFullScreen=0\n[Keys]\nShot=C\n";
  const Frames frames = Run(1, "2-20 z\n40-60 c\n80-100 button0\n", 110);
  ASSERT_EQ(frames.size(), 110u);
  auto fired = [&](int from, int to) {
    for (int frame = from; frame <= to; ++frame)
      if (frames[size_t(frame - 1)]["player"]["shot_cooldown"] > 0) return true;
    return false;
  };
  EXPECT_FALSE(fired(2, 35)) << "Z is no longer shot";
  EXPECT_TRUE(fired(40, 60)) << "C is";
  EXPECT_TRUE(fired(80, 100)) << "the pad's shot button stays";
}

}  // namespace
