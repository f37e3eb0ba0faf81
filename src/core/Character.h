// The base of every moving thing on the screen (game objects and the scrolling picture layers
// alike), the rotated-quad helper every sprite draw uses, and the circle test of all collisions.
// The game objects reach these through objects/Other.h.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/ObjectMath.h"
#include "core/PortableMath.h"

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

// The cosine and sine a quad is turned by, from its angle in degrees.
struct QuadTurn {
  float Cos = 1.0f;
  float Sin = 0.0f;
};
inline QuadTurn QuadTurnOf(float angle) {
  const float a = angle * float(kPi) / 180.0f;
  return {PortableCosF(a), PortableSinF(a)};
}

// Corner offsets of a width × height quad turned about its centre, in the order top-left,
// top-right, bottom-left, bottom-right.
inline std::array<CornerOffset, 4> QuadCorners(int width, int height, QuadTurn turn) {
  const float hw = float(width) * 0.5f;
  const float hh = float(height) * 0.5f;
  const float c = turn.Cos;
  const float s = turn.Sin;
  auto at = [&](float px, float py) { return CornerOffset{px * c - py * s, px * s + py * c}; };
  return {at(-hw, -hh), at(hw, -hh), at(-hw, hh), at(hw, hh)};
}
// The same turned by angle degrees.
inline std::array<CornerOffset, 4> QuadCorners(int width, int height, float angle) {
  return QuadCorners(width, height, QuadTurnOf(angle));
}

// The turn of the last angle a sprite was drawn at, kept so that a sprite drawn at the same angle
// frame after frame (most bullets) takes no cosine and sine again. Gives what QuadTurnOf gives.
class RememberedTurn {
 public:
  [[nodiscard]] QuadTurn At(float angle) {
    if (std::bit_cast<std::uint32_t>(angle) != AngleBits) {
      AngleBits = std::bit_cast<std::uint32_t>(angle);
      Turn = QuadTurnOf(angle);
    }
    return Turn;
  }

 private:
  std::uint32_t AngleBits = 0;  // the bits of 0.0f, whose turn the default is
  QuadTurn Turn;
};

// Two circles touch when the squared distance of their centres is below the squared sum of their
// radii, strictly; a bounding-box test rejects first. Single precision throughout.
inline bool CirclesTouch(float x1, float y1, float r1, float x2, float y2, float r2) {
  const float reach = r1 + r2;
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  if (std::fabs(dx) >= reach || std::fabs(dy) >= reach) return false;
  return dx * dx + dy * dy < reach * reach;
}
