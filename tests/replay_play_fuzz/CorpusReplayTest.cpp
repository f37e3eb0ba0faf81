// Replays the corpus of the replay-playing fuzz target through its entry point in the normal
// build (and under the sanitizer preset), so every replay that once found a problem stays fixed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/FileRead.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(ReplayPlayFuzzCorpus, EveryInputRunsToTheEnd) {
  const std::filesystem::path corpus = std::filesystem::path(OW_TEST_DIR) / "corpus";
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::string bytes;
    if (ReadWholeFile(entry.path(), 1u << 20, bytes) != FileReadResult::Read) continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    ++inputs;
  }
  EXPECT_GE(inputs, 10);  // the corpus is part of the repository
}
