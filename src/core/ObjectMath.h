// The game's small maths: π, angles, the one rounding of reals to integers, wrapping integer
// arithmetic. Angles are degrees, 0 pointing right (+x) and 90 down (+y); a velocity from an
// angle is (cos a × speed, sin a × speed). Reals become integers by rounding to nearest with
// halves to even.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/PortableMath.h"

// π in the widest type the game computes in (the script's trigonometry works in long double);
// kPi is the same constant in double and float(kPi) in single precision.
inline constexpr long double kPiLong = 3.14159265358979323846264338327950288L;
inline constexpr double kPi = double(kPiLong);
static_assert(kPi == 3.14159265358979323846 && float(kPi) == 3.14159265358979f);
// Degrees to radians as the script's RSIN, RCOS, SIN and COS convert: in long double.
inline constexpr long double kDegreesToRadiansLong = kPiLong / 180.0L;

[[nodiscard]] inline double Radians(double degrees) {
  return degrees * (kPi / 180.0);
}

// The direction from one point to another in degrees, in (−180, 180]. atan2 answers −180 for a
// target straight left when the height difference is −0; the game's range excludes it.
[[nodiscard]] inline float AngleTowards(float fromX, float fromY, float toX, float toY) {
  const double degrees =
      PortableAtan2(double(toY) - double(fromY), double(toX) - double(fromX)) * (180.0 / kPi);
  const float angle = float(degrees);
  return angle <= -180.0f ? 180.0f : angle;
}

// cos a × speed and sin a × speed, computed in double and stored single.
[[nodiscard]] inline float VelocityX(double angleDegrees, double speed) {
  return float(PortableCos(Radians(angleDegrees)) * speed);
}
[[nodiscard]] inline float VelocityY(double angleDegrees, double speed) {
  return float(PortableSin(Radians(angleDegrees)) * speed);
}

// Nearest integer, halves to even. Values beyond the 32-bit range saturate and NaN gives the
// lowest value, so positions gone astray never overflow a conversion.
[[nodiscard]] inline int32_t RoundToInt32(double value) {
  const double r = std::nearbyint(value);
  if (!(r >= double(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
  if (r > double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int32_t(r);
}

// 32-bit integer arithmetic that wraps, as the game's integers always did.
[[nodiscard]] inline int32_t WrappingAdd(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}
[[nodiscard]] inline int32_t WrappingSub(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) - uint32_t(b));
}
