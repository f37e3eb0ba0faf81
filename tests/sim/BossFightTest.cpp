// A boss fight played through orbweave_sim from a new game: the boss comes in immune, its first
// card (familiars, a scripted-bullet pattern, a spell background) is captured by the volley, the
// second (two fixed lasers, a turning one) runs out of time after the ship strays into a laser,
// then the blast shakes the field and the stage-clear tally is paid.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SimSupport.h"

namespace fs = std::filesystem;

namespace {

using simtest::ReadAll;
using Frames = std::vector<nlohmann::json>;

// The ship keeps firing from its starting place until the boss blasts; in the second card it
// slides left into the laser standing at x 100 until the first hit, then straight back.
constexpr const char* Input = "1-1150 shot\n745-767 left\n768-790 right\n";
constexpr int RunFrames = 1545;

class BossFight : public ::testing::Test {
 protected:
  Frames Run() {
    simtest::MakeGameFolder(game_);
    fs::copy_file(fs::path(OW_TEST_DIR) / "fixtures" / "BossFight.txt",
                  game_ / "data" / "Script" / "Stage1.txt");
    std::ofstream(game_ / "data" / "information.ini") << "[Screen]\nFullScreen=0\n";
    return simtest::RunSim(
        game_, "--seed 7 --start stage:1 --frames " + std::to_string(RunFrames) + " --dump-objects", Input);
  }

  testsupport::ScratchFolder folder_{"bossfight"};
  fs::path game_ = folder_.Path();
};

template <class Pred>
int FirstFrame(const Frames& frames, int from, Pred pred) {
  for (size_t i = size_t(from - 1); i < frames.size(); ++i)
    if (pred(frames[i])) return frames[i]["frame"].get<int>();
  return 0;
}

std::vector<nlohmann::json> OfKind(const nlohmann::json& list, const std::string& kind) {
  std::vector<nlohmann::json> found;
  for (const auto& o : list)
    if (o["kind"] == kind) found.push_back(o);
  return found;
}

TEST_F(BossFight, TwoCardsFamiliarsScriptedBulletsLasersTheBlastAndTheTally) {
  const Frames frames = Run();
  ASSERT_EQ(frames.size(), size_t(RunFrames));
  auto at = [&](int frame) -> const nlohmann::json& { return frames[size_t(frame - 1)]; };
  auto spell = [&](int frame) -> const nlohmann::json& { return at(frame)["spell"]; };
  EXPECT_FALSE(fs::exists(game_ / "script_errors.log")) << ReadAll(game_ / "script_errors.log");

  // TIME 10: the boss, immune and registered with the play state, no card yet.
  EXPECT_EQ(at(9)["counts"]["enemies"], 0);
  ASSERT_EQ(at(10)["objects"]["enemies"].size(), 1u);
  EXPECT_EQ(at(10)["objects"]["enemies"][0]["kind"], "TBoss");
  EXPECT_EQ(spell(10)["boss"]["immune"], true);
  EXPECT_EQ(spell(10)["active"], false);

  // Card one, declared in the boss's 60th run: name, clock, bonus, life bar, background, familiars.
  const int card1 = FirstFrame(frames, 10, [](const auto& f) { return f["spell"]["active"] == true; });
  ASSERT_EQ(card1, 69);
  EXPECT_EQ(spell(card1)["name_shown"], true);
  EXPECT_EQ(spell(card1)["intro_timer"], 1);
  EXPECT_EQ(spell(card1)["time_left"], 30 * 60 - 1);
  EXPECT_EQ(spell(card1)["bonus"], 40000 - 7);
  EXPECT_EQ(spell(card1)["boss"]["max_hp"], 40);
  EXPECT_EQ(at(card1)["background"]["layers"][1]["picture"], 40);
  const auto familiars = OfKind(at(card1)["objects"]["enemies"], "TTukaima");
  ASSERT_EQ(familiars.size(), 2u);
  for (const auto& f : familiars) {
    EXPECT_EQ(f["picture"], 5);
    EXPECT_EQ(f["radius"], -1);
    EXPECT_NEAR(f["x"].get<double>(), 200, 1) << "made where the boss stands";
  }

  // The introduction: 180 frames in which hits score but take no HP.
  const int vulnerable =
      FirstFrame(frames, card1, [](const auto& f) { return f["spell"]["intro_timer"] == -1; });
  EXPECT_EQ(vulnerable, card1 + 179);
  EXPECT_EQ(spell(vulnerable - 1)["boss"]["hp"], 40);
  EXPECT_EQ(spell(vulnerable - 1)["boss"]["immune"], true);
  EXPECT_GT(at(vulnerable - 1)["score"].get<int>(), at(card1)["score"].get<int>() + 20)
      << "the volley scores";
  EXPECT_EQ(spell(vulnerable)["boss"]["immune"], false);

  // The familiars fire beside the ship; the petals are scripted: they change picture at COUNT 40
  // and stop their script at 60 (their COUNT stands from then on).
  std::set<int> familiarShots, petalPictures;
  bool finishedSeen = false;
  for (int f = card1; f < vulnerable + 100; ++f) {
    for (const auto& b : at(f)["objects"]["bullets"]) {
      if (b["kind"] == "TEnemyTamaScript") {
        petalPictures.insert(b["picture"].get<int>());
        if (b["finished"] == true) {
          finishedSeen = true;
          EXPECT_EQ(b["count"], 60);
        }
      } else {
        familiarShots.insert(b["picture"].get<int>());
      }
    }
  }
  EXPECT_EQ(familiarShots, (std::set<int>{13, 16}));
  EXPECT_EQ(petalPictures, (std::set<int>{25, 55}));
  EXPECT_TRUE(finishedSeen);
  EXPECT_EQ(at(vulnerable)["player"]["shield"], 4) << "nothing touched the ship";

  // Captured: SPELLEND ends the card; the field is cleared, the familiars leave their drops, the
  // result pays the remaining bonus on its second frame.
  const int end1 =
      FirstFrame(frames, vulnerable, [](const auto& f) { return f["spell"]["active"] == false; });
  ASSERT_GT(end1, 0);
  EXPECT_LE(spell(end1)["boss"]["hp"].get<int>(), 0);
  EXPECT_EQ(spell(end1)["result_timer"], 179);
  EXPECT_EQ(spell(end1)["captured"], true);
  EXPECT_EQ(at(end1)["counts"]["enemies"], 1);
  EXPECT_EQ(at(end1)["counts"]["bullets"], 0);
  EXPECT_EQ(at(end1)["counts"]["items"], 2 + 3) << "one power item each, and 1 + SCOREITEM score items";
  EXPECT_EQ(at(end1)["background"]["layers"][1]["picture"], -1) << "FREEBACKGRAPHIC";
  const int bonus1 = spell(end1)["bonus"];
  EXPECT_GT(bonus1, 30000);
  EXPECT_GE(at(end1 + 1)["score"].get<int>() - at(end1)["score"].get<int>(), bonus1);
  EXPECT_EQ(spell(end1 + 179)["result_timer"], 0);
  EXPECT_EQ(spell(end1 + 179)["bonus"], 0);

  // Card two: 6 seconds, a fresh bonus, another background; lasers at once.
  const int card2 =
      FirstFrame(frames, end1 + 179, [](const auto& f) { return f["spell"]["active"] == true; });
  ASSERT_EQ(card2, 673) << "the ship's move below is timed for this frame";
  EXPECT_EQ(spell(card2)["time_left"], 6 * 60 - 1);
  EXPECT_EQ(spell(card2)["captured"], true);
  EXPECT_EQ(at(card2)["background"]["layers"][0]["picture"], 42);

  const auto& lasersAt = [&](int frame, const std::string& kind) {
    return OfKind(at(frame)["objects"]["bullets"], kind);
  };
  // Warning line, widening, dangerous and fading of the fixed lasers (charge 60, active 120).
  const int made = card2 + 1;
  ASSERT_EQ(lasersAt(made, "TEnemyTamaLaser1").size(), 2u);
  ASSERT_EQ(lasersAt(made, "TEnemyTamaLaser2").size(), 1u);
  const auto beam = [&](int frame) { return lasersAt(frame, "TEnemyTamaLaser1")[0]; };
  EXPECT_EQ(beam(made)["segments"], 90) << "from y 124 to 480 every 4 pixels";
  EXPECT_EQ(beam(made)["alpha"], 175);
  EXPECT_FLOAT_EQ(beam(made)["width"].get<float>(), 1);
  EXPECT_GT(beam(made + 40)["width"].get<float>(), 1);
  EXPECT_EQ(beam(made + 58)["dangerous"], false);
  EXPECT_EQ(beam(made + 59)["dangerous"], true);
  EXPECT_FLOAT_EQ(beam(made + 59)["width"].get<float>(), 24);
  EXPECT_EQ(beam(made + 179)["dangerous"], false);
  EXPECT_LT(beam(made + 190)["alpha"].get<int>(), beam(made + 179)["alpha"].get<int>()) << "fading";
  // The turning laser sweeps 0.75 degrees a frame about (200, 110).
  const auto sweep = [&](int frame) { return lasersAt(frame, "TEnemyTamaLaser2")[0]; };
  EXPECT_FLOAT_EQ(sweep(made + 40)["beam_angle"].get<float>() - sweep(made)["beam_angle"].get<float>(), 30);
  EXPECT_EQ(sweep(made + 40)["from"], nlohmann::json::array({200.0, 110.0}));

  // The ship reaches the beam at x 108: three overlapping segments hit at once, the card is
  // lost and its bonus halved three times; the beam then rests ten frames while the ship leaves.
  const int hit = FirstFrame(frames, card2, [](const auto& f) { return f["player"]["shield"] != 4; });
  ASSERT_EQ(hit, 767);
  EXPECT_EQ(at(hit)["player"]["shield"], 1);
  EXPECT_EQ(at(hit)["player"]["alive"], true);
  EXPECT_EQ(spell(hit)["captured"], false);
  EXPECT_NEAR(spell(hit)["bonus"].get<double>(), spell(hit - 1)["bonus"].get<double>() / 8, 8);
  EXPECT_EQ(beam(hit)["hit_cooldown"], 10);
  EXPECT_GT(at(hit)["player"]["graze"].get<int>(), 0);
  EXPECT_EQ(at(RunFrames)["player"]["shield"], 1) << "hit once only";

  // Time out: the clock stops at −1, the result pays what is left, the boss keeps its HP.
  const int end2 = FirstFrame(frames, card2, [](const auto& f) { return f["spell"]["active"] == false; });
  EXPECT_EQ(end2, card2 + 361);
  EXPECT_EQ(spell(end2)["time_left"], -1);
  EXPECT_EQ(spell(end2)["captured"], false);
  EXPECT_GT(spell(end2)["boss"]["hp"].get<int>(), 0);
  EXPECT_EQ(at(end2 + 1)["score"].get<int>() - at(end2)["score"].get<int>(), spell(end2)["bonus"].get<int>());
  EXPECT_EQ(spell(end2 + 1)["time_left"], 0);

  // BLAST and STAGEADJUSTMENT in the boss's run 560 frames after card two: 181 frames of blast with
  // the field shaking, 36 explosions, then the boss goes without drops (it still had HP).
  const int blast = FirstFrame(frames, end2, [](const auto& f) {
    return !f["objects"]["enemies"].empty() && f["objects"]["enemies"][0]["blasting"] == true;
  });
  ASSERT_EQ(blast, card2 + 560);
  EXPECT_EQ(at(blast)["counts"]["bullets"], 0);
  EXPECT_EQ(at(blast)["clear"]["active"], true);
  EXPECT_EQ(at(blast)["background"]["layers"][0]["picture"], -1);
  std::set<std::pair<int, int>> origins;
  int explosionsMade = 0;
  for (int f = blast + 1; f <= blast + 181; ++f) {
    const auto& origin = at(f)["background"]["origin"];
    const int x = origin[0], y = origin[1];
    origins.insert({x, y});
    if (f < blast + 181) {
      EXPECT_TRUE(x >= 20 && x <= 39 && y >= 5 && y <= 24) << f << ": " << origin;
      EXPECT_EQ(at(f)["counts"]["enemies"], 1);
    }
    for (const auto& e : at(f)["objects"]["effects"]) explosionsMade += e["age"] == 1;
  }
  EXPECT_GT(origins.size(), 40u);
  EXPECT_EQ(at(blast + 181)["counts"]["enemies"], 0);
  EXPECT_EQ(at(blast + 181)["background"]["origin"], nlohmann::json::array({30, 15}));
  EXPECT_EQ(at(blast + 181)["counts"]["items"], 0);
  EXPECT_EQ(spell(blast + 181)["boss"], nullptr) << "the play state forgot the boss";
  EXPECT_EQ(explosionsMade, 36);

  // The tally 300 frames after STAGEADJUSTMENT: the clear bonus of a million, the frames and the
  // grazes.
  const int tally = FirstFrame(frames, blast, [](const auto& f) { return f["clear"]["countdown"] == -1; });
  ASSERT_EQ(tally, blast + 300);
  const int gained = at(tally)["score"].get<int>() - at(tally - 1)["score"].get<int>();
  EXPECT_GT(gained, 1000000 + 1000);
  EXPECT_LT(gained, 1000000 + 2000);
  EXPECT_EQ(at(RunFrames)["app_mode"], 0) << "the result waits for the shot button";
}

}  // namespace
