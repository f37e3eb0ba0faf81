// Measuring decoded sound in the tests: the pitch of a sine from its zero crossings and the level
// of one side, over a stretch of interleaved 44100 Hz stereo.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace soundtest {

// Frequency in Hz of the sine on one side (0 left, 1 right) over frames [from, to), from the
// first and last rising zero crossing (interpolated between samples); 0 without two crossings.
inline double PitchOf(const std::vector<int16_t>& stereo, int side, size_t from, size_t to) {
  to = std::min(to, stereo.size() / 2);
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    const double a = stereo[2 * (i - 1) + size_t(side)], b = stereo[2 * i + size_t(side)];
    if (a < 0 && b >= 0) {
      const double at = double(i - 1) + (-a) / (b - a);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) / (last - first) * 44100.0;
}

// Root mean square of one side over frames [from, to).
inline double LevelOf(const std::vector<int16_t>& stereo, int side, size_t from, size_t to) {
  to = std::min(to, stereo.size() / 2);
  if (to <= from) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i)
    sum += double(stereo[2 * i + size_t(side)]) * stereo[2 * i + size_t(side)];
  return std::sqrt(sum / double(to - from));
}

}  // namespace soundtest
