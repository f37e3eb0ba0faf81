// The batched quad pipeline of the OpenGL back end: every queued quad of a frame is written once
// into a streaming vertex buffer, and each run of consecutive quads sharing texture, blend,
// filter and queue becomes one indexed draw call. Private to the back end; needs a current
// context.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Graphics.h"

class GlRenderer;

namespace gl {

class SpriteBatch {
 public:
  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  [[nodiscard]] bool Ok() const { return program_ != 0; }

  struct Result {
    int drawCalls = 0;
    int quads = 0;
  };
  // Draws the world queue far to near (stable among equal z), depth-tested at each quad's depth
  // without writing depth, then the screen queue in push order with depth test off. Quads whose
  // texture is empty are skipped. Leaves blending and depth state as it found them: off.
  Result Draw(const std::vector<QueuedQuad>& world, const std::vector<QueuedQuad>& screen,
              GlRenderer& renderer);

 private:
  struct Vertex {
    float x, y, z;    // screen pixels (y downward) and depth 0..1
    uint32_t colour;  // ARGB, read by GL as BGRA bytes
    float u, v;
  };
  struct Run {
    uint32_t firstQuad;
    uint32_t quadCount;
    TKitTexture* texture;
    int blend;
    bool bilinear;
    bool world;
  };

  void Append(const QueuedQuad& quad, bool world);
  // Maps room for the given number of quads in the streaming buffer; null if mapping failed.
  Vertex* MapVertices(size_t quads);
  void EnsureIndexCapacity(size_t quads);

  uint32_t program_ = 0;
  uint32_t vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  uint32_t pointSampler_ = 0, bilinearSampler_ = 0;
  size_t indexCapacityQuads_ = 0;
  // The streaming buffer is one store used as a ring: each frame writes the region after the
  // previous frame's, wrapping to the start when the end is reached, and a fence per frame tells
  // when the GPU has finished with a region. Writes wait only for draws several frames old
  // (normally long done), and the store stays the same memory: a fresh store every frame costs
  // page faults that dominate a software renderer. It grows (a new store) only when one frame
  // needs more than a third of it.
  struct Segment {
    void* fence;  // GLsync
    size_t begin, end;
  };
  void WaitForRegion(size_t begin, size_t end);
  size_t streamCapacityBytes_ = 0;
  size_t streamOffsetBytes_ = 0;
  std::vector<Segment> segments_;
  Vertex* vertices_ = nullptr;  // the mapped region while a frame is being written
  uint32_t quadCount_ = 0;
  std::vector<uint32_t> worldOrder_;
  std::vector<Run> runs_;
};

}  // namespace gl
