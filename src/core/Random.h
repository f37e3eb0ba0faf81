// The game's one pseudo-random generator. Seeded once at start-up (the game from the clock,
// orbweave_sim from --seed); the same seed gives the same sequence on every machine, which is
// what makes runs repeatable. Algorithm: PCG32 (XSH-RR output, 64-bit LCG state, fixed stream).
#pragma once

#include <cstdint>

void SeedGameRandom(std::uint32_t seed);

// The next 32 random bits.
[[nodiscard]] std::uint32_t GameRandom();

// A whole number drawn uniformly from 0 to n - 1 (no modulo bias); 0 when n is 0 or 1.
[[nodiscard]] std::uint32_t GameRandomBelow(std::uint32_t n);

// A value drawn uniformly from [0, 1), with 24 random bits (exact in single precision).
[[nodiscard]] float GameRandomUnit();

// The generator's whole state: a replay keeps it at the start of a game and puts it back to
// play the game again, and hashes it to prove the two runs drew the same numbers.
[[nodiscard]] std::uint64_t GameRandomState();
void SetGameRandomState(std::uint64_t state);
