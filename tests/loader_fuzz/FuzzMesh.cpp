// Meshes: the .sx reader, then the merge of identical vertices and the draw ranges the renderer
// would issue.
#include <stdio.h>

#include <memory>

#include "LoaderFuzz.h"
#include "platform/Graphics.h"
#include "platform/MeshFile.h"

namespace loaderfuzz {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

int FuzzMesh(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen wants at least one byte
  std::unique_ptr<std::FILE, FileCloser> file(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
  if (!file) return 0;
  TSXMesh mesh(nullptr);
  mesh.maxPrimitiveCount = 7;  // small, so that draws are split into many ranges
  if (ReadSXMesh(file.get(), mesh) != SXReadResult::Ok) {
    if (!mesh.vertices.empty() || !mesh.indices.empty())
      Broken("a refused mesh holds no vertices or indices");
    return 0;
  }
  if (mesh.vertices.size() != size_t(mesh.vertexCount) * mesh.vertexSize) Broken("vertex block size");
  if (!mesh.IndicesValid()) Broken("a loaded mesh has only valid indices");
  const uint32_t before = mesh.VertexCount();
  mesh.MergeVertices();
  if (mesh.VertexCount() > before || !mesh.IndicesValid()) Broken("merging keeps every index valid");
  uint32_t drawn = 0;
  for (const TSXMesh::DrawRange& range : mesh.DrawRanges()) {
    if (range.firstIndex != drawn || range.indexCount % 3 != 0 || range.indexCount == 0 ||
        range.indexCount > 3 * mesh.maxPrimitiveCount)
      Broken("draw ranges follow each other in whole triangles");
    drawn += range.indexCount;
  }
  if (drawn != mesh.indices.size() / 3 * 3) Broken("every whole triangle is drawn once");
  return 0;
}

}  // namespace loaderfuzz
