// Meshes: .sx loading, vertex merging, draw chunking, format decoding and the fatal paths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/App.h"
#include "platform/Graphics.h"
#include "platform/GraphicsTestSupport.h"
#include "platform/GraphicsVertexFormat.h"

using namespace gfxtest;
using testing::HasSubstr;

namespace {

// Only position and specular vary; the normal, white diffuse and texture coordinates are fixed.
// Two calls with equal arguments therefore give byte-identical vertices, which the merge tests
// rely on.
Vertex466 V(float x, float y, float z, uint32_t specular = 0) {
  return Vertex466{x, y, z, 0, 0, -1, 0xFFFFFFFF, specular, 0, 0};
}

// Returns the path so that the call can sit directly inside LoadFromFile or Load.
std::string WriteSx(const std::string& name, const SxFixture& fixture) {
  const std::string path = ScratchDir() + "/" + name;
  WriteFile(path, MakeSx(fixture));
  return path;
}

// Takes the header counts from the vectors, so header and data blocks agree; a test that wants a
// mismatch changes the result afterwards. Signature, format 466 and the 40-byte size come from the
// SxFixture defaults. The counts are 16 bits wide, so more than 65535 entries would wrap.
SxFixture Version0(const std::vector<Vertex466>& vertices, const std::vector<uint16_t>& indices) {
  SxFixture s;
  s.vertexCount = uint16_t(vertices.size());
  s.indexCount = uint16_t(indices.size());
  s.vertexBytes = VertexBytes(vertices);
  s.indices = indices;
  return s;
}

// mesh.vertices is a plain byte buffer, so the vertex is copied out rather than read through a
// cast pointer.
Vertex466 VertexAt(const TSXMesh& mesh, uint32_t i) {
  Vertex466 v;
  std::memcpy(&v, &mesh.vertices[size_t(i) * 40], 40);
  return v;
}

}  // namespace

TEST(MeshTest, Version0WithThreeVerticesIsOneTriangleWhateverTheRestOfTheHeaderHolds) {
  // The extremes are spread over different vertices, so bounds must be taken per component: x runs
  // from -1 (vertex 0) to 4 (vertex 1), y from -5 to 2, z from -7 (vertex 2) to 6.
  SxFixture fixture = Version0({V(-1, 2, 3), V(4, -5, 6), V(0, 0, -7)}, {0, 1, 2});
  // Fills the header bytes a version 0 file does not use with a non-zero value; the format and
  // vertex size must still come out as 466 and 40.
  fixture.headerFill = 0xCD;
  TSXMesh mesh(nullptr);
  mesh.LoadFromFile(WriteSx("v0.sx", fixture));
  EXPECT_EQ(mesh.formatCode, 466u);
  EXPECT_EQ(mesh.vertexSize, 40u);
  EXPECT_EQ(mesh.VertexCount(), 3u);
  EXPECT_EQ(mesh.TriangleCount(), 1u);
  EXPECT_EQ(mesh.vertices, fixture.vertexBytes);
  EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_FLOAT_EQ(mesh.boundsMin.x, -1);
  EXPECT_FLOAT_EQ(mesh.boundsMin.y, -5);
  EXPECT_FLOAT_EQ(mesh.boundsMin.z, -7);
  EXPECT_FLOAT_EQ(mesh.boundsMax.x, 4);
  EXPECT_FLOAT_EQ(mesh.boundsMax.y, 2);
  EXPECT_FLOAT_EQ(mesh.boundsMax.z, 6);
  // The centre is the middle of the box, not the mean of the vertices: x is (-1 + 4) / 2 = 1.5,
  // while the mean would be 1.
  EXPECT_FLOAT_EQ(mesh.sphereCentre.x, 1.5f);
  EXPECT_FLOAT_EQ(mesh.sphereCentre.y, -1.5f);
  EXPECT_FLOAT_EQ(mesh.sphereCentre.z, -0.5f);
  // The half extents are 2.5, 3.5 and 6.5, which gives sqrt(60.75), about 7.79. Vertex 1 lies
  // exactly on a corner of the box, so half the diagonal and the distance to the farthest vertex
  // are the same number here.
  EXPECT_FLOAT_EQ(mesh.sphereRadius, std::sqrt(2.5f * 2.5f + 3.5f * 3.5f + 6.5f * 6.5f));
}

TEST(MeshTest, Version2CarriesItsOwnFormatAndVertexSize) {
  // Position, diffuse, one texture coordinate pair: 24 bytes.
  SxFixture fixture;
  fixture.signature = "Simplified_X02  ";
  fixture.formatCode = 0x142;
  fixture.vertexSize = 24;
  fixture.vertexCount = 2;
  fixture.indexCount = 3;
  fixture.vertexBytes.assign(48, 0);
  const float p[3] = {7, 8, 9};
  // Byte 24 is the start of vertex 1 at a stride of 24. Vertex 0 stays all zero, so z bounds of 0
  // and 9 show that the bounds pass steps by the file's own vertex size and not by 40.
  std::memcpy(&fixture.vertexBytes[24], p, 12);
  // Index 1 is repeated to get a full triangle out of two vertices; a degenerate triangle loads
  // like any other.
  fixture.indices = {0, 1, 1};
  TSXMesh mesh(nullptr);
  mesh.LoadFromFile(WriteSx("v2.sx", fixture));
  EXPECT_EQ(mesh.formatCode, 0x142u);
  EXPECT_EQ(mesh.vertexSize, 24u);
  EXPECT_EQ(mesh.VertexCount(), 2u);
  EXPECT_EQ(mesh.vertices.size(), 48u);
  EXPECT_FLOAT_EQ(mesh.boundsMax.z, 9);
  EXPECT_FLOAT_EQ(mesh.boundsMin.z, 0);
}

TEST(MeshTest, LeftoverIndicesAreNeverDrawnAndDrawsAreChunked) {
  TSXMesh mesh(nullptr);
  mesh.LoadFromFile(
      WriteSx("seven.sx", Version0({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}, {0, 1, 2, 2, 1, 0, 1})));
  // Seven indices make 7 / 3 = 2 whole triangles; the seventh index stays out of the only range,
  // which ends at 6.
  EXPECT_EQ(mesh.TriangleCount(), 2u);
  ASSERT_EQ(mesh.DrawRanges().size(), 1u);
  EXPECT_EQ(mesh.DrawRanges()[0].firstIndex, 0u);
  EXPECT_EQ(mesh.DrawRanges()[0].indexCount, 6u);

  struct Case {
    uint32_t indexCount, maxPrimitives;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
  };
  // Each range is a first index and an index count. For 11 indices at 2 triangles per draw, 11 / 3
  // leaves 3 triangles: the first draw takes 6 indices, the second the remaining 3, and the last 2
  // indices are dropped.
  const Case cases[] = {
      {0, 10, {}},
      {2, 10, {}},
      {9, 1, {{0, 3}, {3, 3}, {6, 3}}},
      {11, 2, {{0, 6}, {6, 3}}},
      {12, 2, {{0, 6}, {6, 6}}},
      {5, 0, {{0, 3}}},  // a device reporting 0 still draws, one triangle at a time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.indexCount << " indices, " << c.maxPrimitives << " per draw");
    // DrawRanges works from the current index count and limit, so both can be set without loading
    // a file. The index values play no part, so zeros will do.
    mesh.indices.assign(c.indexCount, 0);
    mesh.maxPrimitiveCount = c.maxPrimitives;
    std::vector<std::pair<uint32_t, uint32_t>> got;
    for (const auto& r : mesh.DrawRanges()) got.emplace_back(r.firstIndex, r.indexCount);
    EXPECT_EQ(got, c.ranges);
  }
}

TEST(MeshTest, MergeVerticesKeepsOrderAndComparesEveryByte) {
  const Vertex466 a = V(0, 0, 0), b = V(1, 0, 0), c = V(0, 1, 0), d = V(1, 1, 0);
  struct Case {
    const char* name;
    std::vector<Vertex466> vertices;
    std::vector<uint16_t> indices;
    std::vector<Vertex466> mergedVertices;
    std::vector<uint16_t> mergedIndices;
  };
  // In "first match wins" the vertices a, b, a, c, b, d map to slots 0, 1, 0, 2, 1, 3, so the
  // indices 5, 4, 3, 2, 1, 0 become 3, 1, 2, 0, 1, 0. In the case of the moved vertex, b slides
  // from slot 2 to 1, and its duplicates at 3 and 5 must become 1, not the old 2.
  const std::vector<Case> cases = {
      {"four identical corners of two triangles collapse",
       {a, b, a, a, c, a},
       {0, 1, 2, 3, 4, 5},
       {a, b, c},
       {0, 1, 0, 0, 2, 0}},
      {"first match wins, order kept",
       {a, b, a, c, b, d},
       {5, 4, 3, 2, 1, 0},
       {a, b, c, d},
       {3, 1, 2, 0, 1, 0}},
      {"differing only in specular: not merged",
       {a, V(0, 0, 0, 0xFF000001)},
       {0, 1, 0},
       {a, V(0, 0, 0, 0xFF000001)},
       {0, 1, 0}},
      {"a duplicate of a moved vertex follows it to its new slot",
       {a, a, b, b, c, b},
       {0, 1, 2, 3, 4, 5},
       {a, b, c},
       {0, 0, 1, 1, 2, 1}},
      {"nothing to merge", {a, b, c}, {0, 1, 2}, {a, b, c}, {0, 1, 2}},
      {"all the same", {d, d, d}, {0, 1, 2, 2}, {d}, {0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TSXMesh mesh(nullptr);
    mesh.LoadFromFile(WriteSx("merge.sx", Version0(k.vertices, k.indices)));
    // Taken before merging: dropping duplicates removes no position, so the box must stay as it
    // was.
    const SXVector boundsMin = mesh.boundsMin, boundsMax = mesh.boundsMax;
    // The revision has to change in every case, even the one where nothing merges.
    const uint32_t before = mesh.Revision();
    mesh.MergeVertices();
    EXPECT_NE(mesh.Revision(), before) << "merged data must reach the GPU again";
    ASSERT_EQ(mesh.VertexCount(), k.mergedVertices.size());
    EXPECT_EQ(mesh.vertices, VertexBytes(k.mergedVertices));
    EXPECT_EQ(mesh.indices, k.mergedIndices);
    EXPECT_FLOAT_EQ(mesh.boundsMin.x, boundsMin.x);
    EXPECT_FLOAT_EQ(mesh.boundsMax.y, boundsMax.y);
    EXPECT_TRUE(mesh.IndicesValid());
  }
}

TEST(MeshTest, MergeComparesTheWholeVertexOfOtherSizes) {
  // 16-byte vertices (position + diffuse): the colour byte at offset 15 decides.
  SxFixture fixture;
  fixture.signature = "Simplified_X02  ";
  fixture.formatCode = 0x042;
  fixture.vertexSize = 16;
  fixture.vertexCount = 3;
  fixture.indexCount = 3;
  fixture.vertexBytes.assign(48, 0);
  // Vertex 1 spans bytes 16 to 31, so this is byte 31. Its position equals that of the others, and
  // a comparison that stopped after the position would merge all three.
  fixture.vertexBytes[16 + 15] = 1;  // vertex 1 differs in its last byte; vertex 2 equals vertex 0
  fixture.indices = {0, 1, 2};
  TSXMesh mesh(nullptr);
  mesh.LoadFromFile(WriteSx("merge16.sx", fixture));
  mesh.MergeVertices();
  EXPECT_EQ(mesh.VertexCount(), 2u);
  EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 0}));
  EXPECT_EQ(VertexAt(mesh, 0).x, 0.0f);
}

TEST(MeshTest, TooManyVerticesForTheDeviceIsLoggedAndLoadingGoesOn) {
  TSXMesh mesh(nullptr);
  // Has to be set before loading, because the check runs inside LoadFromFile.
  mesh.maxVertexIndex = 2;
  testing::internal::CaptureStderr();
  mesh.LoadFromFile(WriteSx("three.sx", Version0({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}, {0, 1, 2})));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_THAT(err,
              HasSubstr("SXMesh: このハードウェアでは、最大 2 までしか頂点インデクスを振る事ができません"));
  EXPECT_EQ(mesh.VertexCount(), 3u);

  // With the limit left at its default the same file must load without a word on stderr.
  TSXMesh fits(nullptr);
  testing::internal::CaptureStderr();
  fits.LoadFromFile(WriteSx("three.sx", Version0({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}, {0, 1, 2})));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(MeshTest, ReloadingReplacesTheOldBuffers) {
  TSXMesh mesh(nullptr);
  mesh.LoadFromFile(
      WriteSx("a.sx", Version0({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(1, 1, 1)}, {0, 1, 2, 3, 2, 1})));
  mesh.LoadFromFile(WriteSx("b.sx", Version0({V(5, 5, 5), V(6, 5, 5), V(5, 6, 5)}, {2, 1, 0})));
  // The second file is smaller than the first, so anything left over would show: 3 × 40 = 120
  // bytes instead of 160, and a minimum x of 5, where bounds carried over from the first mesh
  // would give 0.
  EXPECT_EQ(mesh.VertexCount(), 3u);
  EXPECT_EQ(mesh.vertices.size(), 120u);
  EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{2, 1, 0}));
  EXPECT_FLOAT_EQ(mesh.boundsMin.x, 5);
}

TEST(MeshTest, VertexFormatCodesDecodeToAttributeOffsets) {
  struct Case {
    uint32_t code;
    bool valid;
    uint32_t size;
    int normal, diffuse, specular, texCoord, texCoordFloats;
  };
  // Offsets add up in a fixed order: position, normal, point size, diffuse, specular, texture
  // sets; -1 marks an absent attribute. The two bits from bit 16 give the floats of the first set:
  // 0 means two, 1 means three, 3 means one. For 0x202 with 1 there, 12 + 12 + 8 = 32, as the
  // second set keeps two floats.
  const Case cases[] = {
      {466, true, 40, 12, 24, 28, 32, 2},                 // position, normal, diffuse, specular, tex1
      {0x142, true, 24, -1, 12, -1, 16, 2},               // position, diffuse, tex1
      {0x112, true, 32, 12, -1, -1, 24, 2},               // position, normal, tex1
      {0x044, true, 20, -1, 16, -1, -1, 0},               // transformed position (xyzrhw), diffuse
      {0x018, true, 32, 20, -1, -1, -1, 0},               // xyz + 2 blend weights, normal
      {0x4002, true, 16, -1, -1, -1, -1, 0},              // xyzw
      {0x0A2, true, 20, -1, -1, 16, -1, 0},               // position, point size, specular
      {0x202 | (1u << 16), true, 32, -1, -1, -1, 12, 3},  // tex2, first set of three floats
      {0x102 | (3u << 16), true, 16, -1, -1, -1, 12, 1},  // tex1 of one float
      {0x000, false, 0, -1, -1, -1, -1, 0},               // no position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << c.code);
    const SXVertexLayout l = DecodeVertexFormat(c.code);
    EXPECT_EQ(l.valid, c.valid);
    // For a code without a position only the valid flag is checked.
    if (!c.valid) continue;
    EXPECT_EQ(l.size, c.size);
    EXPECT_EQ(l.position, 0);
    EXPECT_EQ(l.normal, c.normal);
    EXPECT_EQ(l.diffuse, c.diffuse);
    EXPECT_EQ(l.specular, c.specular);
    EXPECT_EQ(l.texCoord, c.texCoord);
    EXPECT_EQ(l.texCoordFloats, c.texCoordFloats);
  }
}

// The fatal paths end the program: each runs in a child process.
class MeshDeathTest : public testing::Test {
 protected:
  // In this style the child starts the test program anew and runs the test body again up to its
  // own EXPECT_EXIT, instead of continuing from a bare fork, which is unreliable once threads
  // exist. Setup code before each EXPECT_EXIT therefore runs in the child too.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  // Runs in the child, so the headless switch does not reach the other tests. If loading succeeds
  // this simply returns, and EXPECT_EXIT reports that as a failure.
  static void Load(const std::string& path) {
    platform::SetHeadless(true);  // no message box in a test
    TSXMesh mesh(nullptr);
    mesh.LoadFromFile(path);
  }
};

TEST_F(MeshDeathTest, UnknownSignaturesAreRefused) {
  const std::vector<uint8_t> body = VertexBytes({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)});
  // The match is exact: letter case counts, and version 01 is refused although 00 and 02 load. The
  // rest of the fixture is valid, so only the signature can be the cause.
  for (const char* signature : {"Simplified_X0   ", "simplified_X00  ", "Simplified_X01  ",
                                "Simplified_x02  ", "Simplified_X00 ", "Simplified_X0", ""}) {
    SCOPED_TRACE(signature);
    SxFixture fixture = Version0({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}, {0, 1, 2});
    fixture.signature = signature;
    const std::string path = WriteSx("badsig.sx", fixture);
    EXPECT_EXIT(Load(path), testing::ExitedWithCode(1), HasSubstr("SXMesh: 不正なSXファイルです"));
  }
  // Three bytes cannot even hold the signature; this counts as an invalid file, not as a read
  // error.
  WriteFile(ScratchDir() + "/tiny.sx", {'S', 'i', 'm'});
  EXPECT_EXIT(Load(ScratchDir() + "/tiny.sx"), testing::ExitedWithCode(1),
              HasSubstr("SXMesh: 不正なSXファイルです"));
}

TEST_F(MeshDeathTest, AFileThatCannotBeOpenedNamesItself) {
  const std::string path = ScratchDir() + "/ない.sx";
  EXPECT_EXIT(Load(path), testing::ExitedWithCode(1), HasSubstr("SXMesh: " + path + " が、開けません"));
}

TEST_F(MeshDeathTest, ShortBlocksAndStrayIndicesAreReadErrors) {
  const std::string message = "SXMesh: ストリームからの読み込み中にエラーが発生しました";
  const SxFixture good = Version0({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}, {0, 1, 2});
  const std::vector<uint8_t> bytes = MakeSx(good);
  // The cuts fall just after the 16-byte signature, at the end of the 256-byte header, one byte
  // short of the 3 × 40 = 120 vertex bytes, and one byte short of the full index block.
  for (size_t cut : {size_t(18), size_t(256), size_t(256 + 119), bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    WriteFile(ScratchDir() + "/cut.sx", std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(cut)));
    EXPECT_EXIT(Load(ScratchDir() + "/cut.sx"), testing::ExitedWithCode(1), HasSubstr(message));
  }
  // A header promising far more than the file holds: refused before any allocation.
  SxFixture huge;
  huge.signature = "Simplified_X02  ";
  huge.formatCode = 466;
  // Size times count is about 281 trillion bytes, far beyond 32 bits, while the fixture supplies
  // no vertex data at all.
  huge.vertexSize = 0xFFFFFFF0u;
  huge.vertexCount = 0xFFFF;
  EXPECT_EXIT(Load(WriteSx("huge.sx", huge)), testing::ExitedWithCode(1), HasSubstr(message));
  // An index past the last vertex would read outside the mesh when drawn or merged.
  SxFixture stray = good;
  // Three vertices allow indices 0 to 2, so 3 is the first value out of range. The counts still
  // match the data, which leaves the index value as the only fault.
  stray.indices = {0, 1, 3};
  EXPECT_EXIT(Load(WriteSx("stray.sx", stray)), testing::ExitedWithCode(1), HasSubstr(message));
}

TEST_F(MeshDeathTest, VerticesTooSmallForAPositionAreRefused) {
  SxFixture fixture;
  fixture.signature = "Simplified_X02  ";
  fixture.formatCode = 0x002;
  // A position is three floats, 12 bytes, and would run past an 8-byte vertex. The one vertex is
  // present in full, so the refusal comes from the size and carries the invalid-file message, not
  // the read error.
  fixture.vertexSize = 8;
  fixture.vertexCount = 1;
  fixture.vertexBytes.assign(8, 0);
  EXPECT_EXIT(Load(WriteSx("small.sx", fixture)), testing::ExitedWithCode(1),
              HasSubstr("SXMesh: 不正なSXファイルです"));
}
