// Graphic/SX: 777.sx, an octagonal corridor segment 6 units long (11 copies 6 units apart make
// the stage 1–3 corridor), and 3dback_l3.sx, a twelve-sided tube segment a little over one unit
// long (copies about one unit apart, rolling, for stage 4 and the extra stage). Both are convex
// seen from inside, so no face ever hides another: they draw correctly in any order and without
// a depth buffer. Vertex colours stay moderate because the game's lights are strong.
#include "Meshes.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "Bmp.h"
#include "Generators.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

uint32_t Argb(int a, int r, int g, int b) {
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

void Put(std::vector<uint8_t>& out, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  out.insert(out.end(), b, b + n);
}

// Corridor: floor and ceiling darker than the walls; each 2-unit panel is brightest at its ends,
// which reads as ribs passing by.
uint32_t CorridorColour(int side, double zInRing) {
  const double rib = 0.75 + 0.25 * std::cos(2 * Pi * zInRing);
  const bool floorOrCeiling = side == 2 || side == 6;
  const double k = (floorOrCeiling ? 0.7 : 1.0) * rib;
  return Argb(255, int(70 * k), int(80 * k), int(120 * k));
}

// Tube: alternate faces differ a little, so the roll is visible.
uint32_t TubeColour(int side, double zInRing) {
  const double rib = 0.7 + 0.3 * std::cos(2 * Pi * zInRing);
  const double k = (side % 2 ? 0.8 : 1.0) * rib;
  return Argb(255, int(96 * k), int(84 * k), int(120 * k));
}

}  // namespace

SxMesh BuildTunnel(const TunnelShape& s, uint32_t (*diffuseAt)(int, double), uint32_t specular) {
  SxMesh mesh;
  // Corner radius so that the faces' centres lie at `radius` (the apothem).
  const double corner = s.radius / std::cos(Pi / s.sides);
  const double ringLength = s.length / s.rings;
  for (int side = 0; side < s.sides; ++side) {
    const double mid = s.firstAngle + side * 2 * Pi / s.sides;
    const double a0 = mid - Pi / s.sides, a1 = mid + Pi / s.sides;
    const float nx = float(-std::cos(mid)), ny = float(-std::sin(mid));  // inward
    for (int ring = 0; ring < s.rings; ++ring) {
      const uint16_t base = uint16_t(mesh.vertices.size());
      for (int cut = 0; cut <= s.cuts; ++cut) {
        const double f = double(cut) / s.cuts;
        const double z = ring * ringLength + f * ringLength;
        for (int edge = 0; edge < 2; ++edge) {
          const double a = edge ? a1 : a0;
          SxVertex v{};
          v.x = float(corner * std::cos(a));
          v.y = float(corner * std::sin(a) + s.yOffset);
          v.z = float(z);
          v.nx = nx, v.ny = ny, v.nz = 0;
          v.diffuse = diffuseAt(side, f);
          v.specular = specular;
          v.u = float(edge);
          v.v = float(f);
          mesh.vertices.push_back(v);
        }
      }
      for (int cut = 0; cut < s.cuts; ++cut) {
        const uint16_t p0 = uint16_t(base + cut * 2), p1 = uint16_t(p0 + 1), p2 = uint16_t(p0 + 2),
                       p3 = uint16_t(p0 + 3);
        // Wind each triangle so that (b − a) × (c − a) points along the inward normal: in the
        // left-handed frame that is clockwise on screen for a camera inside, the front face.
        auto emit = [&](uint16_t a, uint16_t b, uint16_t c) {
          const SxVertex &A = mesh.vertices[a], &B = mesh.vertices[b], &C = mesh.vertices[c];
          const double ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
          const double wx = C.x - A.x, wy = C.y - A.y, wz = C.z - A.z;
          const double cx = uy * wz - uz * wy, cy = uz * wx - ux * wz;
          if (cx * nx + cy * ny < 0) std::swap(b, c);
          mesh.indices.insert(mesh.indices.end(), {a, b, c});
        };
        emit(p0, p1, p2);
        emit(p1, p3, p2);
      }
    }
  }
  return mesh;
}

std::vector<uint8_t> EncodeSx(const SxMesh& mesh, int version) {
  std::vector<uint8_t> out(256, 0);
  const char* signature = version == 2 ? "Simplified_X02  " : "Simplified_X00  ";
  std::memcpy(out.data(), signature, 16);
  const uint16_t vertexCount = uint16_t(mesh.vertices.size()), indexCount = uint16_t(mesh.indices.size());
  std::memcpy(out.data() + 16, &vertexCount, 2);
  std::memcpy(out.data() + 18, &indexCount, 2);
  if (version == 2) {
    const uint32_t format = 466, size = 40;  // XYZ | NORMAL | DIFFUSE | SPECULAR | TEX1
    std::memcpy(out.data() + 20, &format, 4);
    std::memcpy(out.data() + 24, &size, 4);
  }
  for (const SxVertex& v : mesh.vertices) Put(out, &v, sizeof v);
  for (uint16_t i : mesh.indices) Put(out, &i, 2);
  return out;
}

SxMesh CorridorMesh() {
  // Octagon with a flat floor and ceiling (faces centred at 0°, 45°, … so 90° is the ceiling),
  // 2.4 units to each face, three 2-unit panels per 6-unit segment, each cut in two along z.
  return BuildTunnel({8, 2.4, 0, 6.0, 3, 2, 0}, CorridorColour, Argb(255, 24, 24, 36));
}

SxMesh TubeMesh() {
  // Twelve faces 2 units from the axis, one panel 1.04 units deep: copies stand 1 or 1.04
  // units apart, so a little overlap closes every gap.
  return BuildTunnel({12, 2.0, Pi / 12, 1.04, 1, 2, 0}, TubeColour, Argb(255, 30, 26, 40));
}

void WriteMeshes(const std::filesystem::path& dataDir) {
  WriteFileIfChanged(dataDir / "Graphic/SX/777.sx", EncodeSx(CorridorMesh(), 0));
  WriteFileIfChanged(dataDir / "Graphic/SX/3dback_l3.sx", EncodeSx(TubeMesh(), 2));
}
