// The practice trainer's options as the sim's --trainer writes them: read back as written,
// unknown words and speeds not offered refused.
#include <gtest/gtest.h>

#include "core/TrainerOptions.h"

namespace {

// Parses option texts into TrainerOptions and checks the fields, the text written back, and which
// options count as changing play. The texts here are already in the order Text writes, so they
// must come back letter for letter.
TEST(TrainerOptions, TextReadsBackAsTheSameOptions) {
  const struct {
    const char* text;
    TrainerOptions options;
  } cases[] = {
      {"", {}},
      {"invincible", {.Invincible = true}},
      {"lives,bombs,power", {.InfiniteLives = true, .InfiniteBombs = true, .PowerLocked = true}},
      {"circles,keys,hitlog,speed=25", {.Speed = 25, .HitCircles = true, .KeysShown = true, .HitLog = true}},
      {"invincible,speed=50", {.Invincible = true, .Speed = 50}},
  };
  for (const auto& c : cases) {
    const auto read = TrainerOptions::Parse(c.text);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(*read, c.options) << c.text;
    EXPECT_EQ(read->Text(), c.text);
  }
}

// Text writes the options in its own fixed order with the speed last, and the empty words between
// and after commas leave no trace.
TEST(TrainerOptions, OrderAndEmptyWordsDoNotMatter) {
  const auto read = TrainerOptions::Parse("speed=75,,hitlog,invincible,");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Text(), "invincible,hitlog,speed=75");
}

// Words match whole and by case, and one unknown word refuses the entire text, even after a good
// one.
TEST(TrainerOptions, UnknownWordsAndSpeedsAreRefused) {
  for (const char* text : {"invincibl", "speed=60", "speed=", "speed=100x", "Invincible", "hitlog,fast"})
    EXPECT_FALSE(TrainerOptions::Parse(text).has_value()) << text;
  EXPECT_TRUE(TrainerOptions::Parse("speed=100").has_value()) << "the full speed is offered too";
}

// A slower speed counts for Any but not for ChangesPlay, as do the displays and the hit log.
TEST(TrainerOptions, OnlyThoseThatChangePlaySaySo) {
  EXPECT_FALSE(
      (TrainerOptions{.Speed = 50, .HitCircles = true, .KeysShown = true, .HitLog = true}.ChangesPlay()));
  EXPECT_TRUE((TrainerOptions{.Speed = 50}.Any()));
  EXPECT_FALSE(TrainerOptions{}.Any());
  for (const TrainerOptions& o : {TrainerOptions{.Invincible = true}, TrainerOptions{.InfiniteLives = true},
                                  TrainerOptions{.InfiniteBombs = true}, TrainerOptions{.PowerLocked = true}})
    EXPECT_TRUE(o.ChangesPlay()) << o.Text();
}

}  // namespace
