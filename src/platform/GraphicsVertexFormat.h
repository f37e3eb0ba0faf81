// Where a mesh vertex keeps its attributes, decoded from its flexible-vertex-format code (the
// bit layout of the .sx files). Private to the graphics kit.
#pragma once

#include <cstdint>

struct SXVertexLayout {
  bool valid = false;  // a position type we understand
  uint32_t size = 0;   // bytes the format code implies
  // Byte offsets inside a vertex; −1 when the format has no such attribute.
  int position = 0;        // three floats, always first
  int normal = -1;         // three floats
  int diffuse = -1;        // ARGB word
  int specular = -1;       // ARGB word
  int texCoord = -1;       // first texture coordinate set
  int texCoordFloats = 0;  // 1 to 4 floats in that set (drawing uses the first two)
};

// Position (xyz, xyzrhw, xyzw or xyz with 1–5 blend weights), normal, point size, diffuse,
// specular, then the texture coordinate sets with their per-set sizes.
SXVertexLayout DecodeVertexFormat(uint32_t code);
