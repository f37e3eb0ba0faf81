// Frame timing of the main loop: when the next frame is due, which frames are rendered while a
// fast-forward key is held, and the frame-rate figure. Pure logic over clock readings, so it can
// be tested against a fake clock.
#pragma once

#include <limits>

struct FastForwardKeys {
  bool f3 = false, f4 = false, f5 = false;
  [[nodiscard]] bool Any() const { return f3 || f4 || f5; }
  // Render period: one frame in N is drawn while the key is held.
  [[nodiscard]] int RenderPeriod() const { return f3 ? 10 : (f4 ? 30 : 200); }
};

class FramePacer {
 public:
  explicit FramePacer(long double interval) : FrameInterval(interval) {}

  // A frame is due once FrameInterval has passed since the last one began; fast-forward runs
  // frames unpaced. Late frames are never caught up: the schedule moves with them.
  [[nodiscard]] bool FrameDue(double now, const FastForwardKeys& keys) const {
    return keys.Any() || (long double)(now - LastFrameTime) >= Interval();
  }
  // Seconds until the next frame is due (0 or less when due).
  [[nodiscard]] double SecondsUntilDue(double now) const {
    return double((long double)LastFrameTime + Interval() - (long double)now);
  }
  // The time between frames at the game speed: FrameInterval at 100 %, twice it at 50 %.
  [[nodiscard]] long double Interval() const {
    return SpeedPercent >= 100 || SpeedPercent <= 0 ? FrameInterval : FrameInterval * 100 / SpeedPercent;
  }
  // The practice trainer's game speed, % of the frame rate: the same frames, paced slower.
  int SpeedPercent = 100;
  void BeginFrame(double now) { LastFrameTime = now; }

  // Whether this frame is rendered. While fast-forwarding, only every N-th frame is, and each
  // fast-forwarded frame gives the 3-D background one extra animation step (reported here).
  [[nodiscard]] bool ShouldRender(const FastForwardKeys& keys, bool& extraAnimationStep) {
    extraAnimationStep = false;
    if (!keys.Any()) return true;
    extraAnimationStep = true;
    RenderSkipCounter += 1;
    if (RenderSkipCounter >= keys.RenderPeriod()) {
      RenderSkipCounter = 0;
      return true;
    }
    return false;
  }

  // Counts a finished frame at clock reading t; every 60 frames the figure (frames per second
  // × 100) is measured over the time they took. Returns the current figure.
  int CountFrame(double t);

  long double FrameInterval;
  double LastFrameTime = -std::numeric_limits<double>::infinity();
  int RenderSkipCounter = 0;
  int FpsFrameCount = 0;
  double FpsReferenceTime = 0;
  bool FpsReferenceSet = false;
  int CurrentFps = 0;
};
