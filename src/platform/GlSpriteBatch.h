// The batched quad pipeline of the OpenGL back end: every queued quad of a frame becomes one
// small instance record, written once into a streaming buffer, and each run of consecutive quads
// sharing texture, blend, filter and queue is drawn as instances of one four-corner quad. The
// vertex shader rebuilds each corner from the record bit for bit as the queue holds it, so the
// picture is the one separate vertices gave. Private to the back end; needs a current context.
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
    size_t uploadBytes = 0;  // instance records copied for the GPU
  };
  // Draws the world queue far to near (stable among equal z), depth-tested at each quad's depth
  // without writing depth, then the screen queue in push order with depth test off. Quads whose
  // texture is empty are skipped. Leaves blending and depth state as it found them: off.
  Result Draw(const std::vector<QueuedQuad>& world, const std::vector<QueuedQuad>& screen,
              GlRenderer& renderer);

 private:
  // A quad turned about its anchor or an upright box, one colour (see QuadShape).
  struct Compact {
    float place[4];    // anchor x, y (screen pixels, y down), depth 0..1, shape kind
    float corners[4];  // as the kind says
    float texture[4];  // u left, v top, u right, v bottom
    uint32_t colour;   // ARGB
  };
  // Any other quad: its four corners as given.
  struct Free {
    float place[4];
    float corners[8];  // x, y of top-left, top-right, bottom-left, bottom-right
    float texture[8];  // u, v of the same
    uint32_t colours[4];
  };
  // Quads of one run drawn from one of the two streams.
  struct Piece {
    bool free;
    uint32_t first, count;  // instances in that stream
  };
  struct Run {
    uint32_t firstPiece, pieceCount;
    uint32_t quadCount;
    TKitTexture* texture;
    int blend;
    bool bilinear;
    bool world;
  };
  // A buffer written afresh each frame. Frames take turns among a few stores so that a frame's
  // write never lands on a store the renderer may still be reading; a store only grows.
  struct Stream {
    static constexpr int kStores = 3;
    uint32_t buffer[kStores] = {};
    size_t capacity[kStores] = {};
    int current = 0;
  };

  void Append(const QueuedQuad& quad, bool world);
  // Copies bytes into the stream's next store.
  static void Upload(Stream& stream, const void* data, size_t bytes);
  // Points the instance attributes at the given instance of the stream's current store.
  void PointAttributes(const Stream& stream, bool free, size_t firstInstance);

  uint32_t program_ = 0;
  uint32_t vertexArray_ = 0, indexBuffer_ = 0;
  int pointedFree_ = -1;  // which attributes are enabled: the free ones (1) or not (0)
  uint32_t pointSampler_ = 0, bilinearSampler_ = 0;
  Stream compactStream_, freeStream_;
  std::vector<Compact> compact_;
  std::vector<Free> free_;
  std::vector<Piece> pieces_;
  std::vector<uint32_t> worldOrder_;
  std::vector<Run> runs_;
};

}  // namespace gl
