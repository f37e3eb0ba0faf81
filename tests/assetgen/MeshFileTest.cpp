// The tunnel meshes parse by the game's mesh format and have the shape the backgrounds need.
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>

#include "GeneratedData.h"

namespace assetgen_test {
namespace {

struct Vertex {
  float x, y, z, nx, ny, nz;
  uint32_t diffuse, specular;
  float u, v;
};
static_assert(sizeof(Vertex) == 40);

struct Mesh {
  std::string signature;
  uint32_t format = 0, vertexSize = 0;
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
};

// Reads a mesh file as the loader does: 256-byte header, vertex block, index block.
Mesh Parse(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Mesh m;
  if (bytes.size() < 256) return m;
  m.signature.assign(reinterpret_cast<const char*>(bytes.data()), 16);
  uint16_t vertexCount, indexCount;
  std::memcpy(&vertexCount, &bytes[16], 2);
  std::memcpy(&indexCount, &bytes[18], 2);
  if (m.signature == "Simplified_X02  ") {
    std::memcpy(&m.format, &bytes[20], 4);
    std::memcpy(&m.vertexSize, &bytes[24], 4);
  } else {
    m.format = 466, m.vertexSize = 40;
  }
  const size_t need = 256 + size_t(vertexCount) * m.vertexSize + size_t(indexCount) * 2;
  EXPECT_EQ(bytes.size(), need);
  if (bytes.size() < need || m.vertexSize != 40) return m;
  m.vertices.resize(vertexCount);
  std::memcpy(m.vertices.data(), &bytes[256], size_t(vertexCount) * 40);
  m.indices.resize(indexCount);
  std::memcpy(m.indices.data(), &bytes[256 + size_t(vertexCount) * 40], size_t(indexCount) * 2);
  return m;
}

struct MeshCase {
  const char* file;
  const char* signature;
  double minZ, maxZ;    // the segment's extent along the view axis
  double faceDistance;  // distance of every face from the axis
  int sides;
};

void PrintTo(const MeshCase& c, std::ostream* os) {
  *os << c.file;
}

class TunnelMesh : public ::testing::TestWithParam<MeshCase> {};

TEST_P(TunnelMesh, ParsesAndHasTheTunnelShape) {
  const MeshCase& c = GetParam();
  const Mesh m = Parse(DataDir() / "Graphic/SX" / c.file);
  EXPECT_EQ(m.signature, c.signature);
  EXPECT_EQ(m.format, 466u);
  EXPECT_EQ(m.vertexSize, 40u);
  ASSERT_FALSE(m.vertices.empty());
  ASSERT_FALSE(m.indices.empty());
  EXPECT_EQ(m.indices.size() % 3, 0u);
  double minZ = 1e9, maxZ = -1e9;
  for (const Vertex& v : m.vertices) {
    minZ = std::min(minZ, double(v.z));
    maxZ = std::max(maxZ, double(v.z));
    // Normals are unit length, in the cross-section plane, pointing at the axis.
    EXPECT_NEAR(std::hypot(v.nx, v.ny, v.nz), 1.0, 1e-4);
    EXPECT_LT(v.nx * v.x + v.ny * v.y, 0);
    // Face distance along the normal: the same for every vertex.
    EXPECT_NEAR(-(v.nx * v.x + v.ny * v.y), c.faceDistance, 1e-3);
    EXPECT_GE(v.u, 0.f);
    EXPECT_LE(v.u, 1.f);
    EXPECT_GE(v.v, 0.f);
    EXPECT_LE(v.v, 1.f);
    // Opaque vertex colours of moderate brightness (the lights are strong).
    EXPECT_EQ(v.diffuse >> 24, 0xFFu);
    for (int shift : {0, 8, 16}) EXPECT_LE((v.diffuse >> shift) & 0xFF, 160u);
  }
  EXPECT_NEAR(minZ, c.minZ, 1e-4);
  EXPECT_NEAR(maxZ, c.maxZ, 1e-4);
  // Every triangle indexes real vertices and faces the inside: (b − a) × (c − a) along the
  // vertex normal, clockwise on screen for the camera inside the left-handed scene.
  std::array<int, 64> facesByNormal{};
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i], m.vertices.size());
    ASSERT_LT(m.indices[i + 1], m.vertices.size());
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                 &d = m.vertices[m.indices[i + 2]];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, wx = d.x - a.x, wy = d.y - a.y,
                 wz = d.z - a.z;
    const double cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
    EXPECT_GT(cx * a.nx + cy * a.ny + cz * a.nz, 0) << "triangle " << i / 3 << " faces outward";
    const int sector = int(std::lround((std::atan2(a.ny, a.nx) + M_PI) / (2 * M_PI) * 63)) % 64;
    ++facesByNormal[size_t(sector)];
  }
  int directions = 0;
  for (int n : facesByNormal) directions += n > 0;
  EXPECT_EQ(directions, c.sides);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, TunnelMesh,
                         ::testing::Values(MeshCase{"777.sx", "Simplified_X00  ", 0.0, 6.0, 2.4, 8},
                                           MeshCase{"3dback_l3.sx", "Simplified_X02  ", 0.0, 1.04, 2.0, 12}),
                         [](const ::testing::TestParamInfo<MeshCase>& caseInfo) {
                           std::string name = caseInfo.param.file;
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

// Merging byte-identical vertices (as the background does for the corridor) leaves the mesh
// intact: no vertex is an exact copy of another, so nothing collapses.
TEST(TunnelMesh, HasNoDuplicateVertices) {
  for (const char* file : {"777.sx", "3dback_l3.sx"}) {
    const Mesh m = Parse(DataDir() / "Graphic/SX" / file);
    for (size_t i = 0; i < m.vertices.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        EXPECT_NE(std::memcmp(&m.vertices[i], &m.vertices[j], 40), 0)
            << file << " vertices " << j << ", " << i;
  }
}

}  // namespace
}  // namespace assetgen_test
