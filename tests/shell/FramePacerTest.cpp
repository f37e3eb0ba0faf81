/*
 * Feeds FramePacer chosen clock readings instead of a real clock, so its pacing can be checked
 * exactly. FrameDue asks whether a frame may run at a given time, and BeginFrame then restarts the
 * wait from that time. ShouldRender and CountFrame instead count their calls, so each test or case
 * builds a new pacer.
 */
#include <gtest/gtest.h>

#include <utility>

#include "shell/FramePacer.h"

namespace {

constexpr long double kInterval = 0.01666666667L;

TEST(FramePacer, FirstFrameIsDueAtOnce) {
  FramePacer pacer(kInterval);
  EXPECT_TRUE(pacer.FrameDue(0.0, {}));
}

TEST(FramePacer, FrameDueOnlyAfterTheInterval) {
  FramePacer pacer(kInterval);
  pacer.BeginFrame(1.0);
  EXPECT_FALSE(pacer.FrameDue(1.0, {}));
  EXPECT_FALSE(pacer.FrameDue(1.0166, {}));
  EXPECT_TRUE(pacer.FrameDue(1.0167, {}));
  // 1.0 + 0.0166667 - 1.01 leaves 0.0066667 s.
  EXPECT_NEAR(pacer.SecondsUntilDue(1.01), 0.0066667, 1e-6);
}

// On a clock read every millisecond for ten seconds, the frames that come due at each speed.
TEST(FramePacer, AGameSpeedPacesTheSameFramesSlower) {
  for (const auto& [speed, frames] :
       {std::pair{100, 600}, std::pair{75, 450}, std::pair{50, 300}, std::pair{25, 150}}) {
    FramePacer pacer(kInterval);
    pacer.SpeedPercent = speed;
    int due = 0;
    for (int ms = 0; ms < 10000; ++ms) {
      const double now = ms / 1000.0;
      if (!pacer.FrameDue(now, {})) continue;
      pacer.BeginFrame(now);
      due += 1;
    }
    // Each frame waits for the first millisecond past its interval: a little under the ideal count.
    EXPECT_LE(due, frames) << speed << " %";
    // At 100 % a frame waits 17 ms on this clock, so 589 come due, between 570 and 600. At 25 % it
    // waits 67 ms and, with the one at 0 ms, exactly 150 do.
    EXPECT_GE(due, frames * 95 / 100) << speed << " %";
  }
}

TEST(FramePacer, LateFrameMovesTheScheduleWithoutCatchingUp) {
  FramePacer pacer(kInterval);
  pacer.BeginFrame(0.0);
  // The next frame runs 0.1 s late; afterwards the schedule counts from there.
  ASSERT_TRUE(pacer.FrameDue(0.1, {}));
  pacer.BeginFrame(0.1);
  EXPECT_FALSE(pacer.FrameDue(0.11, {}));
  EXPECT_TRUE(pacer.FrameDue(0.1167, {}));
}

TEST(FramePacer, FastForwardRunsUnpaced) {
  FramePacer pacer(kInterval);
  pacer.BeginFrame(5.0);
  EXPECT_TRUE(pacer.FrameDue(5.0, {.f5 = true}));
  EXPECT_TRUE(pacer.FrameDue(5.0, {.f3 = true}));
}

struct PeriodCase {
  FastForwardKeys keys;
  int period;
};

TEST(FramePacer, FastForwardRendersOneFrameInN) {
  // With two keys held the shorter period wins: F3 with F5 draws one frame in 10.
  const PeriodCase cases[] = {
      {{.f3 = true}, 10},
      {{.f4 = true}, 30},
      {{.f5 = true}, 200},
      {{.f3 = true, .f5 = true}, 10},
      {{.f4 = true, .f5 = true}, 30},
  };
  for (const PeriodCase& c : cases) {
    FramePacer pacer(kInterval);
    int rendered = 0, extraSteps = 0, firstRender = 0;
    for (int frame = 1; frame <= c.period * 3; ++frame) {
      bool extra = false;
      if (pacer.ShouldRender(c.keys, extra)) {
        if (!firstRender) firstRender = frame;
        ++rendered;
      }
      extraSteps += extra;
    }
    EXPECT_EQ(rendered, 3) << c.period;
    // The drawn frame closes its period: with F3 these are frames 10, 20 and 30.
    EXPECT_EQ(firstRender, c.period) << c.period;
    EXPECT_EQ(extraSteps, c.period * 3) << "every fast-forwarded frame animates the background once more";
  }
}

TEST(FramePacer, NormalFramesAlwaysRenderWithoutExtraStep) {
  FramePacer pacer(kInterval);
  // Starts true so that the check below proves ShouldRender clears it.
  bool extra = true;
  EXPECT_TRUE(pacer.ShouldRender({}, extra));
  EXPECT_FALSE(extra);
}

TEST(FramePacer, FrameRateFigureAfterSixtyFrames) {
  FramePacer pacer(kInterval);
  int fps = 0;
  // Frames at exactly 60 per second; the first measurement starts at the first frame.
  for (int i = 0; i < 59; ++i) fps = pacer.CountFrame(1.0 + i / 60.0);
  EXPECT_EQ(fps, 0) << "the figure reads 0 until 60 frames have passed";
  // The 60th call, as i = 59 is left out: 60 frames in the 1 s since the first call read 6000, in
  // hundredths of a frame per second.
  fps = pacer.CountFrame(1.0 + 60 / 60.0);
  EXPECT_EQ(fps, 6000);
  for (int i = 61; i <= 120; ++i) fps = pacer.CountFrame(1.0 + i / 60.0);
  EXPECT_EQ(fps, 6000) << "a steady 60 frames per second reads 6000";
  // Half speed.
  for (int i = 1; i <= 60; ++i) fps = pacer.CountFrame(3.0 + i / 30.0);
  // These 60 calls span 3.0 to 5.0, so 60 frames in 2 s.
  EXPECT_EQ(fps, 3000);
}

}  // namespace
