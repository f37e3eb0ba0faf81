/*
 * Turns clock readings into a windowed frame-rate average, held unchanged between measurements.
 */
#include "shell/FramePacer.h"

#include <cmath>

int FramePacer::CountFrame(double t) {
  if (!FpsReferenceSet) {
    // The first measurement runs from the first frame.
    FpsReferenceTime = t;
    FpsReferenceSet = true;
  }
  FpsFrameCount += 1;
  if (FpsFrameCount >= 60) {
    const double elapsed = t - FpsReferenceTime;
    // 60 frames in 1.2 s give 5000; without elapsed time the old figure stays, avoiding division
    // by zero.
    if (elapsed > 0) CurrentFps = int(std::nearbyint(6000.0 / elapsed));
    FpsReferenceTime = t;
    FpsFrameCount = 0;
  }
  return CurrentFps;
}
