// Replays each reader's fuzz corpus through its entry point in the normal build (and under the
// sanitizer preset), so every input that once found a problem stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LoaderFuzz.h"

namespace {

struct Reader {
  const char* folder;  // corpus/<folder>
  int (*fuzz)(const std::uint8_t*, std::size_t);
};

constexpr Reader Readers[] = {
    {"bmp", loaderfuzz::FuzzBmp},
    {"wave", loaderfuzz::FuzzWave},
    {"mesh", loaderfuzz::FuzzMesh},
    {"ogg", loaderfuzz::FuzzOgg},
    {"ini", loaderfuzz::FuzzIni},
    {"replay", loaderfuzz::FuzzReplay},
    {"catalogue", loaderfuzz::FuzzCatalogue},
};

TEST(LoaderFuzzCorpus, EveryInputRunsToTheEnd) {
  for (const Reader& reader : Readers) {
    const std::filesystem::path corpus = std::filesystem::path(OW_TEST_DIR) / "corpus" / reader.folder;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      SCOPED_TRACE(std::string(reader.folder) + "/" + entry.path().filename().string());
      EXPECT_EQ(reader.fuzz(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
      ++inputs;
    }
    EXPECT_GE(inputs, 10) << reader.folder << ": the corpus is part of the repository";
  }
}

}  // namespace
