// The generator writes the same bytes on every run, and its review outputs work.
#include <fstream>
#include <iterator>

#include "GeneratedData.h"
#include "common/ScratchFolder.h"

namespace assetgen_test {
namespace {

// Binary mode and raw stream-buffer iterators keep every byte, whitespace and line ends included,
// so equal vectors mean equal files.
std::vector<char> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Assetgen, TwoRunsWriteIdenticalBytes) {
  const testsupport::ScratchFolder second("assetgen-second");
  ASSERT_EQ(RunAssetgen("--no-audio --out \"" + second.Path().string() + "\""), 0);
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(DataDir())) {
    // DataDir() writes .stamp itself after assetgen has finished, so the second folder has no
    // counterpart to compare it with.
    if (!entry.is_regular_file() || entry.path().filename() == ".stamp") continue;
    const fs::path relative = fs::relative(entry.path(), DataDir());
    SCOPED_TRACE(relative.string());
    ASSERT_TRUE(fs::exists(second.Path() / relative));
    // A plain bool check keeps a mismatch from printing file contents; the trace above names the
    // file.
    EXPECT_TRUE(Bytes(entry.path()) == Bytes(second.Path() / relative));
    ++files;
  }
  // The loop above walks only the first folder, so a file written by the second run alone shows up
  // just in this count.
  int secondFiles = 0;
  for (const auto& entry : fs::recursive_directory_iterator(second.Path()))
    secondFiles += entry.is_regular_file();
  EXPECT_EQ(files, secondFiles);
  // Keeps the test from passing on an empty or nearly empty data folder.
  EXPECT_GT(files, 300);
}

TEST(Assetgen, WritesAContactSheet) {
  const testsupport::ScratchFolder dir("assetgen-sheet");
  const fs::path sheet = dir.Path() / "sheet.png";
  ASSERT_EQ(RunAssetgen("--contact-sheet \"" + sheet.string() + "\" --only Graphic/Player"), 0);
  const std::vector<char> bytes = Bytes(sheet);
  // A PNG signature is eight bytes: 0x89 first, then the letters checked below at offsets 1 to 3.
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
}

TEST(Assetgen, RefusesToRunWithoutAnOutput) {
  EXPECT_NE(RunAssetgen(""), 0);
}

}  // namespace
}  // namespace assetgen_test
