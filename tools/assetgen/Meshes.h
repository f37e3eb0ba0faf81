// The 3-D background meshes: one segment of a tunnel that tiles along +z, in the game's mesh
// file format (256-byte header, 40-byte vertices: position, normal, diffuse ARGB, specular ARGB,
// u, v; 16-bit triangle-list indices). Left-handed: +x right, +y up, +z away from the camera.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SxVertex {
  float x, y, z;
  float nx, ny, nz;
  uint32_t diffuse;   // ARGB
  uint32_t specular;  // ARGB
  float u, v;
};
static_assert(sizeof(SxVertex) == 40, "the mesh format's vertex is 40 bytes");

struct SxMesh {
  std::vector<SxVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle
};

// A prism tunnel around the z axis: `sides` flat faces (the first centred at `firstAngle`
// radians, 0 = +x, turning toward +y), `rings` panels along z over `length`, each panel
// `cuts` strips deep. Triangles face inward (clockwise seen from inside, the front face).
struct TunnelShape {
  int sides;
  double radius;
  double firstAngle;
  double length;
  int rings;
  int cuts;
  double yOffset;
};
[[nodiscard]] SxMesh BuildTunnel(const TunnelShape& shape, uint32_t (*diffuseAt)(int side, double zInRing),
                                 uint32_t specular);

// File images: version 0 ("Simplified_X00  ", format implied) or version 2 with format code and
// vertex size in the header.
[[nodiscard]] std::vector<uint8_t> EncodeSx(const SxMesh& mesh, int version);

[[nodiscard]] SxMesh CorridorMesh();  // 777.sx
[[nodiscard]] SxMesh TubeMesh();      // 3dback_l3.sx
