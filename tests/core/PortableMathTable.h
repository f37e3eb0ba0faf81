// A large deterministic table of arguments for the portable trigonometry, and one digest of every
// result's bits over it. The native test suite and the browser build's check both compute the
// digest: equal digests mean both builds give the same bits for every argument of the table.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/PortableMath.h"

namespace portable_math_table {

// SplitMix64: a fixed sequence, the same everywhere.
inline uint64_t Next(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
inline double Unit(uint64_t& state) {
  return double(Next(state) >> 11) * (1.0 / 9007199254740992.0);
}

// Argument i of the table: angles in radians near the play range and far out, whole degrees,
// fractional degrees, and any finite bit pattern.
inline double Argument(uint64_t& state, int i) {
  switch (i % 5) {
    case 0:
      return Unit(state) * 20 - 10;
    case 1:
      return Unit(state) * 2000 - 1000;
    case 2:
      return double(int64_t(Next(state) % 200001) - 100000);
    case 3:
      return double(float(Unit(state) * 7200 - 3600));
    default: {
      double x;
      const uint64_t bits = Next(state);
      std::memcpy(&x, &bits, sizeof x);
      return (x == x && x - x == 0) ? x : 1.0;
    }
  }
}

inline void Mix(uint64_t& digest, const void* bytes, int size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (int k = 0; k < size; ++k) digest = (digest ^ p[k]) * 0x100000001B3ull;  // FNV-1a
}

// The digest of every function over `count` arguments.
inline uint64_t Digest(int count) {
  uint64_t state = 2027, digest = 0xCBF29CE484222325ull;
  for (int i = 0; i < count; ++i) {
    const double x = Argument(state, i);
    const double y = Unit(state) * 2000 - 1000;
    const float f = (x > -3e38 && x < 3e38) ? float(x) : 1.0f;
    const double d[] = {PortableSin(x),
                        PortableCos(x),
                        PortableAtan2(y, x),
                        PortableAtan2(x, y),
                        ExtendedDegreesTrig(ExtendedTrig::Sin, f, 53),
                        ExtendedDegreesTrig(ExtendedTrig::Cos, f, 53),
                        ExtendedDegreesTrig(ExtendedTrig::Tan, f, 53),
                        ExtendedDegreesTrig(ExtendedTrig::Sin, double(int32_t(i % 4000 - 2000)), 24)};
    Mix(digest, d, sizeof d);
    const float s[] = {PortableSinF(f), PortableCosF(f)};
    Mix(digest, s, sizeof s);
  }
  return digest;
}

constexpr int kCount = 200000;
// What Digest(kCount) gives: every build of the game must give exactly this.
constexpr uint64_t kExpectedDigest = 0x58b7f5b58b82ea0full;

}  // namespace portable_math_table
