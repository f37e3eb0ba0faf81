#include "core/Random.h"

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull;  // odd: selects the one stream we use

std::uint64_t State = 0x853c49e6748fea9bull;  // PCG's reference state, used until the game seeds

}  // namespace

void SeedGameRandom(std::uint32_t seed) {
  // PCG's seeding: step once from 0, add the seed, step again.
  State = 0;
  (void)GameRandom();
  State += seed;
  (void)GameRandom();
}

std::uint32_t GameRandom() {
  const std::uint64_t old = State;
  State = old * kMultiplier + kIncrement;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((-rotation) & 31u));
}

std::uint32_t GameRandomBelow(std::uint32_t n) {
  if (n <= 1) return 0;
  // Reject the few low values that would make some results more likely than others.
  const std::uint32_t threshold = (0u - n) % n;
  for (;;) {
    const std::uint32_t r = GameRandom();
    if (r >= threshold) return r % n;
  }
}

float GameRandomUnit() {
  return static_cast<float>(GameRandom() >> 8) * (1.0f / 16777216.0f);
}

std::uint64_t GameRandomState() {
  return State;
}

void SetGameRandomState(std::uint64_t state) {
  State = state;
}
