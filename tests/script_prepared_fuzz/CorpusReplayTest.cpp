// Replays the differential fuzz corpus in the normal build (and under the sanitizer preset), so
// every input the fuzzer kept, including any that once showed a difference, is checked again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "script/PreparedDifferential.h"

TEST(ScriptPreparedFuzzCorpus, EveryInputAgrees) {
  const std::filesystem::path corpus = std::filesystem::path(OW_TEST_DIR) / "corpus";
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(differential::CheckInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename();
    ++inputs;
  }
  EXPECT_GE(inputs, 20);  // the corpus is part of the repository
}
