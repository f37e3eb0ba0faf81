// The text functions every interpreter reads statements with, at their boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lang/ScriptErrors.h"
#include "lang/ScriptNumbers.h"
#include "lang/ScriptText.h"

// A keyword matches the start of the text, whatever follows it. Code that tells CLEANENEMY from
// CLEANENEMYWITHOUTBOSS by this function must therefore try the longer one first. The space in "IF
// " is part of the keyword and keeps a name such as IFX from passing as a condition.
TEST(StartsWithKeyword, PrefixRuleIncludingLongerCommands) {
  struct Case {
    const char* keyword;
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"SETBACKGRAPHIC", "SETBACKGRAPHIC1(1,2,3);", true},  // the longer command also begins with it
      {"CLEANENEMY", "CLEANENEMYWITHOUTBOSS;", true},
      {"CLEANENEMYWITHOUTBOSS", "CLEANENEMY;", false},
      {"goto", "GOTO(1)(5);", true},  // case-insensitive
      {"IF ", "IFX:=1;", false},
      {"", "", false},  // empty text is never a match
      {"A", "", false},
      {"", "X;", true},
      {"ABC", "AB", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartsWithKeyword(c.keyword, c.text), c.expected) << c.keyword << " / " << c.text;
}

// Each pair runs from an opening mark to the first closing mark after it, and the search for the
// next pair starts behind that. If there are fewer than n pairs, the last one found is returned,
// so (A)(B)(C) gives C for n = 9. The marks may be words: ":=" and "TO" cut the start value 1 out
// of a FOR line.
TEST(FieldBetween, PairsDoNotNestAndFallBackToTheLastPair) {
  struct Case {
    const char* text;
    const char* open;
    const char* close;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {"IF A=1(5)(6)", "(", ")", 1, "5"},
      {"IF A=1(5)(6)", "(", ")", 2, "6"},
      {"GOTO(7);", "(", ")", 2, "7"},  // single group: n = 2 gives that group
      {"NOTHING;", "(", ")", 1, ""},
      {"A((1)2)", "(", ")", 1, "(1"},  // no nesting
      {"A((1)2)", "(", ")", 2, "(1"},  // the search goes on after ")" and finds no new pair
      {"(A)(B)(C)", "(", ")", 9, "C"},
      {"FOR I:=1TO10DO ;", "FOR ", ":=", 1, "I"},
      {"FOR I:=1TO10DO ;", ":=", "TO", 1, "1"},
      {"FOR I:=1TO10DO ;", "TO", "DO", 1, "10"},
      {"(UNCLOSED", "(", ")", 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldBetween(c.text, c.open, c.close, c.n), c.expected) << c.text << " n=" << c.n;
  }
}

// Fields count from 1. With at least one comma, an n past the end gives the field before the last,
// so A,B,C gives B for n = 7. Callers cannot find the number of fields by asking until the result
// is empty.
TEST(CommaField, FieldsAndTheQuirkPastTheEnd) {
  struct Case {
    const char* text;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {"A,B,C", 1, "A"}, {"A,B,C", 2, "B"},
      {"A,B,C", 3, "C"}, {"A,B", 3, "A"},  // past the end: the field before the last
      {"A,B,C", 7, "B"}, {"ABC", 1, "ABC"},
      {"ABC", 2, ""},    {"ABC", 5, ""},  // no commas: "" for n >= 2
      {"", 1, ""},       {",", 1, ""},
      {",", 2, ""},      {"A,", 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CommaField(c.text, c.n), c.expected) << c.text << " n=" << c.n;
  // The same reading with a separator of the caller's choice; text without the separator is its
  // own first field.
  EXPECT_EQ(DelimitedField("X|Y", '|', 1), "X");
  EXPECT_EQ(DelimitedField("XY", '|', 1), "XY");
  EXPECT_EQ(DelimitedField("X|Y", '|', 2), "Y");
}

// The opening mark may be a whole function name with its bracket. Plain brackets inside still
// count as nesting, or the group would end at the ")" after 1+2, position 14, instead of 17.
TEST(BalancedGroup, FollowsNestingAndReportsTheEndPosition) {
  auto g = BalancedGroup("2*RANDOM((1+2)*3)+1", "RANDOM(", ")");
  EXPECT_EQ(g.Inner, "(1+2)*3");
  ASSERT_TRUE(g.End.has_value());
  EXPECT_EQ(*g.End, 17u);  // 1-based position of the matching ")"

  g = BalancedGroup("(A(B)C)D", "(", ")");
  EXPECT_EQ(g.Inner, "A(B)C");
  EXPECT_EQ(g.End, 7u);

  // An empty group and a missing one both give an empty Inner; only End tells them apart.
  g = BalancedGroup("X()", "(", ")");
  EXPECT_EQ(g.Inner, "");
  EXPECT_EQ(g.End, 3u);

  for (const char* unbalanced : {"(A(B)", "NONE", ""}) {
    g = BalancedGroup(unbalanced, "(", ")");
    EXPECT_EQ(g.Inner, "") << unbalanced;
    EXPECT_FALSE(g.End.has_value()) << unbalanced;
  }
}

// Upper-casing has to step over a double-byte character as a unit, since a trail byte can have the
// value of a small letter and changing it would give another character.
TEST(UpperCaseScript, LeavesShiftJisPairsAlone) {
  // 0x82 0x61 is a double-byte character whose trail byte is 'a'; 0xE0 0x7A likewise with 'z'.
  const std::string text = "abc\x82\x61x\xE0\x7Az\xA1q";  // 0xA1 is a single-byte katakana
  EXPECT_EQ(UpperCaseScript(text), "ABC\x82\x61X\xE0\x7AZ\xA1Q");
  // There is no trail byte to skip here, so the lead byte is kept and nothing past the end is
  // read.
  EXPECT_EQ(UpperCaseScript("end\x82"), "END\x82");  // a lead byte at the very end
  EXPECT_TRUE(EqualsIgnoringCase("Main", "MAIN"));
  EXPECT_FALSE(EqualsIgnoringCase("\x82\x61", "\x82\x41"));  // trail bytes are not folded
  // Names that compare equal must hash equal, or a hashed lookup would miss a name written in
  // another case.
  EXPECT_EQ(HashIgnoringCase("Enemy1"), HashIgnoringCase("ENEMY1"));
}

// Only the two ends are trimmed; the space between X and Y stays.
TEST(TrimScript, RemovesSpacesAndControlCharacters) {
  EXPECT_EQ(TrimScript(std::string("\t \r\n X Y \x01\x1f ")), "X Y");
  EXPECT_EQ(TrimScript("   "), "");
  // Where char is signed these bytes are negative, so they must be compared as unsigned values or
  // they would count as below a space.
  EXPECT_EQ(TrimScript("\x80x\x80"), "\x80x\x80");  // high bytes are text
}

// Text that is no number gives an empty result, while a well-formed number too large for a float
// throws. One too small for a float is no error and reads as 0. An exponent may not carry a plus
// sign, nor may the number itself.
TEST(ScriptNumbers, ReadingFollowsTheNumberSyntax) {
  struct Case {
    const char* text;
    bool isNumber;
    float value;
  };
  const Case cases[] = {
      {"12", true, 12.0f},
      {"-3", true, -3.0f},
      {"1.5", true, 1.5f},
      {"5.", true, 5.0f},
      {".25", true, 0.25f},
      {"1E3", true, 1000.0f},
      {"2E", false, 0},
      {"1E+3", false, 0},
      {"+3", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"", false, 0},
      {"INF", false, 0},
      {"NAN", false, 0},
      {"1.2.3", false, 0},
      {"X1", false, 0},
      {"0.000000000000000000000000000000000000000000000000001", true, 0.0f},
  };
  for (const auto& c : cases) {
    const auto read = ReadScriptNumber(c.text);
    EXPECT_EQ(read.has_value(), c.isNumber) << c.text;
    if (read && c.isNumber) {
      EXPECT_EQ(*read, c.value) << c.text;
    }
  }
  // The largest float is about 3.4E38, so both of these are out of range.
  EXPECT_THROW((void)ReadScriptNumber("1E39"), ScriptError);
  EXPECT_THROW((void)ReadScriptNumber("999999999999999999999999999999999999999999"), ScriptError);
}

// Written text has no exponent, even for the largest and smallest floats, and carries enough
// digits to give back the same float.
TEST(ScriptNumbers, WrittenValuesReadBackExactly) {
  const float values[] = {0.1f,          1.1f,           -6.0f,  0.5f,   1.0f / 3.0f,
                          3.4028235e38f, -3.4028235e38f, 1e-45f, 1e-38f, 123456789.0f,
                          16777217.0f,   0.30000001f,    -0.0f};
  for (float v : values) {
    const std::string text = FormatScriptNumber(v);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    const auto back = ReadScriptNumber(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, v) << text;
  }
  // The sign of zero is lost in writing. The loop above still accepts it, because -0.0 and 0.0
  // compare equal.
  EXPECT_EQ(FormatScriptNumber(-0.0f), "0");
  EXPECT_EQ(FormatScriptNumber(0.1f), "0.1");
  EXPECT_EQ(FormatScriptNumber(-6.0f), "-6");
}

// Decimal literals must fit a signed 32-bit integer, so 4294967295 is refused although $FFFFFFFF,
// the same bits, reads as -1.
TEST(ScriptNumbers, IntegerLiteralsAndRounding) {
  EXPECT_EQ(ReadIntegerLiteral("42"), 42);
  EXPECT_EQ(ReadIntegerLiteral("-7"), -7);
  EXPECT_EQ(ReadIntegerLiteral("+7"), 7);
  EXPECT_EQ(ReadIntegerLiteral("$1F"), 31);
  EXPECT_EQ(ReadIntegerLiteral("0X10"), 16);
  EXPECT_EQ(ReadIntegerLiteral("-2147483648"), std::numeric_limits<std::int32_t>::min());
  // Unsigned hexadecimal is a 32-bit pattern, so ARGB colours read whole.
  EXPECT_EQ(ReadIntegerLiteral("$FFFFFFFF"), -1);
  EXPECT_EQ(ReadIntegerLiteral("$80000000"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(ReadIntegerLiteral("0XFFFFE0A0"), std::int32_t(0xFFFFE0A0u));
  // After a minus sign the hexadecimal digits are a magnitude: $80000000 just reaches the lowest
  // integer, and $80000001 is one too many.
  EXPECT_EQ(ReadIntegerLiteral("-$80000000"), std::numeric_limits<std::int32_t>::min());
  for (const char* bad :
       {"", "1.5", "X", "2147483648", "$", "0X", "1 2", "$G", "$100000000", "-$80000001", "4294967295"}) {
    EXPECT_FALSE(ReadIntegerLiteral(bad).has_value()) << bad;
  }
  // Halves go to the even neighbour: 2.5 down to 2, but 3.5 up to 4 and 29.5 up to 30.
  EXPECT_EQ(RoundToInteger(2.5f), 2);
  EXPECT_EQ(RoundToInteger(3.5f), 4);
  EXPECT_EQ(RoundToInteger(-2.5f), -2);
  EXPECT_EQ(RoundToInteger(29.5f), 30);
  // 3e9 is above 2147483647, and the result is an error, not a wrapped or clamped value.
  EXPECT_THROW((void)RoundToInteger(3e9f), ScriptError);
}
