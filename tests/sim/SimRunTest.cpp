// End-to-end runs of orbweave_sim on the built game folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SimSupport.h"

namespace fs = std::filesystem;

namespace {

using simtest::ReadAll;

// Runs on the built game folder itself, not on a private copy. The sim's standard error is thrown
// away, and the result is the raw std::system status, so the tests compare it only with 0.
int runSim(const std::string& args) {
  return simtest::RunSimStatus(OW_GAME_DIR, args + " 2>/dev/null");
}

class SimRun : public ::testing::Test {
 protected:
  // Declared before dir_, which takes its path from it: members are initialised in the order they
  // are declared.
  testsupport::ScratchFolder folder_{"sim"};
  fs::path dir_ = folder_.Path();
};

TEST_F(SimRun, SameInputGivesIdenticalDumpsAndScreenshots) {
  const fs::path input = dir_ / "input.txt";
  std::ofstream(input) << "10-20 shot\n30 f3\n";
  // The two runs differ only in the folder they write to; seed, input and switches are the same,
  // so any difference in the results comes from the sim.
  for (const char* run : {"a", "b"}) {
    const fs::path out = dir_ / run;
    fs::create_directories(out);
    ASSERT_EQ(runSim("--seed 7 --frames 90 --start stage:1 --layer 1:2:4 --input " + input.string() +
                     " --dump " + (out / "dump.jsonl").string() + " --screenshot 45:" +
                     (out / "45.png").string() + " --screenshot 90:" + (out / "90.png").string()),
              0);
  }
  const std::string dumpA = ReadAll(dir_ / "a" / "dump.jsonl");
  // One line per frame. The count also keeps the comparison below from passing on two empty dumps.
  EXPECT_EQ(std::count(dumpA.begin(), dumpA.end(), '\n'), 90);
  EXPECT_EQ(dumpA, ReadAll(dir_ / "b" / "dump.jsonl"));
  EXPECT_EQ(ReadAll(dir_ / "a" / "45.png"), ReadAll(dir_ / "b" / "45.png"));
  EXPECT_EQ(ReadAll(dir_ / "a" / "90.png"), ReadAll(dir_ / "b" / "90.png"));
  // ReadAll gives an empty string for a missing file, so the equalities above would hold if no
  // picture had been written; this inequality would then fail.
  EXPECT_NE(ReadAll(dir_ / "a" / "45.png"), ReadAll(dir_ / "a" / "90.png")) << "the background moves";
}

TEST_F(SimRun, DumpFollowsTheFrames) {
  const fs::path dump = dir_ / "dump.jsonl";
  ASSERT_EQ(runSim("--frames 3 --dump " + dump.string()), 0);
  std::istringstream lines(ReadAll(dump));
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    ++n;
    EXPECT_NE(line.find("\"frame\":" + std::to_string(n)), std::string::npos) << line;
    EXPECT_NE(line.find("\"app_mode\":2"), std::string::npos) << "the opening follows start-up: " << line;
  }
  EXPECT_EQ(n, 3);
}

TEST_F(SimRun, QuitKeyEndsTheRunEarly) {
  const fs::path input = dir_ / "input.txt";
  std::ofstream(input) << "5 quit\n";
  const fs::path dump = dir_ / "dump.jsonl";
  ASSERT_EQ(runSim("--frames 50 --input " + input.string() + " --dump " + dump.string()), 0);
  const std::string text = ReadAll(dump);
  // The frame that reads the key is still dumped, which makes 5 lines of the 50 frames asked for.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << "F1 on the opening closes the program";
}

TEST_F(SimRun, FrameZeroIsTheLoadingPicture) {
  const fs::path loading = dir_ / "0.png", first = dir_ / "1.png";
  ASSERT_EQ(runSim("--frames 1 --screenshot 0:" + loading.string() + " --screenshot 1:" + first.string()), 0);
  const std::string a = ReadAll(loading), b = ReadAll(first);
  ASSERT_FALSE(a.empty());
  // File size stands in for detail: PNG packs a plain black picture into far fewer bytes than a
  // detailed one.
  EXPECT_GT(a.size(), b.size() * 4) << "the loading picture is detailed, the bare opening frame is black";
}

TEST_F(SimRun, BadArgumentsFail) {
  EXPECT_NE(runSim("--start nowhere --frames 1"), 0);
  EXPECT_NE(runSim("--screenshot nonsense"), 0);
}

// A start the sim cannot reach (a card or a stage that does not exist, a stage file it refuses)
// says why and exits 1, and the run ends cleanly: nothing draws after the GL context has gone.
TEST_F(SimRun, AStartThatCannotBeReachedExitsOneWithoutAnAbort) {
  const fs::path game = dir_ / "game";
  simtest::MakeGameFolder(game);
  fs::copy(fs::path(OW_GAME_DIR) / "data" / "Script", game / "data" / "Script", fs::copy_options::recursive);
  std::ofstream(dir_ / "empty.txt");
  // The length 7 is given because the text holds a NUL: built from the bare literal, the string
  // would end after TYPE.
  std::ofstream(dir_ / "binary.txt", std::ios::binary) << std::string("TYPE\0\x01\x02", 7);
  fs::create_directory(dir_ / "folder.txt");
  // Opening a pipe that has no writer blocks the reader, so a sim that opened this one like a
  // plain file would hang here.
  ASSERT_EQ(mkfifo((dir_ / "fifo.txt").c_str(), 0600), 0);
  struct Case {
    // The text in says has to occur somewhere in the standard error, so the folder printed before
    // a file name does not matter.
    std::string switches, says;
  };
  const Case cases[] = {
      {"--start card:1:99", "stage 1 has no spell card 99"},
      {"--start stage:77", "Stage77.txt: error: the stage script is missing"},
      {"--start practice:77", "Stage77.txt: error: the stage script is missing"},
      {"--stage " + (dir_ / "empty.txt").string(), "empty.txt: error: "},
      {"--stage " + (dir_ / "binary.txt").string(), "binary.txt: error: the file is not text"},
      {"--stage " + (dir_ / "folder.txt").string(), "folder.txt: error: the stage script is missing"},
      {"--stage " + (dir_ / "fifo.txt").string(), "fifo.txt: error: the stage script is missing"},
      {"--stage " + (dir_ / "missing.txt").string(), "missing.txt: error: the stage script is missing"},
  };
  const fs::path errors = dir_ / "stderr.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switches);
    // Called without runSim, because the message is needed here. Each run overwrites stderr.txt,
    // so the text read back belongs to this case alone.
    const int status = std::system(
        (simtest::SimCommand(game, c.switches + " --frames 5 2>" + errors.string()) + " </dev/null").c_str());
    const std::string said = ReadAll(errors);
    // An abort shows up as death by signal, or as exit status 134 when a shell passes it on;
    // neither is taken for the expected 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(said.find("Assertion"), std::string::npos) << said;
  }
}

}  // namespace
