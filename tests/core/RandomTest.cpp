// The game's one generator: the same seed gives the same numbers; bounds hold.
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"

TEST(GameRandom, SameSeedSameSequence) {
  SeedGameRandom(42);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 16; ++i) first.push_back(GameRandom());
  SeedGameRandom(42);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(GameRandom(), first[i]);
  SeedGameRandom(43);
  int same = 0;
  for (int i = 0; i < 16; ++i) same += GameRandom() == first[i];
  EXPECT_LT(same, 2);
}

TEST(GameRandom, PinnedSequence) {
  // PCG32 (XSH-RR, increment 1442695040888963407, PCG's seeding), values from an independent
  // implementation: a change of algorithm would silently change every seeded run.
  SeedGameRandom(0);
  EXPECT_EQ(GameRandom(), 0xe823a24eu);
  EXPECT_EQ(GameRandom(), 0x7a7ecbd9u);
  EXPECT_EQ(GameRandom(), 0x89fd6c06u);
  SeedGameRandom(12345);
  EXPECT_EQ(GameRandom(), 0x5421840fu);
  EXPECT_EQ(GameRandom(), 0xbca9019bu);
}

TEST(GameRandom, BelowAndUnitStayInRange) {
  SeedGameRandom(7);
  EXPECT_EQ(GameRandomBelow(0), 0u);
  EXPECT_EQ(GameRandomBelow(1), 0u);
  bool seen[5] = {};
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t r = GameRandomBelow(5);
    ASSERT_LT(r, 5u);
    seen[r] = true;
    const float u = GameRandomUnit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
  for (bool s : seen) EXPECT_TRUE(s);
  for (int i = 0; i < 100; ++i) ASSERT_GE(GameRandomBelow(0xFFFFFFFFu), 0u);
}
