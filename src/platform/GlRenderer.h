// The OpenGL 3.3 back end behind TGraphicsDevice: the 640 × 480 off-screen frame target, the GPU
// copies of textures and meshes (uploaded lazily, released when their owner dies), and the two
// pipelines that draw a scene. It needs a current context; a picture or mesh reaches the
// renderer that holds its GPU copy through that copy.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class TKitTexture;
class TSXMesh;
class TSXScene;
class TSXFrame;

class GlRenderer;

// A picture's or mesh's copy on the GPU, the revision of the data it was made from, and the
// renderer that made it (its owner hands the GL names back when it dies).
struct GpuCopy {
  GlRenderer* Owner = nullptr;
  uint32_t texture = 0;                                         // pictures
  uint32_t vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;  // meshes
  uint32_t revision = 0;
  uint32_t lastDrawn = 0;  // pictures: the renderer's scene count when it last drew the picture
  bool made = false;       // the data has been copied (or judged undrawable) at least once
  bool drawable = false;   // meshes: consistent data with at least one triangle
  [[nodiscard]] bool Current(uint32_t dataRevision) const { return made && revision == dataRevision; }
};

namespace gl {
class SpriteBatch;
class MeshPipeline;
}  // namespace gl

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when a shader or the frame target could not be made (the reason is on stderr).
  [[nodiscard]] bool Ok() const { return ok_; }
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  // Makes the frame target the place drawing goes to.
  void BindFrameTarget();
  void Clear(bool colour, bool depth, uint32_t argb, float depthValue);
  void RenderScene(TSXScene& scene, TSXFrame* root);
  // Copies the frame target into the window's drawable of the given size: scaled to fit with
  // the aspect kept, black bars around.
  // smooth: the picture as large as fits, filtered; otherwise the largest whole multiple that
  // fits, pixels kept sharp (a window under 640 × 480 still gets the filtered fit).
  void PresentTo(int drawableWidth, int drawableHeight, bool smooth = true);
  // Where PresentTo puts the picture: the largest 4:3 rectangle that fits, centred.
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  [[nodiscard]] static Rect FitRect(int drawableWidth, int drawableHeight);
  // The largest whole multiple of 640 × 480 that fits, centred; empty when not even 1× fits.
  [[nodiscard]] static Rect WholeMultipleRect(int drawableWidth, int drawableHeight);
  // The frame target as RGBA bytes, top row first.
  [[nodiscard]] std::vector<uint8_t> ReadPixels();
  void Finish();

  [[nodiscard]] int LastDrawCalls() const { return lastDrawCalls_; }
  [[nodiscard]] int LastQuadCount() const { return lastQuadCount_; }
  [[nodiscard]] size_t LastUploadBytes() const { return lastUploadBytes_; }

  // The GL texture of a picture, uploaded (again) when it changed; 0 for an empty picture.
  uint32_t TextureName(TKitTexture& texture);
  // A 1 × 1 opaque white texture for meshes drawn without one.
  [[nodiscard]] uint32_t WhiteTexture() const { return whiteTexture_; }
  void ForgetTexture(TKitTexture& texture);
  // A picture no scene has drawn for this many scenes lets its GPU copy go (it is copied again,
  // the same texels, if it is ever drawn again): play holds the pictures it is showing, not
  // every picture it has shown.
  static constexpr uint32_t kIdleScenesBeforeRelease = 600;

  // Uploads the mesh when needed; false when it cannot be drawn (no triangles, or indices that
  // point past its vertices — reported once).
  bool PrepareMesh(TSXMesh& mesh);
  void ForgetMesh(TSXMesh& mesh);

 private:
  bool CreateFrameTarget();
  // Lets go the GPU copies of pictures idle for kIdleScenesBeforeRelease scenes.
  void ReleaseIdleTextures();

  bool ok_ = false;
  uint32_t framebuffer_ = 0, colourTexture_ = 0, depthBuffer_ = 0, whiteTexture_ = 0;
  std::unique_ptr<gl::SpriteBatch> sprites_;
  std::unique_ptr<gl::MeshPipeline> meshes_;
  std::unordered_set<TKitTexture*> textures_;
  std::unordered_set<TSXMesh*> gpuMeshes_;
  uint32_t scenes_ = 0;  // scenes rendered
  int lastDrawCalls_ = 0;
  int lastQuadCount_ = 0;
  size_t lastUploadBytes_ = 0;
};
