// Deterministic chance for the generator: a fixed-seed splitmix64 generator and tileable value
// noise. Standard library distributions differ between implementations, so none are used.
#pragma once

#include <cmath>
#include <cstdint>

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }  // [lo, hi]

 private:
  uint64_t state_;
};

inline double HashUnit(int x, int y, uint32_t seed) {
  uint64_t h = uint64_t(uint32_t(x)) * 0x8DA6B343u ^ uint64_t(uint32_t(y)) * 0xD8163841u ^
               uint64_t(seed) * 0xCB1AB31Fu;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return double(h & 0xFFFFFF) / double(0x1000000);
}

// Value noise on a lattice that repeats every `period` cells in both directions, so a picture
// covering whole periods tiles without a seam. x, y in lattice cells; result 0–1.
inline double TileNoise(double x, double y, int period, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const double tx = x - fx, ty = y - fy;
  auto wrap = [period](int v) { return ((v % period) + period) % period; };
  auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  const double a = HashUnit(wrap(ix), wrap(iy), seed), b = HashUnit(wrap(ix + 1), wrap(iy), seed);
  const double c = HashUnit(wrap(ix), wrap(iy + 1), seed), d = HashUnit(wrap(ix + 1), wrap(iy + 1), seed);
  const double u = fade(tx), v = fade(ty);
  return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// Fractal sum of tileable noise. (u, v) in 0–1 across the tile; the coarsest octave has
// `period` cells per tile and each further octave doubles it. Result roughly 0–1.
inline double TileFbm(double u, double v, int period, int octaves, uint32_t seed, double gain = 0.5) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    const int p = period << o;
    sum += amp * TileNoise(u * p, v * p, p, seed + 101u * uint32_t(o));
    norm += amp;
    amp *= gain;
  }
  return sum / norm;
}
