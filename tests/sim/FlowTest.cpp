// The whole program flow through orbweave_sim on the flow fixture stages: opening, title, the
// main game through its four stages and tallies, back to the title and out; the rankings written
// at exit and read on the next run; the back and quit keys on the title; the extra stage's
// adventure scene ending the game; the special script's sideways novel scene left with the back
// key.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SimSupport.h"
#include "core/TextEncoding.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;
using simtest::ReadAll;

class Flow : public ::testing::Test {
 protected:
  void SetUp() override {
    simtest::MakeGameFolder(game_);
    // The fixtures are UTF-8; the game reads Shift-JIS.
    for (const auto& entry : fs::directory_iterator(fs::path(OW_TEST_DIR) / "fixtures" / "flow")) {
      std::ofstream(game_ / "data" / "Script" / entry.path().filename(), std::ios::binary)
          << Utf8ToShiftJis(ReadAll(entry.path()));
    }
    settings("[Screen]\nFullScreen=0\n");
  }

  void settings(const std::string& text) { std::ofstream(game_ / "data" / "information.ini") << text; }

  // Runs the sim from the opening with the given input; returns one JSON object per frame run.
  std::vector<json> run(const std::string& input, int frames, const std::string& extra = "") {
    return simtest::RunSim(game_, "--frames " + std::to_string(frames) + " " + extra, input);
  }

  // The first frame (1-based) at or after `from` for which the test holds; 0 when none.
  template <class F>
  static int FirstFrame(const std::vector<json>& frames, F&& test, int from = 1) {
    for (size_t i = size_t(from - 1); i < frames.size(); ++i)
      if (test(frames[i])) return int(i + 1);
    return 0;
  }

  static long Ranking(const std::string& ini, const std::string& key) {
    const auto at = ini.find(key + "=");
    return at == std::string::npos ? -1 : std::stol(ini.substr(at + key.size() + 1));
  }

  testsupport::ScratchFolder folder_{"flow"};
  fs::path game_ = folder_.Path();
};

TEST_F(Flow, OpeningTitleFourStagesAndOut) {
  settings("[Screen]\nFullScreen=0\n[Sound]\nWhetherMusic=1\nMusicVolume=60\n");
  // Shot held from the first frame skips the opening, confirms the menus and Normal in the
  // difficulty row, pages the novel scene and confirms every tally; released in the frame after
  // the last one. Then back key twice.
  const auto frames = run("1-1409 shot\n1445 pause\n1485 pause\n", 1600);
  auto at = [&](int frame) { return frames[size_t(frame - 1)]; };
  ASSERT_EQ(frames.size(), 1485u) << "the second back key on the quit item closes the program";

  EXPECT_EQ(at(1)["app_mode"], 3) << "the held shot ends the opening on its first frame";
  EXPECT_EQ(at(1)["title"]["cooldown"], 30);
  const int started = FirstFrame(frames, [](const json& f) { return f["app_mode"] == 0; });
  ASSERT_GT(started, 31);
  EXPECT_EQ(at(started)["game_type"], 1);
  EXPECT_EQ(at(started - 15)["title"]["screen"], 9) << "the difficulty row, 15 frames";
  EXPECT_EQ(at(started)["difficulty"], 1) << "Normal, as preselected";

  // The novel scene: three pages 21 frames apart while the button is held, then back to play.
  std::vector<int> pages;
  for (int i = started; i <= int(frames.size()); ++i)
    if (at(i)["mode"] == 2 && at(i)["dialogue"]["index"] != at(i - 1)["dialogue"]["index"])
      pages.push_back(i);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1] - pages[0], 21);
  EXPECT_EQ(pages[2] - pages[1], 21);
  EXPECT_EQ(at(pages[0] - 1)["time"], 10) << "NOVELMODE at TIME 10";
  const int resumed = FirstFrame(
      frames, [](const json& f) { return f["mode"] == 0; }, pages[2]);
  EXPECT_EQ(resumed - pages[2], 21) << "GAMEMODE after the last page";
  EXPECT_EQ(at(resumed)["dialogue"]["window_frames"], -1);
  EXPECT_EQ(at(resumed + 1)["time"], 11) << "TIME stood still during the scene";
  EXPECT_EQ(at(pages[0] + 20)["banners"]["music"], 21) << "the second SETMUSIC field starts a banner";

  // Four tallies, each followed by the next stage, the last by the title.
  int from = started;
  for (int type = 1; type <= 4; ++type) {
    const int clear = FirstFrame(
        frames, [](const json& f) { return f["clear"]["active"] == true; }, from);
    ASSERT_GT(clear, 0) << type;
    EXPECT_EQ(at(clear)["game_type"], type);
    from = FirstFrame(
        frames, [](const json& f) { return f["clear"]["active"] == false; }, clear);
    ASSERT_GT(from, 0) << type;
    if (type < 4) {
      EXPECT_EQ(at(from)["game_type"], type + 1);
    }
  }
  EXPECT_EQ(at(from)["app_mode"], 3) << "after stage 4 the title";
  EXPECT_EQ(from, 1409);
  // The stage clear gives the title no cooldown, but the shot still held from the tally does not
  // act on it: the title waits for it to be let go.
  EXPECT_EQ(at(from)["title"]["screen"], 0);
  EXPECT_EQ(at(1445)["title"]["screen"], 0);
  EXPECT_EQ(at(1445)["title"]["cursor"], 3) << "the back key goes to the quit item";
  EXPECT_EQ(at(1445)["input_cooldown"], 30);

  const std::string ini = ReadAll(game_ / "data" / "information.ini");
  for (const char* key : {"Score1_1_1", "Score1_2_1", "Score1_3_1", "Score1_4_1"})
    EXPECT_GT(Ranking(ini, key), 1000000) << key << "\n" << ini;
  EXPECT_NE(ini.find("WhetherExtraOpen=1"), std::string::npos);

  // The next run reads the rankings and writes them back.
  const long first = Ranking(ini, "Score1_1_1");
  const auto again = run("", 3);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(Ranking(ReadAll(game_ / "data" / "information.ini"), "Score1_1_1"), first);
}

TEST_F(Flow, TheQuitKeyOnTheTitleFirstGoesToTheQuitItem) {
  const auto frames = run("1 shot\n40 quit\n60 quit\n75 quit\n", 200);
  ASSERT_EQ(frames.size(), 75u) << "closed by the third press";
  EXPECT_EQ(frames[38]["title"]["cursor"], 0);
  EXPECT_EQ(frames[39]["title"]["cursor"], 3);
  EXPECT_EQ(frames[39]["input_cooldown"], 30);
  EXPECT_EQ(frames[59]["app_mode"], 3) << "within the cooldown nothing happens";
}

TEST_F(Flow, TheBackKeyLeavesTheMusicRoomForTheQuitItem) {
  // Other (2) → music room (1), then the back key.
  const auto frames = run("1 shot\n31 down\n46 down\n61 shot\n76 down\n91 shot\n110 pause\n", 120);
  ASSERT_EQ(frames.size(), 120u);
  EXPECT_EQ(frames[90]["title"]["screen"], 8);
  EXPECT_EQ(frames[109]["title"]["screen"], 0);
  EXPECT_EQ(frames[109]["title"]["cursor"], 3);
}

// In the options screen and its key settings the back key goes back one level, as bomb does:
// from the key settings to the list, from the list to the sub-menu on its options item, never to
// the main menu's quit item. A back key held on goes back no further within its cooldown.
TEST_F(Flow, TheBackKeyInTheOptionsGoesBackOneLevel) {
  // The sub-menu (2), its options item (2); back; the options again, down to the key settings
  // (7), back twice.
  const auto frames =
      run("30 down\n50 down\n70 shot\n90 down\n110 down\n130 shot\n160-175 pause\n200 shot\n220 down\n"
          "240 down\n260 down\n280 down\n300 down\n320 down\n340 down\n356 shot\n370 pause\n410 pause\n",
          450, "--start title");
  ASSERT_EQ(frames.size(), 450u);
  auto at = [&frames](int frame) {
    const nlohmann::json& t = frames[size_t(frame - 1)]["title"];
    return std::make_pair(t["screen"].get<int>(), t["cursor"].get<int>());
  };
  EXPECT_EQ(at(159), std::make_pair(12, 0)) << "the options list";
  EXPECT_EQ(at(160), std::make_pair(6, 2)) << "back on the sub-menu's options item";
  EXPECT_EQ(at(190), std::make_pair(6, 2)) << "the held key goes no further";
  EXPECT_EQ(at(369).first, 12) << "the key settings";
  EXPECT_EQ(at(370).first, 12) << "back on the options list";
  EXPECT_EQ(at(409).first, 12);
  EXPECT_EQ(at(410), std::make_pair(6, 2));
  EXPECT_EQ(frames.back()["app_mode"], 3) << "still on the title";
}

TEST_F(Flow, ExtraStageAdventureEndsTheGameWithItsOwnMusic) {
  settings("[Sound]\nWhetherMusic=0\nMusicVolume=100\n");
  const fs::path wav = game_ / "out.wav";
  // Extra (1) → confirm → Easy; Ctrl pages the adventure scene every four frames.
  const auto frames = run("1 shot\n31 down\n46 shot\n61 shot\n76 left\n91 shot\n92-150 ctrl\n", 270,
                          "--audio-out " + wav.string());
  auto at = [&](int frame) { return frames[size_t(frame - 1)]; };
  ASSERT_EQ(frames.size(), 270u);
  EXPECT_EQ(at(76)["title"]["screen"], 9);
  EXPECT_EQ(at(91)["game_type"], 5);
  EXPECT_EQ(at(91)["difficulty"], 0) << "Easy, left of Normal";
  const int scene = FirstFrame(frames, [](const json& f) { return f["mode"] == 3; });
  ASSERT_GT(scene, 91);
  EXPECT_EQ(at(scene + 1)["dialogue"]["adv_line_count"], 1) << "two lines of the first page";
  const int back = FirstFrame(
      frames, [](const json& f) { return f["app_mode"] == 3; }, scene);
  ASSERT_GT(back, 0);
  EXPECT_EQ(back - scene, 13) << "pages at +1, +5, +9, GAMETERMINATE at +13";
  EXPECT_EQ(at(back)["title"]["screen"], 0);
  EXPECT_EQ(at(back)["counts"]["bullets"], 0);

  // 0.wav plays on channel 0 although music is switched off, and goes on at the title.
  const std::string bytes = ReadAll(wav);
  ASSERT_GT(bytes.size(), 44u);
  std::vector<int16_t> s((bytes.size() - 44) / 2);
  std::memcpy(s.data(), bytes.data() + 44, s.size() * 2);
  auto loud = [&](int fromFrame, int toFrame) {
    int n = 0;
    for (size_t i = size_t(fromFrame) * 1470; i < size_t(toFrame) * 1470 && i < s.size(); ++i)
      n += std::abs(s[i]) > 800;
    return n;
  };
  EXPECT_GT(loud(back + 20, 270), 10000) << "the adventure music plays on";
}

TEST_F(Flow, SpecialScriptShowsItsSidewaysSceneUntilTheBackKey) {
  const auto frames = run("1 shot\n31 down\n46 down\n61 shot\n76 shot\n91 shot\n130 pause\n", 140);
  auto at = [&](int frame) { return frames[size_t(frame - 1)]; };
  ASSERT_EQ(frames.size(), 140u);
  EXPECT_EQ(at(91)["game_type"], 10);
  EXPECT_EQ(at(91)["app_mode"], 0);
  const int scene = FirstFrame(frames, [](const json& f) { return f["mode"] == 2; });
  ASSERT_GT(scene, 91);
  EXPECT_EQ(at(scene + 10)["dialogue"]["window_frames"], 11) << "the sideways page counts its window";
  EXPECT_EQ(at(129)["dialogue"]["index"], 4) << "one page shown, waiting";
  EXPECT_EQ(at(130)["app_mode"], 3) << "the back key in a scene leaves for the title";
  EXPECT_EQ(at(140)["app_mode"], 3);
}

}  // namespace
