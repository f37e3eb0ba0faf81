// The game's own stages, played whole through orbweave_sim: with shot held and the ship made
// invulnerable, each stage at each difficulty reaches its stage-clear tally inside its planned
// length, declares every spell card its scripts name and reports no script error; the special
// script pages through its adventure to the title, all with fast-forward held in turns. The
// fairness check lets the dodging bot play each stage for real, at Easy and at Normal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "SimSupport.h"

namespace fs = std::filesystem;

namespace {

using simtest::ReadAll;

// A stage's planned length: the frame of its stage-clear tally when played with shot held by an
// invulnerable ship standing at its start, with the fixed seed below. minCards: the boss's cards
// at every difficulty; hardOnly: cards its boss adds at Hard and Lunatic.
struct PlannedStage {
  int number;
  int minFrames, maxFrames;
  int minCards, hardOnly;
};
constexpr PlannedStage kStages[] = {
    {1, 19000, 28000, 3, 1}, {2, 22000, 32000, 3, 1}, {3, 22500, 32000, 3, 1},
    {4, 26500, 39000, 4, 1}, {5, 40000, 51000, 8, 0},
};
constexpr unsigned kSeed = 7;

// A stage at a difficulty (0 Easy … 3 Lunatic).
struct RankedStage {
  PlannedStage plan;
  int difficulty;
};
// Test names and failures show the stage and difficulty, not the bytes of the plan.
void PrintTo(const RankedStage& s, std::ostream* out) {
  *out << "stage " << s.plan.number << " at difficulty " << s.difficulty;
}
std::vector<RankedStage> AtDifficulties(std::initializer_list<int> difficulties) {
  std::vector<RankedStage> out;
  for (const PlannedStage& plan : kStages)
    for (int d : difficulties) out.push_back({plan, d});
  return out;
}
std::string RankedName(const ::testing::TestParamInfo<RankedStage>& info) {
  static const char* const names[] = {"Easy", "Normal", "Hard", "Lunatic"};
  return "Stage" + std::to_string(info.param.plan.number) + names[info.param.difficulty];
}

// Spell cards named in a stage's sources: its stage file and the units of the same number.
int NamedCards(int stage) {
  int count = 0;
  const std::regex mine("Stage" + std::to_string(stage) + "(Talk)?\\.txt");
  for (const auto& entry : fs::directory_iterator(fs::path(OW_TESTS_ROOT).parent_path() / "content")) {
    if (!std::regex_match(entry.path().filename().string(), mine)) continue;
    const std::string text = ReadAll(entry.path());
    for (std::size_t at = text.find("SETSPELLNAME("); at != std::string::npos;
         at = text.find("SETSPELLNAME(", at + 1))
      ++count;
  }
  return count;
}

class GameStage : public ::testing::Test {
 protected:
  void SetUp() override {
    simtest::MakeGameFolder(game_);
    fs::remove(game_ / "data" / "Script");
    fs::create_directory_symlink(fs::path(OW_GAME_DIR) / "data" / "Script", game_ / "data" / "Script");
    std::ofstream(game_ / "data" / "information.ini") << "[Screen]\nFullScreen=0\n[Sound]\nWhetherMusic=1\n";
  }

  // Runs the sim and returns its dump, one JSON object per frame.
  std::vector<nlohmann::json> run(int stage, const std::string& switches, unsigned seed, int frames,
                                  const std::string& input) {
    return simtest::RunSim(game_,
                           "--start stage:" + std::to_string(stage) + " --seed " + std::to_string(seed) +
                               " --frames " + std::to_string(frames) + " " + switches,
                           input, "dump.jsonl", /*drawing=*/false);
  }

  [[nodiscard]] std::string scriptErrors() const {
    return fs::exists(game_ / "script_errors.log") ? ReadAll(game_ / "script_errors.log") : std::string();
  }

  // Lines of the last run that name a file of the data folder: a missing or unreadable file.
  // The game asks only for files its data has, so there are none, and no free number is named.
  [[nodiscard]] std::string dataFileLines() const {
    std::string lines;
    std::istringstream text(ReadAll(game_ / "stderr.txt"));
    for (std::string line; std::getline(text, line);)
      if (line.find("data/") != std::string::npos) lines += line + "\n";
    return lines;
  }

  testsupport::ScratchFolder folder_{"gamestage"};
  fs::path game_ = folder_.Path();
};

// Fast-forward in turns, F3, F4 and F5 for 500 frames each, through the whole run, with the
// given keys held: dialogue pages turn and the bosses name their cards while the quads of the
// unrendered frames wait for the next render, which reads every picture they point at (a text
// picture freed under them fails the run under the sanitizer build). Fast-forward changes what is
// rendered, never what is played.
std::string FastForwardInput(int frames, const std::string& held) {
  std::string input = "1-" + std::to_string(frames) + " " + held + "\n";
  const char* keys[] = {"f3", "f4", "f5"};
  for (int from = 1, turn = 0; from <= frames; from += 500, ++turn)
    input += std::to_string(from) + "-" + std::to_string(from + 499) + " " + keys[turn % 3] + "\n";
  return input;
}

// Frames in which a dialogue page was taken.
int PagesTaken(const std::vector<nlohmann::json>& frames) {
  int pages = 0, lastIndex = 0;
  for (const auto& f : frames) {
    const int index = f["dialogue"]["index"].get<int>();
    pages += index != lastIndex && index != 0;
    lastIndex = index;
  }
  return pages;
}

class StagePlaythrough : public GameStage, public ::testing::WithParamInterface<RankedStage> {};

TEST_P(StagePlaythrough, ReachesItsTallyWithEveryCardDeclared) {
  const PlannedStage plan = GetParam().plan;
  const int difficulty = GetParam().difficulty;
  const auto frames =
      run(plan.number, "--invulnerable --stop-at-end --difficulty " + std::to_string(difficulty), kSeed,
          plan.maxFrames, FastForwardInput(plan.maxFrames, "shot"));
  ASSERT_FALSE(frames.empty());
  EXPECT_GE(PagesTaken(frames), 2) << "the shot button turns the dialogue's pages";
  const nlohmann::json& last = frames.back();
  EXPECT_EQ(last["difficulty"], difficulty);
  EXPECT_EQ(scriptErrors(), "");
  EXPECT_EQ(dataFileLines(), "");
  ASSERT_TRUE(last["clear"]["active"].get<bool>()) << "no tally within " << plan.maxFrames << " frames";
  EXPECT_FALSE(last["game_over"].get<bool>());
  const int length = last["frame"].get<int>();
  // Easy's cards run five seconds shorter and fall sooner: up to 20 seconds less in all.
  const int shortest = plan.minFrames - (difficulty == 0 ? 20 * 60 : 0);
  EXPECT_GE(length, shortest) << "stage " << plan.number << " is shorter than planned";
  EXPECT_LE(length, plan.maxFrames);

  // A card's introduction timer reads 1 in the frame it was declared.
  std::vector<int> cardTimes;  // TIME of each declaration
  for (const auto& f : frames)
    if (f["spell"]["intro_timer"] == 1) cardTimes.push_back(f["time"].get<int>());
  const int declared = int(cardTimes.size());
  const int named = NamedCards(plan.number);
  EXPECT_GE(named, plan.minCards);
  EXPECT_EQ(declared, named - (difficulty < 2 ? plan.hardOnly : 0)) << "stage " << plan.number;
  // The boss's cards come last; two and a half minutes of waves (and the mid-boss) come first.
  if (declared >= plan.minCards) {
    EXPECT_GE(cardTimes[size_t(declared - plan.minCards)], 150 * 60);
  }
  std::printf("stage %d at difficulty %d: tally at frame %d (%.1f s), %d cards\n", plan.number, difficulty,
              length, length / 60.0, declared);
}

// The plain build plays every difficulty; the sanitizer build Normal and the densest, Lunatic.
INSTANTIATE_TEST_SUITE_P(Stages, StagePlaythrough,
                         ::testing::ValuesIn(OW_SANITIZED ? AtDifficulties({1, 3})
                                                          : AtDifficulties({0, 1, 2, 3})),
                         RankedName);

// The dodging bot plays each stage at Easy and at Normal with three ships over up to 20 seeds
// (ORBWEAVE_BOT_SEEDS sets how many; the default stops at the first clear). Only "never cleared"
// fails: the figures are for people to read (bench/difficulty_curve.py prints them for every
// difficulty).
class StageFairness : public GameStage, public ::testing::WithParamInterface<RankedStage> {};

TEST_P(StageFairness, TheBotClearsTheStageInSomeSeed) {
  const PlannedStage plan = GetParam().plan;
  const std::string difficulty = " --difficulty " + std::to_string(GetParam().difficulty);
  const char* wanted = std::getenv("ORBWEAVE_BOT_SEEDS");
  const int seeds = wanted ? std::clamp(std::atoi(wanted), 1, 20) : 20;
  int played = 0, cleared = 0;
  for (unsigned seed = 1; seed <= unsigned(seeds); ++seed) {
    const auto frames = run(plan.number, "--bot --stop-at-end" + difficulty, seed, plan.maxFrames + 3000, "");
    ASSERT_FALSE(frames.empty());
    ++played;
    const bool clear = frames.back()["clear"]["active"].get<bool>();
    cleared += clear ? 1 : 0;
    std::printf("stage %d seed %u: %s at frame %d (TIME %d)\n", plan.number, seed, clear ? "cleared" : "lost",
                frames.back()["frame"].get<int>(), frames.back()["time"].get<int>());
    if (clear && !wanted) break;
  }
  std::printf("stage %d: the bot cleared %d of %d seeds\n", plan.number, cleared, played);
  EXPECT_GE(cleared, 1) << "stage " << plan.number << " was never cleared by the bot";
}

INSTANTIATE_TEST_SUITE_P(Stages, StageFairness,
                         ::testing::ValuesIn(OW_SANITIZED ? AtDifficulties({1}) : AtDifficulties({0, 1})),
                         RankedName);

TEST_F(GameStage, TheSpecialScriptPagesThroughItsStoryWithFastForwardHeld) {
  const auto frames = run(10, "--stop-at-end", kSeed, 1500, FastForwardInput(1500, "ctrl"));
  ASSERT_FALSE(frames.empty());
  EXPECT_GE(PagesTaken(frames), 15);
  EXPECT_EQ(frames.back()["app_mode"], 3) << "GAMETERMINATE returns to the title";
  EXPECT_EQ(scriptErrors(), "");
}

TEST_F(GameStage, TheSpecialScriptPagesThroughItsStoryToTheTitle) {
  // Ctrl turns a page every 4 frames.
  const auto frames = run(10, "", kSeed, 600, "1-600 ctrl\n");
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(scriptErrors(), "");
  EXPECT_EQ(dataFileLines(), "");
  int pages = 0, lastIndex = 0;
  bool adventure = false;
  for (const auto& f : frames) {
    if (f["app_mode"] != 0) break;
    adventure = adventure || f["mode"] == 3;
    const int index = f["dialogue"]["index"].get<int>();
    if (index != lastIndex) ++pages;
    lastIndex = index;
  }
  EXPECT_TRUE(adventure);
  EXPECT_GE(pages, 15);
  EXPECT_EQ(frames.back()["app_mode"], 3) << "GAMETERMINATE returns to the title";
}

}  // namespace
