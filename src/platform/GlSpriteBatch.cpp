// Batched quads: one vertex upload per frame, one draw call per run of equal render state.
#include "platform/GlSpriteBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

#include "platform/GlRenderer.h"
#include "platform/GlShader.h"

namespace gl {

namespace {

// Screen pixels (640 × 480, y down) straight to clip space; z is the quad's depth 0..1.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTexCoord;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
  gl_Position = vec4(aPosition.x / 320.0 - 1.0, 1.0 - aPosition.y / 240.0, aPosition.z * 2.0 - 1.0, 1.0);
  vColour = aColour;
  vTexCoord = aTexCoord;
}
)";

// The vertex colour modulates all four channels of the texel: fades change only alpha.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vTexCoord) * vColour; }
)";

// Any value other than the two blending modes counts as opaque. Append compares this reduced
// value, so quads with blend 0 and 7 share a run instead of splitting it.
int EffectiveBlend(int blend) {
  return blend == BlendAdd || blend == BlendAlpha ? blend : BlendOpaque;
}

// The factors use the fragment's alpha, after texel and vertex colour are multiplied. With source
// 0.8, alpha 0.5 and destination 0.4, add gives 0.4 + 0.4 = 0.8 and alpha gives 0.4 + 0.2 = 0.6.
void ApplyBlend(int blend) {
  switch (blend) {
    case BlendAdd:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case BlendAlpha:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    default:
      glDisable(GL_BLEND);
      break;
  }
}

// Neither filter asks for mipmaps, so a texture with a single level is enough. The caller owns the
// returned name.
GLuint MakeSampler(GLint filter) {
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return sampler;
}

}  // namespace

SpriteBatch::SpriteBatch() {
  program_ = BuildProgram("sprite", kVertexShader, kFragmentShader);
  // On failure the other names stay 0, Ok() is false and Draw returns before touching them.
  if (!program_) return;
  glUseProgram(program_);
  // Unit 0 must match the unit Draw uses for its textures and samplers.
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // This binding is stored in the vertex array object, so Draw gets the indices by binding
  // vertexArray_ alone. The vertex buffer is captured by each glVertexAttribPointer call instead,
  // so it must be bound before them.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, x)));
  // ARGB words are B, G, R, A bytes in memory: GL_BGRA reads them straight into RGBA.
  glEnableVertexAttribArray(1);
  // Normalised bytes reach the shader as 0..1: 0x80FF0000 arrives as red 1, green 0, blue 0, alpha
  // about 0.5.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, colour)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glBindVertexArray(0);

  pointSampler_ = MakeSampler(GL_NEAREST);
  bilinearSampler_ = MakeSampler(GL_LINEAR);
}

SpriteBatch::~SpriteBatch() {
  for (Segment& segment : segments_) glDeleteSync(static_cast<GLsync>(segment.fence));
  if (program_) glDeleteProgram(program_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (pointSampler_) glDeleteSamplers(1, &pointSampler_);
  if (bilinearSampler_) glDeleteSamplers(1, &bilinearSampler_);
}

void SpriteBatch::WaitForRegion(size_t begin, size_t end) {
  size_t kept = 0;
  for (Segment& segment : segments_) {
    GLsync fence = static_cast<GLsync>(segment.fence);
    // Both ranges are half-open, so neighbours such as [0, 9600) and [9600, 19200) do not overlap.
    const bool overlaps = segment.begin < end && segment.end > begin;
    // Overlapping regions must be finished (wait, flushing what is queued); others are only
    // polled and dropped once finished.
    const GLenum status = overlaps
                              ? glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(10'000'000'000))
                              : glClientWaitSync(fence, 0, 0);
    if (overlaps || status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED) {
      glDeleteSync(fence);
    } else {
      // Compacts in place: kept never passes the segment being read, and the survivors keep their
      // order.
      segments_[kept++] = segment;
    }
  }
  segments_.resize(kept);
}

// Leaves vertexBuffer_ bound to GL_ARRAY_BUFFER, which Draw relies on when it unmaps. The caller
// advances streamOffsetBytes_ once it knows how many quads were really written.
SpriteBatch::Vertex* SpriteBatch::MapVertices(size_t quads) {
  const size_t bytes = quads * 4 * sizeof(Vertex);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // A quad takes 4 × 24 = 96 bytes, so the 4 MiB minimum store serves frames of up to 14,563
  // quads. A frame of 20,000 needs 1,920,000 bytes and gets a store of 7,680,000.
  if (bytes * 3 > streamCapacityBytes_) {
    constexpr size_t kMinimumStore = size_t(4) << 20;
    streamCapacityBytes_ = std::max(bytes * 4, kMinimumStore);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamCapacityBytes_), nullptr, GL_STREAM_DRAW);
    for (Segment& segment : segments_) glDeleteSync(static_cast<GLsync>(segment.fence));
    segments_.clear();  // the old store lives on in the driver until its draws are done
    streamOffsetBytes_ = 0;
  } else if (streamOffsetBytes_ + bytes > streamCapacityBytes_) {
    // A frame's region is never split across the end. At offset 4,185,600 of a 4,194,304-byte
    // store, 100 quads (9,600 bytes) do not fit, so they go to the start.
    streamOffsetBytes_ = 0;
  }
  // The unsynchronised mapping below does no waiting of its own; without this call the CPU could
  // overwrite vertices that queued draws still read.
  WaitForRegion(streamOffsetBytes_, streamOffsetBytes_ + bytes);
  void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(streamOffsetBytes_), GLsizeiptr(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  return static_cast<Vertex*>(mapped);
}

// The index pattern is the same for every frame, so the buffer is rewritten only when it grows.
// Doubling keeps that rare: from 1024, a need for 5000 quads gives 8192.
void SpriteBatch::EnsureIndexCapacity(size_t quads) {
  if (quads <= indexCapacityQuads_) return;
  size_t capacity = std::max<size_t>(indexCapacityQuads_ * 2, 1024);
  while (capacity < quads) capacity *= 2;
  // Corners are pushed top-left, top-right, bottom-left, bottom-right: two triangles 0-1-2, 2-1-3.
  std::vector<uint32_t> indices(capacity * 6);
  for (size_t q = 0; q < capacity; ++q) {
    // Quad 2 has base 8 and gets the indices 8, 9, 10, 10, 9, 11.
    const uint32_t base = uint32_t(q * 4);
    uint32_t* i = &indices[q * 6];
    i[0] = base;
    i[1] = base + 1;
    i[2] = base + 2;
    i[3] = base + 2;
    i[4] = base + 1;
    i[5] = base + 3;
  }
  // GL_ELEMENT_ARRAY_BUFFER means the bound vertex array's index buffer, so vertexArray_ has to be
  // bound before the upload.
  glBindVertexArray(vertexArray_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  indexCapacityQuads_ = capacity;
}

// Needs a mapped vertices_ and a non-null texture. Only the latest run can be extended, which
// keeps the drawing order: textures A, A, B, A make three runs, not two.
void SpriteBatch::Append(const QueuedQuad& quad, bool world) {
  if (quad.texture->Empty()) return;
  const int blend = EffectiveBlend(quad.blend);
  if (runs_.empty() || runs_.back().texture != quad.texture || runs_.back().blend != blend ||
      runs_.back().bilinear != quad.bilinear || runs_.back().world != world)
    runs_.push_back(Run{quadCount_, 0, quad.texture, blend, quad.bilinear, world});
  ++runs_.back().quadCount;
  // A depth outside 0..1 would be clipped away: 1.2 becomes 1.4 in clip space, past the far plane
  // at 1. Screen quads are not depth-tested, so 0 serves them all.
  const float z = world ? std::clamp(quad.z, 0.0f, 1.0f) : 0.0f;
  Vertex* out = vertices_ + size_t(quadCount_) * 4;
  for (int k = 0; k < 4; ++k) {
    const QuadVertex& v = quad.v[size_t(k)];
    out[k] = Vertex{quad.anchorX + v.x, quad.anchorY + v.y, z, v.colour, v.u, v.v};
  }
  // Raised last, because the new run's firstQuad and the vertex slot above both use the old count.
  ++quadCount_;
}

SpriteBatch::Result SpriteBatch::Draw(const std::vector<QueuedQuad>& world,
                                      const std::vector<QueuedQuad>& screen, GlRenderer& renderer) {
  Result result;
  if (!Ok() || (world.empty() && screen.empty())) return result;

  worldOrder_.resize(world.size());
  // Sorts indices rather than the quads, which leaves the caller's queue untouched and moves less
  // memory.
  for (uint32_t i = 0; i < worldOrder_.size(); ++i) worldOrder_[i] = i;
  std::stable_sort(worldOrder_.begin(), worldOrder_.end(),
                   [&](uint32_t a, uint32_t b) { return world[a].z > world[b].z; });

  glBindVertexArray(vertexArray_);
  // Room is reserved for both queues in full, though Append may skip some quads.
  vertices_ = MapVertices(world.size() + screen.size());
  if (!vertices_) {
    std::fprintf(stderr, "Graphics: cannot map the sprite vertex buffer\n");
    glBindVertexArray(0);
    return result;
  }
  quadCount_ = 0;
  runs_.clear();
  for (uint32_t i : worldOrder_) Append(world[i], true);
  for (const QueuedQuad& quad : screen) Append(quad, false);
  // The buffer must be unmapped before the draws below can read from it.
  glUnmapBuffer(GL_ARRAY_BUFFER);
  vertices_ = nullptr;
  // The division is exact, since the offset only ever advances by whole quads of 96 bytes.
  const GLint baseVertex = GLint(streamOffsetBytes_ / sizeof(Vertex));
  const size_t regionBegin = streamOffsetBytes_;
  streamOffsetBytes_ += size_t(quadCount_) * 4 * sizeof(Vertex);
  // Every quad was skipped: nothing will read the region, so it needs no fence.
  if (quadCount_ == 0) {
    glBindVertexArray(0);
    return result;
  }
  uint32_t longestRun = 0;
  // Each run reads the index buffer from its start, so the longest run sets the size needed, not
  // the frame's total.
  for (const Run& run : runs_) longestRun = std::max(longestRun, run.quadCount);
  EnsureIndexCapacity(longestRun);

  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  // World quads are tested against the depth already there but must not hide one another, as they
  // may be translucent.
  glDepthMask(GL_FALSE);

  // These start at values no run can have, so the first run sets all its state and later ones set
  // only what changed.
  int blend = -1;
  int depthPass = -1;  // 1 world (depth-tested), 0 screen
  int filter = -1;
  TKitTexture* texture = nullptr;
  for (const Run& run : runs_) {
    if (int(run.world) != depthPass) {
      depthPass = int(run.world);
      if (run.world) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
    }
    if (run.blend != blend) ApplyBlend(blend = run.blend);
    if (int(run.bilinear) != filter) {
      filter = int(run.bilinear);
      glBindSampler(0, run.bilinear ? bilinearSampler_ : pointSampler_);
    }
    if (run.texture != texture) {
      texture = run.texture;
      glBindTexture(GL_TEXTURE_2D, renderer.TextureName(*texture));
    }
    // Every quad's six indices are alike: a run starts at index 0 with its first vertex as base.
    glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(run.quadCount * 6), GL_UNSIGNED_INT, nullptr,
                             baseVertex + GLint(run.firstQuad * 4));
    ++result.drawCalls;
  }
  result.quads = int(quadCount_);
  // The fence goes in after the last draw, so once it signals the GPU has finished reading this
  // frame's region.
  segments_.push_back(
      Segment{glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), regionBegin, streamOffsetBytes_});

  // A bound sampler object overrides a texture's own filter and wrap settings, so it must not stay
  // on unit 0 for later draws.
  glBindSampler(0, 0);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // Clearing the depth buffer obeys this mask too; left off, a later depth clear would do nothing.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  return result;
}

}  // namespace gl
