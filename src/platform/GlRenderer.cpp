// The OpenGL back end: frame target, resource bookkeeping and the order of a scene's passes.
#include "platform/GlRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <epoxy/gl.h>
#endif
#include "platform/GlApi.h"
#include "platform/GlMeshPipeline.h"
#include "platform/GlSpriteBatch.h"
#include "platform/Graphics.h"

namespace {

// Uploads ARGB words as an RGBA8 texture. Desktop OpenGL takes the words as they are (BGRA with
// the reversed packed type); OpenGL ES and WebGL2 know RGBA bytes only, so the texels are
// reordered on the way (the same bytes arrive either way).
}  // namespace

GlRenderer::GlRenderer() {
  sprites_ = std::make_unique<gl::SpriteBatch>();
  meshes_ = std::make_unique<gl::MeshPipeline>();

  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  const uint32_t white = 0xFFFFFFFF;
  gl::TexImageArgb(1, 1, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);

  ok_ = sprites_->Ok() && meshes_->Ok() && CreateFrameTarget();
  if (ok_) {
    BindFrameTarget();
    Clear(true, true, 0xFF000000, 1.0f);
  }
}

GlRenderer::~GlRenderer() {
  // Whatever still has a GL copy loses it here; the pictures and meshes themselves live on and
  // upload again on a later renderer.
  for (TKitTexture* texture : textures_) {
    glDeleteTextures(1, &texture->Gpu->texture);
    texture->Gpu.reset();
  }
  // The GL names are recorded only in the GpuCopy, so they are deleted before the copy is reset.
  for (TSXMesh* mesh : gpuMeshes_) {
    gl::MeshPipeline::Release(*mesh->Gpu);
    mesh->Gpu.reset();
  }
  sprites_.reset();
  meshes_.reset();
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colourTexture_) glDeleteTextures(1, &colourTexture_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

bool GlRenderer::CreateFrameTarget() {
  // Colour without alpha, as the game's X8R8G8B8 back buffer: read-backs are always opaque.
  glGenTextures(1, &colourTexture_);
  glBindTexture(GL_TEXTURE_2D, colourTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kWidth, kHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "Graphics: off-screen frame target incomplete (0x%x)\n", unsigned(status));
    return false;
  }
  return true;
}

void GlRenderer::BindFrameTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kWidth, kHeight);
}

void GlRenderer::Clear(bool colour, bool depth, uint32_t argb, float depthValue) {
  GLbitfield mask = 0;
  if (colour) {
    glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                 float(argb & 0xFF) / 255.0f, 1.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    if (gl::IsEs()) {
      glClearDepthf(depthValue);  // OpenGL ES has the float form only
    } else {
      glClearDepth(depthValue);
    }
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) glClear(mask);
}

void GlRenderer::RenderScene(TSXScene& scene, TSXFrame* root) {
  lastDrawCalls_ = 0;
  lastQuadCount_ = 0;
  lastUploadBytes_ = 0;
  if (!ok_) return;
  BindFrameTarget();
  // Every render starts with a clear depth buffer: the windowed game never asks for one.
  Clear(false, true, 0, 1.0f);
  lastDrawCalls_ += meshes_->Draw(scene, root, *this);
  const gl::SpriteBatch::Result quads = sprites_->Draw(scene.WorldQueue(), scene.ScreenQueue(), *this);
  lastDrawCalls_ += quads.drawCalls;
  lastQuadCount_ = quads.quads;
  lastUploadBytes_ = quads.uploadBytes;
  // The frame goes to the renderer now: a software renderer starts drawing it at once, and a
  // device that never presents (hidden) would otherwise pile up every frame's commands.
  glFlush();
  if (++scenes_ % 64 == 0) ReleaseIdleTextures();
}

void GlRenderer::ReleaseIdleTextures() {
  std::vector<TKitTexture*> idle;
  for (TKitTexture* texture : textures_)
    if (scenes_ - texture->Gpu->lastDrawn > kIdleScenesBeforeRelease) idle.push_back(texture);
  for (TKitTexture* texture : idle) texture->DropGpuCopy();
}

// The smaller of the two ratios wins: 1920 × 1080 gives min(3, 2.25) = 2.25, so a 1440 × 1080
// picture at x = 240, y = 0. A size of zero or less gives an empty rectangle.
GlRenderer::Rect GlRenderer::FitRect(int drawableWidth, int drawableHeight) {
  Rect r;
  if (drawableWidth <= 0 || drawableHeight <= 0) return r;
  const double scale = std::min(double(drawableWidth) / kWidth, double(drawableHeight) / kHeight);
  // Adding 0.5 rounds to the nearest pixel, and the min keeps that from passing the drawable's
  // edge.
  r.width = std::min(drawableWidth, int(kWidth * scale + 0.5));
  r.height = std::min(drawableHeight, int(kHeight * scale + 0.5));
  r.x = (drawableWidth - r.width) / 2;
  r.y = (drawableHeight - r.height) / 2;
  return r;
}

GlRenderer::Rect GlRenderer::WholeMultipleRect(int drawableWidth, int drawableHeight) {
  Rect r;
  // Integer division drops the remainder: 1920 × 1080 gives min(3, 2) = 2, so 1280 × 960 at (320,
  // 60). A 600 × 480 drawable gives 0 and the empty result.
  const int scale = std::min(drawableWidth / kWidth, drawableHeight / kHeight);
  if (scale < 1) return r;
  r.width = kWidth * scale;
  r.height = kHeight * scale;
  r.x = (drawableWidth - r.width) / 2;
  r.y = (drawableHeight - r.height) / 2;
  return r;
}

void GlRenderer::PresentTo(int drawableWidth, int drawableHeight, bool smooth) {
  if (!ok_ || drawableWidth <= 0 || drawableHeight <= 0) return;
  // The picture centred; the bars stay black.
  Rect fit = smooth ? Rect{} : WholeMultipleRect(drawableWidth, drawableHeight);
  // Zero width means either that smooth scaling was asked for or that not even 1× fits.
  if (fit.width == 0) fit = FitRect(drawableWidth, drawableHeight);
  const int x = fit.x, y = fit.y, width = fit.width, height = fit.height;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Whole multiples keep their pixels sharp unless smooth scaling was asked for; 1× is a copy.
  const bool whole = width % kWidth == 0 && height % kHeight == 0 && width / kWidth == height / kHeight;
  // At 1280 × 960 the choice follows smooth: linear when it is true, nearest when false. At 640 ×
  // 480 it is nearest either way.
  const bool sharp = whole && (!smooth || width == kWidth);
  glBlitFramebuffer(0, 0, kWidth, kHeight, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                    sharp ? GL_NEAREST : GL_LINEAR);
  // Puts back the target and the 640 × 480 viewport, so later drawing does not land in the window.
  BindFrameTarget();
}

// The result is 640 × 480 × 4 = 1,228,800 bytes even when the renderer is not ok; they are then
// all zero.
std::vector<uint8_t> GlRenderer::ReadPixels() {
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
  if (!ok_) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(pixels.size());
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t rowBytes = size_t(kWidth) * 4;
  // GL returns the bottom row first, so output row 0 is taken from row 479 of the read.
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(&pixels[size_t(y) * rowBytes], &bottomUp[size_t(kHeight - 1 - y) * rowBytes], rowBytes);
  return pixels;
}

void GlRenderer::Finish() {
  glFinish();
}

uint32_t GlRenderer::TextureName(TKitTexture& texture) {
  if (texture.Empty()) return 0;
  if (!texture.Gpu) {
    texture.Gpu.reset(new GpuCopy);
    texture.Gpu->Owner = this;
    glGenTextures(1, &texture.Gpu->texture);
    textures_.insert(&texture);
  }
  GpuCopy& copy = *texture.Gpu;
  copy.lastDrawn = scenes_;
  if (!copy.Current(texture.Revision())) {
    glBindTexture(GL_TEXTURE_2D, copy.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl::TexImageArgb(texture.SurfaceWidth(), texture.SurfaceHeight(), texture.Surface().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    copy.revision = texture.Revision();
    copy.made = true;
    texture.ReleasePixels();  // the driver has its own copy
  }
  return copy.texture;
}

void GlRenderer::ForgetTexture(TKitTexture& texture) {
  if (texture.Gpu) glDeleteTextures(1, &texture.Gpu->texture);
  texture.Gpu.reset();
  textures_.erase(&texture);
}

// Like TextureName, this compares revisions, but it also stores a verdict, so an unchanged mesh
// costs one comparison per draw.
bool GlRenderer::PrepareMesh(TSXMesh& mesh) {
  if (!mesh.Gpu) {
    mesh.Gpu.reset(new GpuCopy);
    mesh.Gpu->Owner = this;
    gpuMeshes_.insert(&mesh);
  }
  GpuCopy& copy = *mesh.Gpu;
  if (!copy.Current(mesh.Revision())) {
    // Twelve bytes hold the three position floats that Upload reads from every vertex. For 100
    // vertices of 32 bytes the data must hold at least 3200 bytes, or GL would read past the
    // buffer.
    const bool consistent = mesh.vertexSize >= 12 &&
                            mesh.vertices.size() >= size_t(mesh.vertexCount) * mesh.vertexSize &&
                            mesh.IndicesValid();
    if (!consistent && mesh.vertexCount > 0)
      std::fprintf(stderr, "SXMesh: indices or vertices out of range; the mesh is not drawn\n");
    // A consistent mesh with under three indices is refused without a message. If a later revision
    // is refused, the old GL buffers stay allocated but are not drawn.
    copy.drawable = consistent && mesh.indices.size() >= 3;
    if (copy.drawable) gl::MeshPipeline::Upload(mesh, copy);
    // Judged once per revision, so a refused mesh is reported once until its data changes.
    copy.revision = mesh.Revision();
    copy.made = true;
  }
  return copy.drawable;
}

void GlRenderer::ForgetMesh(TSXMesh& mesh) {
  if (mesh.Gpu) gl::MeshPipeline::Release(*mesh.Gpu);
  mesh.Gpu.reset();
  gpuMeshes_.erase(&mesh);
}

// Frees only the record. The GL names in it have to be deleted beforehand, as the Forget methods
// and the destructor do.
void GpuCopyRelease::operator()(GpuCopy* copy) const {
  delete copy;
}
