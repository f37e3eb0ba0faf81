// Small vector and matrix helpers of the graphics kit, in the row-vector, left-handed form of the
// game's 3-D data (v' = v × M, +z into the screen). Private to src/platform.
#pragma once

#include <cmath>

#include "platform/Graphics.h"

namespace sxmath {

inline SXVector Add(SXVector a, SXVector b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline SXVector Sub(SXVector a, SXVector b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline SXVector Scale(SXVector a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(SXVector a, SXVector b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline SXVector Cross(SXVector a, SXVector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(SXVector a) {
  return std::sqrt(Dot(a, a));
}
// A zero vector stays zero rather than becoming NaN.
inline SXVector Normalize(SXVector a) {
  const float len = Length(a);
  return len > 0 ? Scale(a, 1.0f / len) : SXVector{};
}

inline SXMatrix Multiply(const SXMatrix& a, const SXMatrix& b) {
  SXMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(i, k) * b.at(k, j);
      r.at(i, j) = sum;
    }
  return r;
}

// A point (w = 1) through the matrix.
inline SXVector TransformPoint(SXVector v, const SXMatrix& m) {
  return {v.x * m.at(0, 0) + v.y * m.at(1, 0) + v.z * m.at(2, 0) + m.at(3, 0),
          v.x * m.at(0, 1) + v.y * m.at(1, 1) + v.z * m.at(2, 1) + m.at(3, 1),
          v.x * m.at(0, 2) + v.y * m.at(1, 2) + v.z * m.at(2, 2) + m.at(3, 2)};
}
// A direction (w = 0) through the matrix: no translation.
inline SXVector TransformDirection(SXVector v, const SXMatrix& m) {
  return {v.x * m.at(0, 0) + v.y * m.at(1, 0) + v.z * m.at(2, 0),
          v.x * m.at(0, 1) + v.y * m.at(1, 1) + v.z * m.at(2, 1),
          v.x * m.at(0, 2) + v.y * m.at(1, 2) + v.z * m.at(2, 2)};
}

// General 4 × 4 inverse (cofactors). A singular matrix gives the identity, so a degenerate
// frame can never poison the camera with NaNs.
SXMatrix Inverse(const SXMatrix& m);

// The projection handed to OpenGL, in row-vector form: x scale = aspect / tan(fov / 2) (aspect
// is height / width), y scale = 1 / tan(fov / 2), w = view z. View-space +z (into the screen)
// maps to increasing OpenGL depth, near plane → −1, far plane → +1. This is the one place where
// the game's left-handed space meets OpenGL's clip space.
SXMatrix Perspective(float farZ, float nearZ, float aspect, float fieldOfView);

}  // namespace sxmath
