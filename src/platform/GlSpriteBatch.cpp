// Batched quads: one instance record per quad, one upload per frame, one instanced draw per run
// of equal render state.
#include "platform/GlSpriteBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <epoxy/gl.h>
#endif
#include "platform/GlApi.h"
#include "platform/GlRenderer.h"
#include "platform/GlShader.h"

namespace gl {

namespace {

// Each instance is the four corners 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, as
// two triangles 0-1-2 and 2-1-3; gl_VertexID is the corner. Corners are chosen and mirrored,
// never computed, so that anchor + offset is the very sum separate vertices had. Screen pixels
// (640 × 480, y down) go straight to clip space; the depth is 0..1. Colours arrive as the bytes
// of ARGB words (B, G, R, A): swizzled here rather than by the vertex format, which GLES lacks.
// The body suits GLSL 3.30 and GLSL ES 3.00 alike: only the version line differs.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 aPlace;    // anchor x, y, depth, shape (0 turned, 1 box, 2 free)
layout(location = 1) in vec4 aCornerA;  // turned: top-left, top-right; box: left, top, right, bottom; free: top-left, top-right
layout(location = 2) in vec4 aCornerB;  // free: bottom-left, bottom-right
layout(location = 3) in vec4 aTexA;     // u left, v top, u right, v bottom; free: top-left, top-right
layout(location = 4) in vec4 aTexB;     // free: bottom-left, bottom-right
layout(location = 5) in vec4 aColour0;  // the colour of every corner, or of the top-left
layout(location = 6) in vec4 aColour1;  // free: top-right, bottom-left, bottom-right
layout(location = 7) in vec4 aColour2;
layout(location = 8) in vec4 aColour3;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
  int corner = gl_VertexID;
  bool right = (corner & 1) != 0;
  bool bottom = (corner & 2) != 0;
  vec2 offset;
  vec2 uv;
  vec4 colour = aColour0;
  if (aPlace.w < 1.5) {
    uv = vec2(right ? aTexA.z : aTexA.x, bottom ? aTexA.w : aTexA.y);
    if (aPlace.w < 0.5) {
      vec2 top = (right != bottom) ? aCornerA.zw : aCornerA.xy;
      offset = bottom ? -top : top;
    } else {
      offset = vec2(right ? aCornerA.z : aCornerA.x, bottom ? aCornerA.w : aCornerA.y);
    }
  } else {
    vec4 corners = bottom ? aCornerB : aCornerA;
    vec4 texCorners = bottom ? aTexB : aTexA;
    offset = right ? corners.zw : corners.xy;
    uv = right ? texCorners.zw : texCorners.xy;
    if (corner == 1) colour = aColour1;
    if (corner == 2) colour = aColour2;
    if (corner == 3) colour = aColour3;
  }
  vec2 position = aPlace.xy + offset;
  gl_Position = vec4(position.x / 320.0 - 1.0, 1.0 - position.y / 240.0, aPlace.z * 2.0 - 1.0, 1.0);
  vColour = colour.bgra;
  vTexCoord = uv;
}
)";

// The vertex colour modulates all four channels of the texel: fades change only alpha.
constexpr const char* kFragmentShader = R"(
precision highp float;
precision highp sampler2D;
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vTexCoord) * vColour; }
)";

// Folds every other blend value into BlendOpaque, so that quads differing only in such values
// compare equal in Append and share a run.
int EffectiveBlend(int blend) {
  return blend == BlendAdd || blend == BlendAlpha ? blend : BlendOpaque;
}

// Both blended modes scale the source by its alpha, and they differ in what is kept of the target.
// Source 0.8 at alpha 0.25 over 0.4 gives 0.2 + 0.4 = 0.6 when added, and 0.2 + 0.3 = 0.5 when
// alpha-blended.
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

// A sampler bound to a texture unit overrides the texture's own filter and wrap settings, so one
// picture can be drawn with either filter without touching its parameters. Clamping stops
// filtering at an edge from mixing in texels of the opposite edge.
GLuint MakeSampler(GLint filter) {
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return sampler;
}

// These numbers must match the layout locations in the vertex shader. The three further corner
// colours follow kColour0 directly, at 6 to 8.
constexpr GLuint kPlace = 0, kCornerA = 1, kCornerB = 2, kTexA = 3, kTexB = 4, kColour0 = 5;
// Attributes only free quads read.
constexpr GLuint kFreeOnly[] = {kCornerB, kTexB, kColour0 + 1, kColour0 + 2, kColour0 + 3};

// The offset counts bytes into whichever buffer is bound to GL_ARRAY_BUFFER at this moment, so the
// store must be bound before the call.
void FloatAttribute(GLuint index, size_t stride, size_t offset) {
  glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
}
// Normalised bytes reach the shader as 0..1. On a little-endian machine the word 0x80FF0000 lies
// in memory as 00 00 FF 80 and arrives as about (0, 0, 1, 0.5), which the shader's swizzle turns
// into half-transparent red.
void ColourAttribute(GLuint index, size_t stride, size_t offset) {
  glVertexAttribPointer(index, 4, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride),
                        reinterpret_cast<void*>(offset));
}

}  // namespace

SpriteBatch::SpriteBatch() {
  program_ = BuildVersionedProgram("sprite", kVertexShader, kFragmentShader);
  // The remaining names stay 0 here. Ok() then reports false, Draw returns at once and the
  // destructor skips what was never made.
  if (!program_) return;
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &indexBuffer_);
  // The vertex array records the index buffer binding, the divisors and the enabled attributes, so
  // it must be bound before they are set, and Draw gets them all back by binding it.
  glBindVertexArray(vertexArray_);
  const uint8_t corners[6] = {0, 1, 2, 2, 1, 3};
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  // A divisor of 1 advances an attribute once per instance, so all four corners read the same
  // record. The free-only attributes get theirs here too, although they are enabled later.
  for (GLuint index = kPlace; index <= kColour0 + 3; ++index) glVertexAttribDivisor(index, 1);
  for (GLuint index : {kPlace, kCornerA, kTexA, kColour0}) glEnableVertexAttribArray(index);
  glBindVertexArray(0);
  for (Stream* stream : {&compactStream_, &freeStream_}) glGenBuffers(Stream::kStores, stream->buffer);

  pointSampler_ = MakeSampler(GL_NEAREST);
  bilinearSampler_ = MakeSampler(GL_LINEAR);
}

SpriteBatch::~SpriteBatch() {
  if (program_) glDeleteProgram(program_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  for (Stream* stream : {&compactStream_, &freeStream_})
    if (stream->buffer[0]) glDeleteBuffers(Stream::kStores, stream->buffer);
  if (pointSampler_) glDeleteSamplers(1, &pointSampler_);
  if (bilinearSampler_) glDeleteSamplers(1, &bilinearSampler_);
}

// Replaces the contents from offset 0. Draw must upload before it points attributes, because this
// moves stream.current to the store just written. An empty upload leaves the stream alone, and no
// piece refers to it in that frame.
void SpriteBatch::Upload(Stream& stream, const void* data, size_t bytes) {
  if (bytes == 0) return;
  stream.current = (stream.current + 1) % Stream::kStores;
  const int i = stream.current;
  glBindBuffer(GL_ARRAY_BUFFER, stream.buffer[i]);
  if (bytes > stream.capacity[i]) {
    // Half as much again is reserved so that slowly growing frames do not reallocate each time,
    // with 64 KiB as the floor: 100000 bytes reserve 150000, while 10000 reserve 65536.
    stream.capacity[i] = std::max(bytes + bytes / 2, size_t(64) << 10);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stream.capacity[i]), nullptr, GL_STREAM_DRAW);
  }
  // OpenGL ES takes the path WebGL2 allows, a plain glBufferSubData. Desktop OpenGL maps the
  // range, synchronised (Mesa's no-op driver, which the tests use, cannot take glBufferSubData
  // here). Neither waits on a fence nor writes where the GPU may still read without it knowing.
  if (gl::IsEs()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
    return;
  }
  void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_WRITE_BIT);
  if (!mapped) {
    std::fprintf(stderr, "Graphics: cannot map the sprite instance buffer\n");
    return;
  }
  std::memcpy(mapped, data, bytes);
  glUnmapBuffer(GL_ARRAY_BUFFER);
}

// The first instance is expressed through the attribute offsets, since OpenGL 3.3 and ES 3.0 have
// no base-instance draw. A Compact record is 52 bytes, so a piece starting at instance 10 reads
// from byte 520. The vertex array must be bound.
void SpriteBatch::PointAttributes(const Stream& stream, bool free, size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, stream.buffer[stream.current]);
  // pointedFree_ mirrors what the vertex array has enabled, and that survives from frame to frame.
  // It starts at -1, so the first call sets the attributes either way.
  if (int(free) != pointedFree_) {
    pointedFree_ = int(free);
    for (GLuint index : kFreeOnly) {
      if (free) {
        glEnableVertexAttribArray(index);
      } else {
        glDisableVertexAttribArray(index);
      }
    }
  }
  if (free) {
    const size_t stride = sizeof(Free), base = firstInstance * stride;
    FloatAttribute(kPlace, stride, base + offsetof(Free, place));
    FloatAttribute(kCornerA, stride, base + offsetof(Free, corners));
    FloatAttribute(kCornerB, stride, base + offsetof(Free, corners) + 4 * sizeof(float));
    FloatAttribute(kTexA, stride, base + offsetof(Free, texture));
    FloatAttribute(kTexB, stride, base + offsetof(Free, texture) + 4 * sizeof(float));
    for (GLuint k = 0; k < 4; ++k)
      ColourAttribute(kColour0 + k, stride, base + offsetof(Free, colours) + k * sizeof(uint32_t));
  } else {
    const size_t stride = sizeof(Compact), base = firstInstance * stride;
    FloatAttribute(kPlace, stride, base + offsetof(Compact, place));
    FloatAttribute(kCornerA, stride, base + offsetof(Compact, corners));
    FloatAttribute(kTexA, stride, base + offsetof(Compact, texture));
    ColourAttribute(kColour0, stride, base + offsetof(Compact, colour));
  }
}

// Adds a quad to the end of the frame's lists. Only the last run is considered for joining:
// merging into an earlier one would draw the quad before others queued ahead of it.
void SpriteBatch::Append(const QueuedQuad& quad, bool world) {
  if (quad.texture->Empty()) return;
  const int blend = EffectiveBlend(quad.blend);
  if (runs_.empty() || runs_.back().texture != quad.texture || runs_.back().blend != blend ||
      runs_.back().bilinear != quad.bilinear || runs_.back().world != world)
    runs_.push_back(Run{uint32_t(pieces_.size()), 0, 0, quad.texture, blend, quad.bilinear, world});
  Run& run = runs_.back();
  ++run.quadCount;
  const bool free = quad.v.kind() == QuadShape::Free;
  // A run is split into pieces wherever the record kind changes, which keeps the quads in order
  // across two streams. Compact, compact, free, compact gives pieces (first 0, count 2), (0, 1)
  // and (2, 1). The pieceCount test stops a new run from extending the previous run's last piece.
  if (run.pieceCount == 0 || pieces_.back().free != free) {
    pieces_.push_back(Piece{free, uint32_t(free ? free_.size() : compact_.size()), 0});
    ++run.pieceCount;
  }
  ++pieces_.back().count;
  // A depth outside 0..1 would be clipped away, so world quads are held to the range. Screen quads
  // are drawn without a depth test, and 0 merely keeps them inside the clip volume.
  const float z = world ? std::clamp(quad.z, 0.0f, 1.0f) : 0.0f;
  const QuadShape& shape = quad.v;
  if (free) {
    Free& out = free_.emplace_back();
    out.place[0] = quad.anchorX;
    out.place[1] = quad.anchorY;
    out.place[2] = z;
    out.place[3] = 2;
    for (size_t k = 0; k < 4; ++k) {
      const QuadVertex& v = shape.Corners()[k];
      out.corners[k * 2] = v.x;
      out.corners[k * 2 + 1] = v.y;
      out.texture[k * 2] = v.u;
      out.texture[k * 2 + 1] = v.v;
      out.colours[k] = v.colour;
    }
  } else {
    // A turned quad stores only its top corners, and the shader negates them for the opposite
    // ones: top-left (-8, -4) yields bottom-right (8, 4). A box uses the same four floats as its
    // left, top, right and bottom edges.
    const float* a = shape.Offsets();
    const float* uv = shape.TextureRect();
    compact_.push_back(
        Compact{{quad.anchorX, quad.anchorY, z, shape.kind() == QuadShape::Turned ? 0.0f : 1.0f},
                {a[0], a[1], a[2], a[3]},
                {uv[0], uv[1], uv[2], uv[3]},
                shape.Colour()});
  }
}

// Builds the records and runs on the CPU, uploads both streams, then replays the runs. World quads
// are tested against the depth already in the target, which RenderScene fills by drawing the
// meshes first.
SpriteBatch::Result SpriteBatch::Draw(const std::vector<QueuedQuad>& world,
                                      const std::vector<QueuedQuad>& screen, GlRenderer& renderer) {
  Result result;
  if (!Ok() || (world.empty() && screen.empty())) return result;

  // Indices are sorted rather than quads, which leaves the caller's queue untouched. Depths 0.2,
  // 0.9, 0.9 give the order 1, 2, 0.
  worldOrder_.resize(world.size());
  for (uint32_t i = 0; i < worldOrder_.size(); ++i) worldOrder_[i] = i;
  std::stable_sort(worldOrder_.begin(), worldOrder_.end(),
                   [&](uint32_t a, uint32_t b) { return world[a].z > world[b].z; });

  compact_.clear();
  free_.clear();
  pieces_.clear();
  runs_.clear();
  // World quads go in before screen quads, so the screen queue ends up on top. The world flag is
  // part of a run's state, so no run spans both queues.
  for (uint32_t i : worldOrder_) Append(world[i], true);
  for (const QueuedQuad& quad : screen) Append(quad, false);
  // Reached with no runs when every quad had an empty texture; no GL state has been changed yet.
  if (runs_.empty()) return result;

  result.uploadBytes = compact_.size() * sizeof(Compact) + free_.size() * sizeof(Free);
  glBindVertexArray(vertexArray_);
  Upload(compactStream_, compact_.data(), compact_.size() * sizeof(Compact));
  Upload(freeStream_, free_.data(), free_.size() * sizeof(Free));

  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  // With depth writes off, a world quad can be hidden by a mesh but never by another quad, so
  // blended quads overlap purely by drawing order.
  glDepthMask(GL_FALSE);

  // These starting values match no run, so the first run sets every piece of state whatever
  // earlier drawing left behind.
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
      // TextureName may upload the picture, binding it on the way. As an argument it is finished
      // before this bind, and texture unit 0 must already be active.
      glBindTexture(GL_TEXTURE_2D, renderer.TextureName(*texture));
    }
    for (uint32_t p = run.firstPiece; p < run.firstPiece + run.pieceCount; ++p) {
      const Piece& piece = pieces_[p];
      PointAttributes(piece.free ? freeStream_ : compactStream_, piece.free, piece.first);
      glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, nullptr, GLsizei(piece.count));
    }
    // Counted per run, not per piece: a run of three pieces adds one here.
    ++result.drawCalls;
    result.quads += int(run.quadCount);
  }

  // A sampler left on unit 0 would go on overriding the parameters of textures drawn there later.
  glBindSampler(0, 0);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // Depth writes come back on because clearing the depth buffer obeys this mask as well.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  return result;
}

}  // namespace gl
