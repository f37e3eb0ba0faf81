#include "core/PortableMath.h"

#include <array>
#include <cmath>
#include <limits>

// Everything here is exact IEEE double arithmetic (+, −, ×, ÷, sqrt, scaling by powers of two):
// no library call whose result could differ between C libraries, and no fused multiply-add (the
// build passes -ffp-contract=off; the products below are split by hand).

namespace {

// An unevaluated sum hi + lo with |lo| ≤ ulp(hi) / 2.
struct Dd {
  double hi = 0;
  double lo = 0;
};

Dd TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}
Dd QuickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}
// Dekker's split into two halves of 26 bits each; |a| stays far below the overflow bound here.
void Split(double a, double& hi, double& lo) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  hi = t - (t - a);
  lo = a - hi;
}
Dd TwoProd(double a, double b) {
  const double p = a * b;
  double ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
Dd Add(Dd a, Dd b) {
  Dd s = TwoSum(a.hi, b.hi);
  const Dd t = TwoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = QuickTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return QuickTwoSum(s.hi, s.lo);
}
Dd Neg(Dd a) {
  return {-a.hi, -a.lo};
}
Dd Sub(Dd a, Dd b) {
  return Add(a, Neg(b));
}
Dd Mul(Dd a, Dd b) {
  Dd p = TwoProd(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return QuickTwoSum(p.hi, p.lo);
}
Dd MulD(Dd a, double b) {
  Dd p = TwoProd(a.hi, b);
  p.lo += a.lo * b;
  return QuickTwoSum(p.hi, p.lo);
}
Dd Div(Dd a, Dd b) {
  const double q1 = a.hi / b.hi;
  Dd r = Sub(a, MulD(b, q1));
  const double q2 = r.hi / b.hi;
  r = Sub(r, MulD(b, q2));
  const double q3 = r.hi / b.hi;
  return Add(QuickTwoSum(q1, q2), Dd{q3, 0});
}
Dd Sqrt(Dd a) {
  if (a.hi <= 0) return {};
  const double s = std::sqrt(a.hi);
  const Dd p = TwoProd(s, s);
  const double r = ((a.hi - p.hi) - p.lo + a.lo) / (2 * s);
  return QuickTwoSum(s, r);
}

constexpr Dd kHalfPi = {1.5707963267948966, 6.123233995736766e-17};
constexpr Dd kPiDd = {3.141592653589793, 1.2246467991473532e-16};

// 1/n! for the sine and cosine series, and 1/(2n+1) for the arctangent's.
struct SeriesTables {
  std::array<Dd, 32> InverseFactorial;
  std::array<Dd, 24> InverseOdd;
  SeriesTables() {
    InverseFactorial[0] = {1, 0};
    for (int n = 1; n < 32; ++n) InverseFactorial[n] = Div(InverseFactorial[n - 1], Dd{double(n), 0});
    for (int n = 0; n < 24; ++n) InverseOdd[n] = Div(Dd{1, 0}, Dd{double(2 * n + 1), 0});
  }
};
const SeriesTables& Tables() {
  static const SeriesTables tables;
  return tables;
}

// sin y and cos y for |y| ≤ π/4 + a little, by their Taylor series to about 2^-106.
Dd SinKernel(Dd y) {
  const auto& f = Tables().InverseFactorial;
  const Dd y2 = Mul(y, y);
  Dd sum = f[29];
  for (int n = 27; n >= 1; n -= 2) sum = Sub(f[n], Mul(sum, y2));
  return Mul(sum, y);
}
Dd CosKernel(Dd y) {
  const auto& f = Tables().InverseFactorial;
  const Dd y2 = Mul(y, y);
  Dd sum = f[30];
  for (int n = 28; n >= 0; n -= 2) sum = Sub(f[n], Mul(sum, y2));
  return sum;
}

// The bits of 2/π after the binary point, 32 to a word, most significant first.
constexpr std::array<uint32_t, 42> kTwoOverPi = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB,
    0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E,
    0xE88235F5, 0x2EBB4484, 0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B,
    0xBDF9283B, 0x1FF897FF, 0xDE05980F, 0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7,
    0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1,
    0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D, 0xA9E39161, 0x5EE61B08};

// 32 bits of 2/π starting at bit `first` (bit 1 is the first after the point).
uint32_t TwoOverPiBits(int first) {
  const int index = (first - 1) / 32, shift = (first - 1) % 32;
  const uint64_t pair = (uint64_t(kTwoOverPi[index]) << 32) | kTwoOverPi[index + 1];
  return uint32_t(pair >> (32 - shift));
}

// A non-negative value m × 2^e exactly, m < 2^64.
struct Exact {
  uint64_t m = 0;
  int e = 0;
};

Exact ExactOf(double x) {  // x ≥ 0, finite
  int e = 0;
  const double f = std::frexp(x, &e);  // exact: f in [0.5, 1)
  return {uint64_t(std::ldexp(f, 53)), e - 53};
}

Dd DdOf(Exact v) {  // exact: the top 53 bits and the rest
  const double hi = std::ldexp(double(v.m >> 11 << 11), v.e);
  const double lo = std::ldexp(double(v.m & 0x7FF), v.e);
  return QuickTwoSum(hi, lo);
}

// x = (4k + quadrant) × π/2 + y with |y| ≤ π/4, for x ≥ 0 (Payne and Hanek's reduction: only the
// bits of 2/π that matter for x's magnitude are multiplied in, exactly, in 32-bit limbs).
Dd Reduce(Exact x, int& quadrant) {
  quadrant = 0;
  if (x.m == 0) return {};
  if (x.e < -64 || std::ldexp(double(x.m), x.e) < 0.78) return DdOf(x);
  // Bit i of 2/π contributes m × 2^(e − i), a multiple of 4 when e − i ≥ 2.
  const int first = std::max(1, x.e - 1);
  constexpr int kWords = 10;
  std::array<uint32_t, kWords> window;  // most significant first
  for (int k = 0; k < kWords; ++k) window[k] = TwoOverPiBits(first + 32 * k);
  // product = m × window, little-endian limbs.
  std::array<uint32_t, kWords + 2> product{};
  const uint32_t mw[2] = {uint32_t(x.m), uint32_t(x.m >> 32)};
  for (int a = 0; a < 2; ++a) {
    uint64_t carry = 0;
    for (int k = 0; k < kWords; ++k) {
      const int limb = a + k;
      const uint64_t t = uint64_t(mw[a]) * window[kWords - 1 - k] + product[limb] + carry;
      product[limb] = uint32_t(t);
      carry = t >> 32;
    }
    for (int limb = a + kWords; carry != 0 && limb < kWords + 2; ++limb) {
      const uint64_t t = uint64_t(product[limb]) + carry;
      product[limb] = uint32_t(t);
      carry = t >> 32;
    }
  }
  // The value is product × 2^(e − first − 319): the units bit sits at p.
  const int p = first + 32 * kWords - 1 - x.e;
  const auto bit = [&](int at) -> uint32_t {
    if (at < 0 || at >= 32 * (kWords + 2)) return 0;
    return (product[at / 32] >> (at % 32)) & 1;
  };
  const auto bits64 = [&](int top) {  // bits top .. top − 63
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i) r = (r << 1) | bit(top - i);
    return r;
  };
  quadrant = int(bit(p) | (bit(p + 1) << 1));
  uint64_t f[3] = {bits64(p - 1), bits64(p - 65), bits64(p - 129)};
  bool negative = false;
  if (f[0] >> 63) {  // fraction ≥ 1/2: the next multiple of π/2 is nearer
    quadrant = (quadrant + 1) & 3;
    negative = true;
    // 2^192 − f
    f[2] = ~f[2] + 1;
    f[1] = ~f[1] + (f[2] == 0 ? 1 : 0);
    f[0] = ~f[0] + (f[2] == 0 && f[1] == 0 ? 1 : 0);
  }
  int shift = 0;
  while (shift < 192 && !(f[0] >> 63)) {
    f[0] = (f[0] << 1) | (f[1] >> 63);
    f[1] = (f[1] << 1) | (f[2] >> 63);
    f[2] <<= 1;
    ++shift;
  }
  if (shift == 192) return {};
  const double hi = std::ldexp(double(f[0] >> 11), -53 - shift);
  const double lo = std::ldexp(double((f[0] & 0x7FF) << 53 | f[1] >> 11), -117 - shift);
  Dd y = Mul(QuickTwoSum(hi, lo), kHalfPi);
  return negative ? Neg(y) : y;
}

// v rounded to `bits` significant bits, then (if second > 0) that rounded to `second` bits,
// each to nearest with ties to even.
double Round(Dd v, int bits, int second = 0) {
  if (v.hi == 0 || !std::isfinite(v.hi)) return v.hi;
  const bool negative = v.hi < 0;
  if (negative) v = Neg(v);
  int e = 0;
  std::frexp(v.hi, &e);
  int scale = e - 64;  // v.hi / 2^scale in [2^63, 2^64)
  uint64_t n = uint64_t(std::ldexp(v.hi, -scale));
  const double ls = std::ldexp(v.lo, -scale);  // |ls| ≤ 2^10
  const double whole = std::floor(ls);
  double frac = ls - whole;       // exact, in [0, 1)
  n += uint64_t(int64_t(whole));  // wraps as intended: n stays near 2^63 either way
  if (!(n >> 63)) {               // a power of two less a little: one bit more below
    frac *= 2;
    n = (n << 1) | (frac >= 1 ? 1 : 0);
    if (frac >= 1) frac -= 1;
    --scale;
  }
  // Rounds the exact value (n + frac) × 2^scale to b bits; frac only breaks ties.
  const auto roundTo = [&](int b) {
    const int drop = 64 - b;
    const uint64_t r = drop == 0 ? n : n >> drop;
    const uint64_t rem = drop == 0 ? 0 : n & ((uint64_t(1) << drop) - 1);
    const uint64_t half = drop == 0 ? 0 : uint64_t(1) << (drop - 1);
    const bool up = drop == 0 ? (frac > 0.5 || (frac == 0.5 && (r & 1)))
                              : (rem > half || (rem == half && (frac > 0 || (r & 1))));
    const uint64_t rounded = r + (up ? 1 : 0);
    if ((drop == 0 && rounded == 0) || (drop > 0 && (rounded >> b))) {  // carried into a new bit
      n = uint64_t(1) << 63;
      ++scale;
    } else {
      n = rounded << drop;
    }
    frac = 0;
  };
  roundTo(bits);
  if (second > 0) roundTo(second);
  const double result = std::ldexp(double(n >> 11), scale + 11) + std::ldexp(double(n & 0x7FF), scale);
  return negative ? -result : result;
}

// sin or cos of x ≥ 0 (as a double-double), from its reduction.
Dd SinCos(Exact x, bool cosine, bool tangent = false) {
  int quadrant = 0;
  const Dd y = Reduce(x, quadrant);
  const Dd s = SinKernel(y), c = CosKernel(y);
  if (tangent) return (quadrant & 1) ? Neg(Div(c, s)) : Div(s, c);
  if (cosine) quadrant = (quadrant + 1) & 3;
  switch (quadrant) {
    case 0:
      return s;
    case 1:
      return c;
    case 2:
      return Neg(s);
    default:
      return Neg(c);
  }
}

double SinOrCos(double x, bool cosine, int bits) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return cosine ? 1.0 : x;
  const Dd r = SinCos(ExactOf(std::fabs(x)), cosine);
  const double v = Round(r, bits);
  return (!cosine && x < 0) ? -v : v;
}

// atan t for 0 ≤ t ≤ 1: three halvings of the angle (t / (1 + √(1 + t²))), then the series.
Dd AtanUnit(Dd t) {
  for (int i = 0; i < 3; ++i) t = Div(t, Add(Dd{1, 0}, Sqrt(Add(Dd{1, 0}, Mul(t, t)))));
  const auto& inv = Tables().InverseOdd;
  const Dd t2 = Mul(t, t);
  Dd sum = inv[17];
  for (int n = 16; n >= 0; --n) sum = Sub(inv[n], Mul(sum, t2));
  return MulD(Mul(sum, t), 8);
}

}  // namespace

double PortableSin(double x) {
  return SinOrCos(x, false, 53);
}
double PortableCos(double x) {
  return SinOrCos(x, true, 53);
}
float PortableSinF(float x) {
  return float(SinOrCos(x, false, 24));
}
float PortableCosF(float x) {
  return float(SinOrCos(x, true, 24));
}

double PortableAtan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double pi = kPiDd.hi, halfPi = kHalfPi.hi;
  if (y == 0) return std::signbit(x) ? std::copysign(pi, y) : y;
  if (x == 0) return std::copysign(halfPi, y);
  if (std::isinf(x)) {
    if (std::isinf(y)) return std::copysign(std::signbit(x) ? 3 * pi / 4 : pi / 4, y);
    return std::signbit(x) ? std::copysign(pi, y) : std::copysign(0.0, y);
  }
  if (std::isinf(y)) return std::copysign(halfPi, y);
  const double ax = std::fabs(x), ay = std::fabs(y);
  const bool steep = ay > ax;
  const double small = steep ? ax : ay, large = steep ? ay : ax;
  Dd r = {small / large, 0};
  if (r.hi >= 1e-200) {  // below that atan t rounds to t itself
    // Scaled near 1 first (exactly, by a power of two), so that the split products cannot overflow.
    int e = 0;
    std::frexp(large, &e);
    r = AtanUnit(Div(Dd{std::ldexp(small, -e), 0}, Dd{std::ldexp(large, -e), 0}));
  }
  if (steep) r = Sub(kHalfPi, r);
  if (x < 0) r = Sub(kPiDd, r);
  const double v = Round(r, 53);
  return y < 0 ? -v : v;
}

double ExtendedDegreesTrig(ExtendedTrig function, double degrees, int resultBits) {
  // π/180 as an x87 long double: 0x8EFA351294E9C8AE × 2^-69.
  constexpr uint64_t kDegreeSignificand = 0x8EFA351294E9C8AEull;
  constexpr int kDegreeExponent = -69;
  if (!std::isfinite(degrees)) return std::numeric_limits<double>::quiet_NaN();
  if (degrees == 0) return function == ExtendedTrig::Cos ? 1.0 : degrees;
  // The product in 64 bits, rounded to nearest even: degrees' 53 bits × 64 bits, exactly.
  const Exact d = ExactOf(std::fabs(degrees));
  const unsigned __int128 full = (unsigned __int128)d.m * kDegreeSignificand;
  int top = 127;
  while (!((full >> top) & 1)) --top;
  const int drop = top - 63;
  uint64_t m = uint64_t(full >> drop);
  const unsigned __int128 rem = full & (((unsigned __int128)1 << drop) - 1);
  const unsigned __int128 half = (unsigned __int128)1 << (drop - 1);
  if (rem > half || (rem == half && (m & 1))) {
    if (++m == 0) m = uint64_t(1) << 63;  // cannot happen for 53-bit × 64-bit, kept for safety
  }
  const Exact radians{m, d.e + kDegreeExponent + drop};
  const Dd r = SinCos(radians, function == ExtendedTrig::Cos, function == ExtendedTrig::Tan);
  const double v = Round(r, 64, resultBits);
  return (function != ExtendedTrig::Cos && degrees < 0) ? -v : v;
}
