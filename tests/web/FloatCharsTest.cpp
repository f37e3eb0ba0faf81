// The browser build's float text (web/compat/float_chars.h) against this library's <charconv>:
// the script keeps numbers as text, so both builds must write every float the same.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "float_chars.h"

namespace {

std::string Native(float v, bool fixed) {
  char b[64];
  const auto r =
      fixed ? std::to_chars(b, b + sizeof b, v, std::chars_format::fixed) : std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}

void ExpectSame(float v) {
  if (!std::isfinite(v)) return;
  ASSERT_EQ(float_chars::Format(v, true), Native(v, true)) << std::hexfloat << v;
  ASSERT_EQ(float_chars::Format(v, false), Native(v, false)) << std::hexfloat << v;
}

TEST(FloatChars, RandomBitPatterns) {
  std::mt19937 g(3);
  for (int i = 0; i < 300000; ++i) {
    const uint32_t u = g();
    float v;
    std::memcpy(&v, &u, sizeof v);
    ExpectSame(v);
  }
}

// The numbers scripts hold: hundredths, quarters, whole numbers, thousandths.
TEST(FloatChars, ScriptLikeNumbers) {
  for (int i = -20000; i <= 20000; ++i) {
    ExpectSame(float(i) * 0.01f);
    ExpectSame(float(i) * 0.25f);
    ExpectSame(float(i));
    ExpectSame(float(i) * 0.001f);
  }
}

// Powers of two (the float below is nearer than the one above) and their neighbours, halfway
// cases such as 2^-12 = 0.000244140625, and whole numbers beyond 2^24 written exactly.
TEST(FloatChars, PowersOfTwoAndTies) {
  for (int e = -149; e < 128; ++e) {
    const float p = std::ldexp(1.0f, e);
    ExpectSame(p);
    ExpectSame(-p);
    ExpectSame(std::nextafter(p, 0.0f));
    ExpectSame(std::nextafter(p, INFINITY));
  }
  EXPECT_EQ(float_chars::Format(std::ldexp(1.0f, -12), true), "0.00024414062");
  EXPECT_EQ(float_chars::Format(0x1.0dcd06p+47f, true), "148324598415360");
  EXPECT_EQ(float_chars::Format(0.1f, true), "0.1");
  EXPECT_EQ(float_chars::Format(-0.0f, true), "-0");
}

TEST(FloatChars, ReadsAsStrtofAndReportsRange) {
  const char* text = "1.5e3x";
  float v = 0;
  const char* end = nullptr;
  EXPECT_EQ(float_chars::Read(text, text + 5, v, end), 0);
  EXPECT_EQ(v, 1500.0f);
  EXPECT_EQ(end, text + 5);
  const char* huge = "1e50";
  EXPECT_EQ(float_chars::Read(huge, huge + 4, v, end), ERANGE);
  const char* none = "x";
  EXPECT_NE(float_chars::Read(none, none + 1, v, end), 0);
}

}  // namespace
