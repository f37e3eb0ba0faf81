// scriptconv, the build step from content/ to data/Script: UTF-8 in, Shift-JIS out, and the
// dialogue pages the game would mangle refused with their file and line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ScriptConv : public ::testing::Test {
 protected:
  // Converts one source text; returns the exit status and leaves the messages in errors_.
  int convert(const std::string& utf8) {
    std::ofstream(folder_ / "Stage9.txt", std::ios::binary) << utf8;
    const std::string cmd = std::string(SCRIPTCONV_PATH) + " " + folder_ / "out" + " " +
                            folder_ / "Stage9.txt" + " 2>" + folder_ / "errors.txt";
    const int status = std::system(cmd.c_str());
    errors_ = ReadAll(folder_ / "errors.txt");
    return status;
  }
  [[nodiscard]] fs::path output() const { return folder_.Path() / "out" / "Stage9.txt"; }

  testsupport::ScratchFolder folder_{"scriptconv"};
  std::string errors_;
};

TEST_F(ScriptConv, WritesShiftJisWithWindowsLineEnds) {
  ASSERT_EQ(convert("\xEF\xBB\xBFPROCEDURE T;\n  @ルミ「灯り」;\n"), 0) << errors_;
  // ル 83 8B, ミ 83 7E, 「 81 75, 灯 93 94, り 82 E8, 」 81 76; the byte-order mark is dropped.
  EXPECT_EQ(ReadAll(output()), "PROCEDURE T;\r\n  @\x83\x8B\x83\x7E\x81\x75\x93\x94\x82\xE8\x81\x76;\r\n");
}

TEST_F(ScriptConv, RefusesWhatTheGameWouldMangle) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"@ツムギ「THEN」;\n", "\"THEN\""},                         // a ";" would be inserted after it
      {"@ツムギ「いい　よ」; @次;\n", "inside a dialogue page"},  // the first ";" ends the page
      {"@ツムギ「a b」;\n", "half-width spaces"},                 // spaces are removed
      {"@aツムギ「これは二十八文字をこえてしまう、とても長いせりふです」;\n", "inside a double-byte"},
      {"@ツムギ「糸」\n;\n", "on the same line"},
      {"// 10–14\n", "no Shift-JIS form"},  // an en dash has none
  };
  for (const Case& c : cases) {
    EXPECT_NE(convert(c.source), 0) << c.source;
    EXPECT_NE(errors_.find(c.message), std::string::npos) << c.source << " -> " << errors_;
    EXPECT_NE(errors_.find("Stage9.txt:"), std::string::npos) << errors_;
  }
}

TEST_F(ScriptConv, AdventureLinesMayBreakBeforeTheirCut) {
  // "[r]" within the first 56 bytes starts a new line, so the odd byte before it does not matter.
  EXPECT_EQ(convert("@a[r]ツムギ「これは二十八文字をこえてしまう、とても長いせりふです」;\n"), 0) << errors_;
}

}  // namespace
