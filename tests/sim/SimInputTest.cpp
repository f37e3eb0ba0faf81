/*
 * Parses small input scripts given as text, then checks which keys and pad buttons are held at
 * given frames, and that a faulty line is refused with its number in the error.
 */
#include <gtest/gtest.h>

#include "SimInput.h"

namespace {

TEST(SimInput, RulesHoldOverTheirRangeAndAddUp) {
  SimInputScript script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("# a comment\n"
                   "1-3 shot\n"
                   "3 up+left   # trailing comment\n"
                   "\n"
                   "5 button16+f5\n",
                   error))
      << error;
  EXPECT_TRUE(script.At(1).Held(Key::Z));
  EXPECT_FALSE(script.At(1).Held(Key::Up));
  const InputState third = script.At(3);
  EXPECT_TRUE(third.Held(Key::Z));
  EXPECT_TRUE(third.Held(Key::Up));
  EXPECT_TRUE(third.Held(Key::Left));
  EXPECT_TRUE(script.At(4).keys.none());
  EXPECT_TRUE(script.At(5).padButtons.test(16));
  EXPECT_TRUE(script.At(5).Held(Key::F5));
}

TEST(SimInput, MalformedLinesAreReportedWithTheirNumber) {
  const char* bad[] = {"1-3\n",    "x shot\n",      "3-1 shot\n",  "0 shot\n",
                       "2 jump\n", "2 shot bomb\n", "2 button40\n"};
  for (const char* text : bad) {
    SimInputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(std::string("1 shot\n") + text, error)) << text;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

}  // namespace
