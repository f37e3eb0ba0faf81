// Cutting credit and dialogue texts into lines: the "[r]" marker within the first 55 bytes, the
// 56-byte cut, the line limit, and the fixed three lines of a novel page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TextEncoding.h"
#include "lang/TextLines.h"
#include "screens/MusicCatalog.h"
#include "screens/Title.h"

namespace {

std::string Bytes(size_t n, char c) {
  return std::string(n, c);
}

TEST(TextLines, MarkedLinesBreakAtTheMarkerOnlyWithinTheFirst55Bytes) {
  struct Case {
    const char* what;
    std::string text;
    size_t maxLines;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"marker at byte 10 gives a 9-byte line", "ABCDEFGHI[r]REST", 12, {"ABCDEFGHI", "REST"}},
      {"upper-case marker of prepared script text", "ABC[R]DEF", 12, {"ABC", "DEF"}},
      {"marker starting at offset 54 still breaks", Bytes(54, 'a') + "[r]b", 12, {Bytes(54, 'a'), "b"}},
      {"marker starting at offset 55 does not", Bytes(55, 'a') + "[r]b", 12, {Bytes(55, 'a') + "[", "r]b"}},
      {"marker at byte 60 is cut at 56 first", Bytes(59, 'a') + "[r]b", 12, {Bytes(56, 'a'), "aaa", "b"}},
      {"no marker: 56-byte lines", Bytes(130, 'x'), 12, {Bytes(56, 'x'), Bytes(56, 'x'), Bytes(18, 'x')}},
      {"the line limit drops the rest", Bytes(200, 'x'), 3, {Bytes(56, 'x'), Bytes(56, 'x'), Bytes(56, 'x')}},
      {"two markers give an empty line", "A[r][r]B", 12, {"A", "", "B"}},
      {"a marker at the end gives no empty line after it", "A[r]", 12, {"A"}},
      {"empty text, no line", "", 12, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CutMarkedLines(c.text, c.maxLines), c.lines) << c.what;
}

TEST(TextLines, NovelPagesShowBytes1To168OnThreeLines) {
  const std::string text = Bytes(56, 'a') + Bytes(56, 'b') + Bytes(56, 'c') + Bytes(32, 'd');  // 200 bytes
  EXPECT_EQ(CutFixedLines(text, 3),
            (std::vector<std::string>{Bytes(56, 'a'), Bytes(56, 'b'), Bytes(56, 'c')}));
  EXPECT_EQ(CutFixedLines("short", 3), (std::vector<std::string>{"short", "", ""}));
  // Cuts are by bytes: a double-byte character across byte 56 is split (authors avoid it).
  const std::string odd = "a" + Utf8ToShiftJis("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふ");
  ASSERT_EQ(odd.size(), 57u);
  const std::vector<std::string> lines = CutFixedLines(odd, 3);
  EXPECT_EQ(lines[0].size(), 56u);
  EXPECT_EQ(lines[1].size(), 1u) << "the trail byte of the last character";
}

TEST(TextLines, EveryCreditSplitsIntoTitleLineAndWholeCharacters) {
  for (int piece = 0; piece < 7; ++piece) {
    const std::string credit = Utf8ToShiftJis(MusicCatalog[size_t(piece)].credit);
    const std::vector<std::string> lines = SplitCreditText(credit);
    ASSERT_GE(lines.size(), 2u) << piece;
    ASSERT_LE(lines.size(), 3u) << piece;
    EXPECT_EQ(ShiftJisToUtf8(lines[0]).find(MusicCatalog[size_t(piece)].title), 0u) << piece;
    // No line ends inside a double-byte character: converting back loses nothing.
    for (const std::string& line : lines)
      EXPECT_EQ(ShiftJisToUtf8(line).find('?'), std::string::npos) << piece << ": " << ShiftJisToUtf8(line);
    // Everything after the marker fits the two lines left.
    std::string rest;
    for (size_t i = 1; i < lines.size(); ++i) rest += lines[i];
    EXPECT_EQ(credit.substr(credit.find("[r]") + 3), rest) << piece;
  }
}

}  // namespace
