// Practice through orbweave_sim on the game's own stages: a card practice starts at the card it
// names, with the ship the switches describe; a stage practice says so in the dump; a card a
// stage does not have is refused with one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimSupport.h"

namespace fs = std::filesystem;

namespace {

using simtest::ReadAll;

// The names of a stage's cards in the order its stage file declares them (UTF-8).
std::vector<std::string> CardNames(int stage) {
  const std::string text =
      ReadAll(fs::path(OW_TESTS_ROOT).parent_path() / "content" / ("Stage" + std::to_string(stage) + ".txt"));
  std::vector<std::string> names;
  const std::string key = "SETSPELLNAME('";
  // Finds each literal occurrence, case included, and takes the text up to the next quote, so
  // SETSPELLNAME('A') yields A. Searching again from at + 1 is what moves the loop on to the next
  // declaration.
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    const std::size_t from = at + key.size();
    names.push_back(text.substr(from, text.find('\'', from) - from));
  }
  return names;
}

// Runs the sim with a fixed seed in a scratch game folder, so frame numbers and clock values can
// be asserted exactly.
class PracticeSim : public ::testing::Test {
 protected:
  void SetUp() override { simtest::MakeGameFolderWithItsStages(game_); }

  std::vector<nlohmann::json> run(const std::string& switches) {
    return simtest::RunSim(game_, "--seed 5 " + switches, "", "dump.jsonl", /*drawing=*/false);
  }

  // Must stay declared above game_, whose initializer calls folder_.Path(); members are built in
  // declaration order.
  testsupport::ScratchFolder folder_{"practicesim"};
  fs::path game_ = folder_.Path();
};

TEST_F(PracticeSim, ACardPracticeStartsAtTheSecondCardOfStageOne) {
  const std::vector<std::string> names = CardNames(1);
  ASSERT_GE(names.size(), 2u);
  const auto frames = run("--start card:1:2 --lives 5 --bombs 0 --power 2.5 --frames 300");
  ASSERT_EQ(frames.size(), 300u);
  const nlohmann::json& first = frames.front();
  // Kind 2 marks a card practice. Cards count from 1 in the switch and the dump, so card 2 is
  // names[1] in the list read from the stage file.
  EXPECT_EQ(first["practice"], (nlohmann::json{{"kind", 2}, {"stage", 1}, {"card", 2}}));
  EXPECT_EQ(first["game_type"], 1);
  EXPECT_EQ(first["score"], 0) << "nothing of the seek is kept";
  EXPECT_EQ(first["player"]["lives"], 5);
  EXPECT_EQ(first["player"]["bombs"], 0);
  EXPECT_FLOAT_EQ(first["player"]["power"].get<float>(), 2.5f);
  EXPECT_GT(first["time"].get<int>(), 9000) << "the stage has been run ahead to its boss";
  bool shown = false;
  // The card need not be active on the first frame, so the whole run is scanned. A name counts
  // only while its spell is active.
  for (const auto& f : frames) {
    if (f["spell"]["active"].get<bool>() && f["spell"]["name"] == names[1]) shown = true;
  }
  EXPECT_TRUE(shown) << "the second card, " << names[1] << ", runs within 300 frames";
  EXPECT_EQ(first["spell"]["declared"], 2);
  EXPECT_NE(ReadAll(game_ / "stderr.txt").find("seek to stage 1 card 2"), std::string::npos);
}

TEST_F(PracticeSim, AStagePracticeSaysSoInTheDump) {
  const auto frames = run("--start practice:2 --lives 9 --frames 5");
  ASSERT_EQ(frames.size(), 5u);
  // A stage practice is kind 1 and has no card to name, hence card 0.
  EXPECT_EQ(frames.back()["practice"], (nlohmann::json{{"kind", 1}, {"stage", 2}, {"card", 0}}));
  EXPECT_EQ(frames.back()["player"]["lives"], 9);
  EXPECT_LT(frames.back()["time"].get<int>(), 10) << "from the stage's start";
  EXPECT_EQ(frames.back()["app_mode"], 0);
}

TEST_F(PracticeSim, ACardTheStageDoesNotHaveIsRefusedWithOneLine) {
  const fs::path errors = game_ / "stderr.txt";
  // Builds the command itself instead of using run(), because here a failing exit is the expected
  // result.
  const std::string cmd =
      simtest::SimCommand(game_, "--start card:1:9 --frames 5 2>" + errors.string(), false);
  // Any failure gives a non-zero status, even a crash, so the message check below is what proves a
  // refusal.
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_NE(ReadAll(errors).find("stage 1 has no spell card 9"), std::string::npos) << ReadAll(errors);
}

}  // namespace
