// The lit-mesh pipeline of the OpenGL back end: frames of the tree that show a mesh are drawn
// textured, per-vertex lit by the scene's directional lights, depth-tested. Private to the back
// end; needs a current context.
#pragma once

#include <cstdint>

#include "platform/Graphics.h"

class GlRenderer;

namespace gl {

class MeshPipeline {
 public:
  MeshPipeline();
  ~MeshPipeline();
  MeshPipeline(const MeshPipeline&) = delete;
  MeshPipeline& operator=(const MeshPipeline&) = delete;

  [[nodiscard]] bool Ok() const { return program_ != 0; }

  // Draws root and every frame below it that shows a mesh; returns the draw calls issued.
  int Draw(const TSXScene& scene, TSXFrame* root, GlRenderer& renderer);

  // (Re)fills the copy's GL buffers and vertex array from the mesh's bytes and format code.
  static void Upload(const TSXMesh& mesh, GpuCopy& copy);
  // Deletes the copy's GL objects.
  static void Release(GpuCopy& copy);

 private:
  int DrawTree(TSXFrame* frame, const SXMatrix& parentWorld, GlRenderer& renderer);

  uint32_t program_ = 0;
  uint32_t sampler_ = 0;
  int worldLocation_ = -1, viewProjectionLocation_ = -1, eyeLocation_ = -1;
  int lightCountLocation_ = -1, toLightLocation_ = -1, lightLevelsLocation_ = -1, ambientLocation_ = -1;
};

}  // namespace gl
