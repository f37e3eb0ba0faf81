// The compiled statements against the definition, the text of each statement: generated scripts
// in the stage, enemy and bullet dialects, and every stage of content/ and the tutorial played in
// the real game (their opening frames; the campaign runner plays them longer).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "GameDifferential.h"
#include "script/PreparedDifferential.h"

TEST(CompiledDifferential, GeneratedScriptsAgree) {
  // Seeds the prepared test does not use, compiled road only.
  for (std::uint32_t seed = 100001; seed <= 101000; ++seed) {
    const std::vector<std::uint8_t> input = differential::SeededInput(seed);
    ASSERT_EQ(differential::CheckInput(input.data(), input.size(), differential::Roads::CompiledOnly), "")
        << "seed " << seed;
  }
}

TEST(CompiledDifferential, EveryContentStageAndTheTutorialPlayAlike) {
  const std::filesystem::path content = std::filesystem::path(OW_TESTS_ROOT) / ".." / "content";
  const auto files = gamediff::StageFiles(content);
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) EXPECT_EQ(gamediff::FirstDifference(OW_GAME_DIR, file, 400), "") << file;
}

// The runs see what they compare: by frame 600 of the first stage its scripts have made enemies
// and bullets (their hash parts moved off the empty lists' value) and the frames draw.
TEST(CompiledDifferential, PlayedStagesMakeEnemiesAndBullets) {
  const std::filesystem::path content = std::filesystem::path(OW_TESTS_ROOT) / ".." / "content";
  const auto trace = gamediff::Play(OW_GAME_DIR, gamediff::StageFiles(content).front(), 600, false);
  ASSERT_EQ(trace.size(), 600u);
  const auto part = [](const std::string& line, int k) {
    std::istringstream in(line);
    std::string word;
    in >> word >> word;  // "frame N"
    for (int i = 0; i <= k; ++i) in >> word;
    return word;
  };
  EXPECT_NE(part(trace.front(), 3), part(trace.back(), 3));  // enemies
  EXPECT_NE(part(trace.front(), 4), part(trace.back(), 4));  // bullets
  EXPECT_NE(trace.back().find(" draws "), std::string::npos);
}
