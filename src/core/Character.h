// The base of every moving thing on the screen (game objects and the scrolling picture layers
// alike), the rotated-quad helper every sprite draw uses, and the circle test of all collisions.
// The game objects reach these through objects/Other.h.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "core/ObjectMath.h"

class TCharacter {
 public:
  virtual ~TCharacter() = default;

  // Adds the velocity to the position, x first.
  virtual void Move() {
    X += SpeedX;
    Y += SpeedY;
  }
  virtual void Draw() = 0;

  float X = 0;       // play-field pixels, 0 = left edge
  float Y = 0;       // play-field pixels, growing downward
  float SpeedX = 0;  // pixels per frame
  float SpeedY = 0;
  int32_t HitRadius = 0;
  int32_t Picture = 0;  // texture number; the table depends on the class
};

struct CornerOffset {
  float x, y;
};

// Corner offsets of a width × height quad turned by angle degrees about its centre, in the order
// top-left, top-right, bottom-left, bottom-right.
inline std::array<CornerOffset, 4> QuadCorners(int width, int height, float angle) {
  const float hw = float(width) * 0.5f;
  const float hh = float(height) * 0.5f;
  const float a = angle * float(kPi) / 180.0f;
  const float c = std::cos(a);
  const float s = std::sin(a);
  auto turn = [&](float px, float py) { return CornerOffset{px * c - py * s, px * s + py * c}; };
  return {turn(-hw, -hh), turn(hw, -hh), turn(-hw, hh), turn(hw, hh)};
}

// Two circles touch when the squared distance of their centres is below the squared sum of their
// radii, strictly; a bounding-box test rejects first. Single precision throughout.
inline bool CirclesTouch(float x1, float y1, float r1, float x2, float y2, float r2) {
  const float reach = r1 + r2;
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  if (std::fabs(dx) >= reach || std::fabs(dy) >= reach) return false;
  return dx * dx + dy * dy < reach * reach;
}
