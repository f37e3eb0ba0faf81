// The practice tools through orbweave_sim on the game's own stages: a retry from the pause menu
// plays exactly as a fresh start of the same practice, and every section of every stage starts
// at its own TIME.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "SimSupport.h"

namespace fs = std::filesystem;

namespace {

using simtest::ReadAll;

class PracticeToolsSim : public ::testing::Test {
 protected:
  void SetUp() override { simtest::MakeGameFolderWithItsStages(game_); }

  // The status argument is the exit status handed on to RunSim, 0 unless a test says otherwise.
  // Runs in one test share the dump name, so compare the returned vectors, not the file.
  std::vector<nlohmann::json> run(const std::string& switches, const std::string& input = "",
                                  int status = 0) {
    return simtest::RunSim(game_, "--seed 5 " + switches, input, "dump.jsonl", /*drawing=*/false, status);
  }

  testsupport::ScratchFolder folder_{"practicetools"};
  fs::path game_ = folder_.Path();
};

// The TIMEs the stage file's MAIN tests with "TIME =" or "TIME >=".
std::vector<int> TimeMarks(int stage) {
  const std::string text =
      ReadAll(fs::path(OW_TESTS_ROOT).parent_path() / "content" / ("Stage" + std::to_string(stage) + ".txt"));
  // Matches both "IF TIME = 1200 THEN" and "IF TIME >= 1200 THEN", giving 1200. A plain ">" or a
  // compound condition does not match. Static, so the pattern is compiled once.
  static const std::regex mark(R"(IF\s+TIME\s*>?=\s*(\d+)\s+THEN)", std::regex::icase);
  std::vector<int> marks;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it)
    marks.push_back(std::stoi((*it)[1].str()));
  return marks;
}

// The TIME of the stage's last CREATEBOSS on a line of its own: the stage's boss.
int BossTime(int stage) {
  const std::string text =
      ReadAll(fs::path(OW_TESTS_ROOT).parent_path() / "content" / ("Stage" + std::to_string(stage) + ".txt"));
  // \s+ also spans line breaks, so CREATEBOSS may stand on the line below THEN.
  static const std::regex boss(R"(IF\s+TIME\s*=\s*(\d+)\s+THEN\s+CREATEBOSS)", std::regex::icase);
  // Stays -1 if nothing matches, which no section's TIME can equal. Each match overwrites the one
  // before, so the last in the file wins.
  int time = -1;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), boss); it != std::sregex_iterator(); ++it)
    time = std::stoi((*it)[1].str());
  return time;
}

TEST_F(PracticeToolsSim, ARetryFromThePauseMenuPlaysAsAFreshStartOfThePractice) {
  const std::string ship = "--start practice:2 --lives 5 --bombs 1 --power 2.0 --difficulty 2 --dump-hash";
  // Played for a while, paused, the cursor moved to やり直す and taken at frame 200.
  const auto retried = run(ship + " --frames 400", "1-150 shot\n151 pause\n170 down\n200-400 shot\n");
  // 201 frames because the retry is taken on frame 200 and the first run ends at 400: frames 200
  // to 400 line up with 1 to 201. Shot is held throughout both stretches, so the input is the same
  // too.
  const auto fresh = run(ship + " --frames 201", "1-201 shot\n");
  ASSERT_EQ(retried.size(), 400u);
  ASSERT_EQ(fresh.size(), 201u);
  EXPECT_EQ(retried[150]["mode"], 1) << "paused";
  // Index 198 is frame 199, the last one before the retry. If it already equalled the fresh start,
  // the comparison below would prove little.
  EXPECT_NE(retried[198]["hash"], fresh[0]["hash"]) << "the attempt had moved on before the retry";
  for (size_t k = 0; k < fresh.size(); ++k) {
    // Dump index is frame minus one: k = 0 compares frame 200 with fresh frame 1, and k = 200
    // compares frame 400 with 201.
    const nlohmann::json& again = retried[199 + k];
    ASSERT_EQ(again["hash"], fresh[k]["hash"]) << "frame " << k + 1 << " after the retry";
    ASSERT_EQ(again["time"], fresh[k]["time"]);
  }
  EXPECT_EQ(retried[199]["player"]["lives"], 5);
  EXPECT_EQ(retried[199]["player"]["bombs"], 1);
  EXPECT_EQ(retried[199]["difficulty"], 2);
  EXPECT_EQ(retried[199]["app_mode"], 0) << "playing again at once";
}

TEST_F(PracticeToolsSim, ThePauseKeysWorkAsBeforeBesideTheMenu) {
  // The cursor left on 再開: shot resumes; the pause key again after the cooldown leaves.
  const auto frames =
      run("--start practice:1 --frames 260", "100 pause\n120 down\n121 up\n140 shot\n200 pause\n240 pause\n");
  ASSERT_GE(frames.size(), 241u);
  EXPECT_EQ(frames[120]["mode"], 1);
  EXPECT_EQ(frames[139]["mode"], 0) << "shot on 再開 resumed";
  EXPECT_LT(frames[139]["time"].get<int>(), 150) << "not retried";
  EXPECT_EQ(frames[199]["mode"], 1);
  EXPECT_EQ(frames[239]["app_mode"], 3) << "the pause key again left for the title";
}

TEST_F(PracticeToolsSim, HalfSpeedPlaysTheSameFramesAsFullSpeed) {
  const std::string run100 = "--start practice:1 --bot --frames 900 --dump-hash";
  const auto full = run(run100);
  const auto half = run(run100 + " --trainer speed=50");
  ASSERT_EQ(full.size(), 900u);
  ASSERT_EQ(half.size(), full.size());
  // The hashes must agree frame by frame, so the speed may change the pace of play but not the
  // number of frames or what the bot does in them.
  for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(half[i]["hash"], full[i]["hash"]) << "frame " << i + 1;
  // Shows the switch took effect; otherwise two full-speed runs would also agree.
  EXPECT_EQ(half.back()["trainer"]["flags"], "speed=50");
}

TEST_F(PracticeToolsSim, InvinciblePracticeReportsTheHitsTheNormalRunTakes) {
  // The bot alone on stage 4 at Lunatic is hit within its first minute.
  const std::string play = "--start practice:4 --difficulty 3 --bot --frames 3600 --stop-at-end";
  // hitlog is on in both runs, so the hits of the normal one are listed for comparison as well.
  const auto normal = run(play + " --trainer hitlog");
  const auto invincible = run(play + " --trainer invincible,hitlog");
  ASSERT_FALSE(normal.empty());
  ASSERT_FALSE(invincible.empty());
  const nlohmann::json& takenHits = normal.back()["trainer"]["hits"];
  const nlohmann::json& countedHits = invincible.back()["trainer"]["hits"];
  ASSERT_FALSE(takenHits.empty()) << "the normal run was hit";
  ASSERT_FALSE(countedHits.empty());
  // Up to the first hit both runs are the same game: the same frame, TIME and cause.
  EXPECT_EQ(countedHits[0], takenHits[0]);
  const int firstFrame = takenHits[0]["frame"];
  // Frames count from 1, so minus 2 gives the frame before the hit: a hit on frame 500 reads index
  // 498, which is frame 499.
  EXPECT_EQ(normal[size_t(firstFrame) - 2]["player"], invincible[size_t(firstFrame) - 2]["player"]);
  // The normal run's shield or ship went with the hit; the invincible one lost nothing.
  EXPECT_EQ(invincible.back()["player"]["lives"], invincible.front()["player"]["lives"]);
  EXPECT_EQ(invincible.back()["player"]["shield"], invincible.front()["player"]["shield"]);
  // Weighting a life as 10 keeps the sum falling even if a lost ship comes back with a fuller
  // shield: 3 lives and shield 0 make 30, 2 lives and shield 3 make 23.
  EXPECT_LT(normal.back()["player"]["shield"].get<int>() + 10 * normal.back()["player"]["lives"].get<int>(),
            normal.front()["player"]["shield"].get<int>() + 10 * normal.front()["player"]["lives"].get<int>())
      << "the normal run paid for its hits";
  EXPECT_GE(countedHits.size(), takenHits.size()) << "no hit is lost to invincibility";
  for (const auto& hit : countedHits) EXPECT_NE(hit["cause"], "");
}

TEST_F(PracticeToolsSim, TheOptionsOverThePauseComeBackToIt) {
  // Two downs reach the options entry and shot opens it at 170. Bomb cancels at 230, two ups
  // return to the first entry, and shot resumes at 290.
  const auto frames = run("--start practice:1 --frames 320",
                          "100 pause\n120 down\n140 down\n170 shot\n230 bomb\n260 up\n275 up\n290 shot\n");
  ASSERT_EQ(frames.size(), 320u);
  EXPECT_EQ(frames[200]["app_mode"], 3);
  // app_mode 3 is also what the title reports, so the screen number is needed to tell the options
  // apart.
  EXPECT_EQ(frames[200]["title"]["screen"], 12) << "the options screen";
  EXPECT_EQ(frames[200]["mode"], 1) << "the game waits paused under it";
  EXPECT_EQ(frames[240]["app_mode"], 0) << "cancel came back to the pause";
  EXPECT_EQ(frames[240]["mode"], 1);
  // Frames 151 and 241 lie on either side of the visit to the options; equal TIMEs show the stage
  // clock stood still throughout.
  EXPECT_EQ(frames[240]["time"], frames[150]["time"]);
  EXPECT_EQ(frames[300]["mode"], 0) << "再開 resumed";
  EXPECT_GT(frames[319]["time"].get<int>(), frames[150]["time"].get<int>());
}

// Takes the stage number as its parameter, so a stage that fails is reported as a test of its own.
class SectionSim : public PracticeToolsSim, public ::testing::WithParamInterface<int> {};

TEST_P(SectionSim, EverySectionStartsAtItsOwnTime) {
  const int stage = GetParam();
  const std::vector<int> marks = TimeMarks(stage);
  ASSERT_FALSE(marks.empty());
  std::vector<int> times;
  // There is no section count to read: n rises until the sim refuses a section with exit status 1,
  // which ends the loop.
  for (int n = 1;; ++n) {
    const std::string start = "--start section:" + std::to_string(stage) + ":" + std::to_string(n);
    const fs::path dump = game_ / "dump.jsonl";
    // Removes the previous section's dump, so a run that writes nothing cannot pass on old frames.
    fs::remove(dump);
    const int ran =
        std::system(simtest::SimCommand(game_,
                                        "--seed 5 " + start + " --frames 1 --dump " + dump.string() + " 2>" +
                                            (game_ / "stderr.txt").string(),
                                        false)
                        .c_str());
    // The exit status means something only if the process ended normally; a death by signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(ran));
    if (WEXITSTATUS(ran) == 1) {
      EXPECT_NE(ReadAll(game_ / "stderr.txt").find("has no section"), std::string::npos);
      break;
    }
    ASSERT_EQ(WEXITSTATUS(ran), 0) << start;
    std::smatch said;
    const std::string err = ReadAll(game_ / "stderr.txt");
    ASSERT_TRUE(std::regex_search(err, said, std::regex(R"(starts at TIME (\d+))"))) << err;
    const int time = std::stoi(said[1].str());
    const nlohmann::json first = nlohmann::json::parse(ReadAll(dump).substr(0, ReadAll(dump).find('\n')));
    EXPECT_EQ(first["time"], time) << start << ": its first frame walks MAIN at its TIME";
    EXPECT_EQ(first["practice"]["kind"], 1);
    EXPECT_EQ(first["score"], 0) << "nothing of the seek is kept";
    // Checked one way only: a section must start at a mark, but a mark need not start a section.
    EXPECT_NE(std::find(marks.begin(), marks.end(), time), marks.end()) << time << " is one of MAIN's marks";
    if (!times.empty()) {
      // Strictly greater, so two sections at the same TIME fail too.
      EXPECT_GT(time, times.back()) << "in the order of the stage";
    }
    times.push_back(time);
  }
  // Also catches a stage whose first section is refused, since the loop would then end with times
  // empty.
  ASSERT_GE(times.size(), 3u) << "waves and a boss";
  EXPECT_EQ(times.back(), BossTime(stage)) << "the last section is the boss";
}

INSTANTIATE_TEST_SUITE_P(Stages, SectionSim, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
