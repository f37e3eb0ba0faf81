#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/PortableMath.h"
#include "core/PortableMathTable.h"

namespace {

uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The browser build computes the same digest (web/portable_math_check.cpp).
TEST(PortableMath, DigestOfTheWholeTable) {
  EXPECT_EQ(portable_math_table::Digest(portable_math_table::kCount), portable_math_table::kExpectedDigest);
}

#if LDBL_MANT_DIG == 64
// Against the 80-bit long double of x87 builds, ~11 bits more precise than double: each result
// is the double nearest the true value (within half an ulp, a hair of slack for the reference).
TEST(PortableMath, SineCosineAndArctangentAreRoundedToNearest) {
  uint64_t state = 7;
  for (int i = 0; i < 200000; ++i) {
    const double x = portable_math_table::Argument(state, i);
    const double y = portable_math_table::Unit(state) * 200 - 100;
    const struct {
      double got;
      long double want;
    } cases[] = {{PortableSin(x), sinl(x)}, {PortableCos(x), cosl(x)}, {PortableAtan2(y, x), atan2l(y, x)}};
    for (const auto& c : cases) {
      const long double ulp = std::nextafter(std::fabs(c.got), INFINITY) - std::fabs(c.got);
      const long double error = fabsl(c.want - c.got);
      ASSERT_LE(error, ulp * 0.5L + fabsl(c.want) * 0x1p-62L) << "x=" << x << " y=" << y;
    }
  }
}

// The script's trigonometry as long double computes it: whole and quarter degrees over a wide
// range give exactly the float an x87 build gives (RSIN/RCOS straight to float; SIN/COS/TAN to
// double, then to float as the expression keeps it).
TEST(PortableMath, ScriptTrigonometryMatchesLongDouble) {
  const long double perDegree = 3.14159265358979323846264338327950288L / 180.0L;
  for (int q = -400000; q <= 400000; ++q) {
    const double degrees = q % 4 == 0 ? q / 4 : q * 0.25;
    const long double r = static_cast<long double>(degrees) * perDegree;
    const long double want[] = {sinl(r), cosl(r), tanl(r)};
    for (int f = 0; f < 3; ++f) {
      const auto function = static_cast<ExtendedTrig>(f);
      ASSERT_EQ(float(ExtendedDegreesTrig(function, degrees, 24)), float(want[f])) << degrees << " " << f;
      ASSERT_EQ(float(ExtendedDegreesTrig(function, degrees, 53)), float(double(want[f]))) << degrees;
    }
  }
}
#endif

// Values at multiples of a right angle show the reduction's precision: sin 180° is not 0 but the
// distance from the long double nearest π to π itself.
TEST(PortableMath, RightAnglesOfTheScript) {
  const struct {
    ExtendedTrig function;
    double degrees;
    double want;
  } cases[] = {
      {ExtendedTrig::Sin, 180, -5.0165576126683320235e-20},
      {ExtendedTrig::Tan, 180, 5.0165576126683320235e-20},
      {ExtendedTrig::Sin, 360, 1.0033115225336664047e-19},
      {ExtendedTrig::Cos, 90, -2.5082788063341660117e-20},
      {ExtendedTrig::Cos, 270, 1.8366858143857542375e-19},
      {ExtendedTrig::Tan, 90, -39867976298117107068.0},
      {ExtendedTrig::Cos, 180, -1},
      {ExtendedTrig::Sin, 90, 1},
      {ExtendedTrig::Sin, 0, 0},
      {ExtendedTrig::Cos, 0, 1},
      {ExtendedTrig::Sin, -30, -0.5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtendedDegreesTrig(c.function, c.degrees, 53), c.want) << c.degrees;
  }
}

// The edges of atan2 as the C standard gives them: signed zeros and infinities.
TEST(PortableMath, ArctangentEdges) {
  const double inf = INFINITY;
  const double cases[][2] = {{0.0, 1},    {-0.0, 1},  {0.0, -1},   {-0.0, -1},  {0.0, 0.0}, {-0.0, -0.0},
                             {0.0, -0.0}, {1, 0.0},   {-1, -0.0},  {1, inf},    {-1, inf},  {1, -inf},
                             {-1, -inf},  {inf, inf}, {-inf, inf}, {inf, -inf}, {inf, 3},   {-inf, -3},
                             {3, 4},      {-3, -4},   {1e-300, 1}, {1, 1e-300}};
  for (const auto& c : cases) {
    EXPECT_EQ(Bits(PortableAtan2(c[0], c[1])), Bits(std::atan2(c[0], c[1]))) << c[0] << " " << c[1];
  }
  EXPECT_TRUE(std::isnan(PortableAtan2(NAN, 1)));
  EXPECT_TRUE(std::isnan(PortableSin(inf)));
  EXPECT_EQ(Bits(PortableSin(-0.0)), Bits(-0.0));
}

}  // namespace
