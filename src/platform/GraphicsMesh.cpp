// Meshes: reading .sx files, merging identical vertices, bounds and the chunking of draws.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/App.h"
#include "platform/FolderCheck.h"
#include "platform/GlRenderer.h"
#include "platform/Graphics.h"
#include "platform/MeshFile.h"

namespace {

constexpr long kHeaderSize = 256;
constexpr char kSignature0[] = "Simplified_X00  ";
constexpr char kSignature2[] = "Simplified_X02  ";
// Version 0 vertices: position, normal, diffuse, specular, one texture coordinate pair.
constexpr uint32_t kVersion0Format = 466;
constexpr uint32_t kVersion0VertexSize = 40;
// Every format starts with three position floats; anything shorter cannot be a vertex.
constexpr uint32_t kMinVertexSize = 12;

uint16_t ReadU16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

TSXMesh::TSXMesh(TGraphicsDevice* device) : device_(device) {
  if (device_) {
    maxVertexIndex = device_->MaxVertexIndex();
    maxPrimitiveCount = device_->MaxPrimitiveCount();
  }
}

TSXMesh::~TSXMesh() {
  // The renderer remembers this mesh from its first preparation on, even without GL buffers (one
  // it refused to draw); a renderer that dies first takes the copy with it.
  if (Gpu) Gpu->Owner->ForgetMesh(*this);
}

void TSXMesh::LoadFromFile(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    // A whole folder missing is named instead of the first file that could not be found in it.
    const std::string folder = FirstMissingFolder(path);
    platform::FatalError("SXMesh: " + (folder.empty() ? path : folder) + " が、開けません");
  }
  switch (ReadSXMesh(file.get(), *this)) {
    case SXReadResult::Ok:
      return;
    case SXReadResult::BadFile:
      platform::FatalError("SXMesh: 不正なSXファイルです");
    case SXReadResult::ReadError:
      platform::FatalError("SXMesh: ストリームからの読み込み中にエラーが発生しました");
  }
}

SXReadResult ReadSXMesh(std::FILE* f, TSXMesh& mesh) {
  using Result = SXReadResult;
  // The signature is text up to its first zero byte; anything but the two known ones is refused.
  uint8_t header[28] = {};
  const size_t headerRead = std::fread(header, 1, sizeof header, f);
  const size_t signatureLength =
      strnlen(reinterpret_cast<const char*>(header), std::min<size_t>(headerRead, 16));
  const std::string_view signature(reinterpret_cast<const char*>(header), signatureLength);
  uint32_t newFormat = 0, newVertexSize = 0;
  size_t countsEnd = 0;
  if (signature == kSignature0) {
    newFormat = kVersion0Format;
    newVertexSize = kVersion0VertexSize;
    countsEnd = 20;
  } else if (signature == kSignature2) {
    countsEnd = 28;
    if (headerRead >= countsEnd) {
      newFormat = ReadU32(header + 20);
      newVertexSize = ReadU32(header + 24);
    }
  } else {
    return Result::BadFile;
  }
  if (headerRead < countsEnd) return Result::ReadError;
  const uint32_t newVertexCount = ReadU16(header + 16);
  const uint32_t indexCount = ReadU16(header + 18);
  if (newVertexCount > 0 && newVertexSize < kMinVertexSize) return Result::BadFile;

  mesh.formatCode = newFormat;
  mesh.vertexSize = newVertexSize;
  mesh.vertexCount = 0;
  mesh.vertices.clear();
  mesh.indices.clear();
  mesh.MarkChanged();
  if (newVertexCount > mesh.maxVertexIndex)
    std::fprintf(stderr, "SXMesh: このハードウェアでは、最大 %u までしか頂点インデクスを振る事ができません\n",
                 unsigned(mesh.maxVertexIndex));

  // The blocks must be in the file before anything is allocated for them: a header that
  // promises more than the file holds is a read error, not a huge allocation.
  const uint64_t vertexBytes = uint64_t(newVertexCount) * newVertexSize;
  const uint64_t indexBytes = uint64_t(indexCount) * 2;
  if (std::fseek(f, 0, SEEK_END) != 0) return Result::ReadError;
  const long fileSize = std::ftell(f);
  if (fileSize < 0 || uint64_t(fileSize) < uint64_t(kHeaderSize) + vertexBytes + indexBytes)
    return Result::ReadError;
  if (std::fseek(f, kHeaderSize, SEEK_SET) != 0) return Result::ReadError;

  std::vector<uint8_t> vertexBlock(static_cast<size_t>(vertexBytes));
  if (vertexBytes && std::fread(vertexBlock.data(), 1, vertexBlock.size(), f) != vertexBlock.size())
    return Result::ReadError;
  std::vector<uint8_t> indexBlock(static_cast<size_t>(indexBytes));
  if (indexBytes && std::fread(indexBlock.data(), 1, indexBlock.size(), f) != indexBlock.size())
    return Result::ReadError;

  std::vector<uint16_t> newIndices(indexCount);
  for (uint32_t i = 0; i < indexCount; ++i) {
    newIndices[i] = ReadU16(&indexBlock[size_t(i) * 2]);
    // An index past the vertices would make drawing and merging read outside the mesh.
    if (newIndices[i] >= newVertexCount) return Result::ReadError;
  }

  mesh.vertexCount = newVertexCount;
  mesh.vertices = std::move(vertexBlock);
  mesh.indices = std::move(newIndices);

  // Bounds of the positions (the first three floats of every vertex) and the sphere around the
  // box: its centre, reaching the corners.
  SXVector& low = mesh.boundsMin;
  SXVector& high = mesh.boundsMax;
  low = high = mesh.sphereCentre = SXVector{};
  mesh.sphereRadius = 0;
  for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
    float p[3];
    std::memcpy(p, &mesh.vertices[size_t(i) * mesh.vertexSize], sizeof p);
    const SXVector v{p[0], p[1], p[2]};
    if (i == 0) {
      low = high = v;
    } else {
      low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
      high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
  }
  if (mesh.vertexCount > 0) {
    mesh.sphereCentre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    const float dx = high.x - mesh.sphereCentre.x, dy = high.y - mesh.sphereCentre.y,
                dz = high.z - mesh.sphereCentre.z;
    mesh.sphereRadius = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  return Result::Ok;
}

void TSXMesh::MergeVertices() {
  if (vertexCount == 0 || vertexSize == 0 || vertices.size() < size_t(vertexCount) * vertexSize) return;
  const uint32_t oldCount = vertexCount;
  // Each vertex maps to the slot of the first earlier vertex with the same bytes, or to the next
  // free slot. A table of first occurrences gives the same first match as comparing with every
  // earlier vertex in order, without the quadratic cost.
  std::vector<uint32_t> remap(vertexCount);
  std::unordered_map<std::string_view, uint32_t> firstWithBytes;
  firstWithBytes.reserve(vertexCount);
  uint32_t duplicates = 0;
  for (uint32_t i = 0; i < vertexCount; ++i) {
    const std::string_view bytes(reinterpret_cast<const char*>(&vertices[size_t(i) * vertexSize]),
                                 vertexSize);
    auto [it, inserted] = firstWithBytes.try_emplace(bytes, i);
    if (inserted) {
      remap[i] = i - duplicates;
    } else {
      remap[i] = remap[it->second];
      ++duplicates;
    }
  }
  // Slots only move downwards, so one forward pass moves every vertex safely. The table above
  // points into the vertex bytes: it is not used past this point.
  firstWithBytes.clear();
  for (uint32_t i = 0; i < vertexCount; ++i)
    if (remap[i] != i)
      std::memmove(&vertices[size_t(remap[i]) * vertexSize], &vertices[size_t(i) * vertexSize], vertexSize);
  vertexCount -= duplicates;
  vertices.resize(size_t(vertexCount) * vertexSize);
  for (uint16_t& index : indices)
    if (index < oldCount) index = uint16_t(remap[index]);  // a bad index stays bad: never drawn
  MarkChanged();
}

std::vector<TSXMesh::DrawRange> TSXMesh::DrawRanges() const {
  std::vector<DrawRange> ranges;
  const uint32_t perDraw = std::max<uint32_t>(maxPrimitiveCount, 1);
  uint32_t first = 0;
  const uint32_t total = uint32_t(indices.size());
  while (total - first >= 3) {
    const uint32_t triangles = std::min(perDraw, (total - first) / 3);
    ranges.push_back(DrawRange{first, triangles * 3});
    first += triangles * 3;
  }
  return ranges;
}

bool TSXMesh::IndicesValid() const {
  return std::all_of(indices.begin(), indices.end(), [&](uint16_t i) { return i < vertexCount; });
}
