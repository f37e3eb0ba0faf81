// The graphics kit: the device (window + OpenGL), textures, the scene queue, frames, meshes,
// lights and the text writer. Game code draws only through these operations; no SDL or GL type
// appears here. Scene, frames and textures work without a device, so tables, backgrounds and game
// code can be tested headless; only TGraphicsDevice touches the GPU.
//
// Coordinates of the 3-D scene are left-handed as the game's data expects: +x right, +y up,
// +z into the screen. The OpenGL back end converts once, in its projection.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Translation.h"
#include "platform/PictureCache.h"

class TGraphicsDevice;
class TSXFrame;
class TSXMesh;
class TSXLightGroup;

// What the back end keeps of a picture or mesh it copied to the GPU: opaque outside it.
struct GpuCopy;
struct GpuCopyRelease {
  void operator()(GpuCopy* copy) const;
};
using GpuCopyHandle = std::unique_ptr<GpuCopy, GpuCopyRelease>;

struct SXVector {
  float x = 0, y = 0, z = 0;
};

// Row-major 4 × 4 matrix for row vectors (v' = v × M), the convention of the game's 3-D data.
struct SXMatrix {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[row * 4 + col]; }
  float at(int row, int col) const { return m[row * 4 + col]; }
};

// ---------------------------------------------------------------------------------------------
// Textures

// A picture in memory. The decoded image is padded to a power-of-two surface filled with
// transparent white (0x00FFFFFF); the GPU copy is made lazily on first draw, and a picture read
// from a file then lets its decoded pixels go (they are read from the file again if asked for).
class TKitTexture {
 public:
  TKitTexture();
  ~TKitTexture();
  TKitTexture(const TKitTexture&) = delete;
  TKitTexture& operator=(const TKitTexture&) = delete;

  // Reads a BMP file (1, 4, 8, 16, 24, 32 bits, RLE where SDL reads it). On failure the texture
  // stays empty (Width 0), one line goes to standard error, and the result is false.
  [[nodiscard]] bool LoadFromFile(const std::string& path);
  // Reads only the BMP header now (its size, and whether it is one the loader takes, as
  // LoadFromFile judges it); the pixels are read, and keyed, when first asked for, and come from
  // the picture cache (PictureCache.h) when it holds them. False, after one line on standard
  // error, for a missing file or a bad header.
  [[nodiscard]] bool OpenFile(const std::string& path);
  // Takes an image given as ARGB pixels, row by row, top row first.
  void LoadFromPixels(int width, int height, const uint32_t* argb);

  // Texels inside [left, right) × [top, bottom) whose RGB equals keyRgb's RGB get alpha 0, all
  // others alpha 255.
  void SetColorKey(int left, int top, int right, int bottom, uint32_t keyRgb);

  int Width = 0;  // image pixels
  int Height = 0;
  float MaxU = 0;  // Width / surface width
  float MaxV = 0;  // Height / surface height

  [[nodiscard]] bool Empty() const { return Width == 0 || Height == 0; }
  [[nodiscard]] int SurfaceWidth() const { return surfaceWidth_; }
  [[nodiscard]] int SurfaceHeight() const { return surfaceHeight_; }
  // ARGB texel of the surface; (x, y) must lie inside it.
  [[nodiscard]] uint32_t Texel(int x, int y) const { return Surface()[size_t(y) * surfaceWidth_ + x]; }
  [[nodiscard]] const std::vector<uint32_t>& Surface() const {
    if (released_) Reread();
    return surface_;
  }
  // Frees the decoded pixels of a picture read from a file (and colour-keyed, if at all) once
  // the GPU holds them: Surface and Texel read the file again when asked, giving the same pixels.
  // Pictures made any other way keep theirs.
  void ReleasePixels();
  // Lets the GPU copy go (the picture is copied again when next drawn) and, for a picture read
  // from a file, the decoded pixels too: what a picture nobody draws for a while should cost.
  void DropGpuCopy();
  // Grows with every change of the picture, so a copy made from an earlier one is known stale.
  [[nodiscard]] uint32_t Revision() const { return revision_; }

  // The back end's copy on the GPU: none until the picture is first drawn, and none again once
  // the device that held it is gone.
  GpuCopyHandle Gpu;

 private:
  void allocate(int width, int height);
  void allocateReleased(int width, int height);
  // Both work on the pixels alone, also while they are read again.
  void bleedEdges(int left, int top, int right, int bottom) const;
  void applyKey(int left, int top, int right, int bottom, uint32_t keyRgb) const;
  void Reread() const;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  mutable std::vector<uint32_t> surface_;
  uint32_t revision_ = 0;
  // How the pixels came about when they can be made again: the file, then the keys in order.
  std::string sourcePath_;  // empty: the pixels cannot be read again
  std::vector<PictureKey> keys_;
  mutable bool released_ = false;
};

// ---------------------------------------------------------------------------------------------
// Scene queue

struct QuadVertex {
  float x = 0, y = 0;            // offset from the anchor, screen pixels, y downward
  uint32_t colour = 0xFFFFFFFF;  // ARGB
  float u = 0, v = 0;
};

enum : int {
  BlendOpaque = 0,
  BlendAdd = 1,    // source × alpha + destination
  BlendAlpha = 2,  // source × alpha + destination × (1 − alpha)
};

// The four corners of a queued quad, kept small: a sprite turned about its anchor (the bottom
// corners are the top ones mirrored through the anchor) or an upright box, one colour and an
// upright texture rectangle; anything else (a colour per corner, a free shape or texture
// mapping) keeps its corners as given, on the heap. v[k] gives corner k as it was pushed, bit for
// bit.
class QuadShape {
 public:
  enum Kind : uint8_t {
    Turned,  // a = top-left, top-right offsets; bottom-right = −top-left, bottom-left = −top-right
    Box,     // a = left, top, right, bottom offsets
    Free,    // the corners as given
  };
  QuadShape() = default;
  // NOLINTNEXTLINE(google-explicit-constructor): a shape stands for its corner array
  QuadShape(const std::array<QuadVertex, 4>& corners);
  // A quad turned about its anchor: the top-left and top-right offsets (the bottom corners their
  // mirror), one colour, the texture rectangle u left, v top, u right, v bottom.
  // (Inline, with the moves and the destructor: every sprite of every frame is made so.)
  [[nodiscard]] static QuadShape TurnedAbout(float topLeftX, float topLeftY, float topRightX, float topRightY,
                                             uint32_t colour, float uLeft, float vTop, float uRight,
                                             float vBottom) {
    QuadShape shape;
    shape.kind_ = Turned;
    shape.colour_ = colour;
    shape.d_.fit = {{topLeftX, topLeftY, topRightX, topRightY}, {uLeft, vTop, uRight, vBottom}};
    return shape;
  }
  QuadShape(const QuadShape& other);
  QuadShape(QuadShape&& other) noexcept : kind_(other.kind_), colour_(other.colour_), d_(other.d_) {
    other.kind_ = Box;  // the corners, if any, are this one's now
  }
  QuadShape& operator=(const QuadShape& other);
  QuadShape& operator=(QuadShape&& other) noexcept;
  ~QuadShape() {
    if (kind_ == Free) deleteCorners();
  }

  [[nodiscard]] QuadVertex operator[](size_t k) const;
  // NOLINTNEXTLINE(google-explicit-constructor): reads as the corner array it stands for
  operator std::array<QuadVertex, 4>() const { return {(*this)[0], (*this)[1], (*this)[2], (*this)[3]}; }

  [[nodiscard]] Kind kind() const { return kind_; }
  // Turned and Box: ARGB of every corner, the four corner numbers and u left, v top, u right,
  // v bottom. Free: the corners.
  [[nodiscard]] uint32_t Colour() const { return colour_; }
  [[nodiscard]] const float* Offsets() const { return d_.fit.a; }
  [[nodiscard]] const float* TextureRect() const { return d_.fit.uv; }
  [[nodiscard]] const std::array<QuadVertex, 4>& Corners() const { return *d_.corners; }

 private:
  void deleteCorners();
  Kind kind_ = Box;
  uint32_t colour_ = 0xFFFFFFFF;
  union Data {
    struct {
      float a[4];
      float uv[4];
    } fit{{0, 0, 0, 0}, {0, 0, 0, 0}};
    std::array<QuadVertex, 4>* corners;  // Free: owned
  } d_;
};

// One queued quad: 64 bytes.
struct QueuedQuad {
  QueuedQuad() = default;
  QueuedQuad(float x, float y, float depth, bool screen, bool smooth, int16_t blendMode, QuadShape&& shape,
             TKitTexture* picture)
      : anchorX(x),
        anchorY(y),
        z(depth),
        screenSpace(screen),
        bilinear(smooth),
        blend(blendMode),
        v(std::move(shape)),
        texture(picture) {}
  float anchorX = 0, anchorY = 0;
  float z = 0;
  bool screenSpace = true;
  bool bilinear = false;
  int16_t blend = BlendAlpha;  // a blend outside int16_t is kept as BlendOpaque, as it draws
  QuadShape v;                 // top-left, top-right, bottom-left, bottom-right
  TKitTexture* texture = nullptr;
};

// The one scene everything is drawn into: a queue of quads plus the 3-D frame tree rendered
// with a camera, projection and lights.
class TSXScene {
 public:
  // device may be null: the scene then queues and empties but draws nothing.
  TSXScene(TGraphicsDevice* device, std::string name);
  ~TSXScene();

  [[nodiscard]] const std::string& Name() const { return name_; }

  void SetProjection(float far, float near, float aspectRatio, float fieldOfViewRadians);
  void SetViewport(int x, int y, int width, int height);
  void SetCamera(TSXFrame* camera) { camera_ = camera; }
  [[nodiscard]] TSXFrame* Camera() const { return camera_; }
  void SetLights(TSXLightGroup* lights) { lights_ = lights; }
  [[nodiscard]] TSXLightGroup* Lights() const { return lights_; }

  // Queues one textured quad. Screen-space quads are drawn in push order after everything
  // else; other quads go to the world queue, drawn after the meshes, sorted far to near by z
  // (push order kept among equal z). z is a depth from 0 (nearest) to 1 (farthest): world quads
  // are depth-tested against the meshes at that depth, without writing depth. A null texture is
  // skipped.
  void PushQuad(float anchorX, float anchorY, const std::array<QuadVertex, 4>& vertices, float z,
                bool screenSpace, bool bilinear, int blend, TKitTexture* texture);
  // The same for a quad whose shape is already known (the sprite draw of every bullet).
  // (Inline: every sprite of every frame comes here.)
  void PushQuad(float anchorX, float anchorY, QuadShape shape, float z, bool screenSpace, bool bilinear,
                int blend, TKitTexture* texture) {
    if (!texture) return;
    // A blend outside int16_t is kept as BlendOpaque, as it draws.
    const int16_t kept = blend >= INT16_MIN && blend <= INT16_MAX ? int16_t(blend) : int16_t(BlendOpaque);
    (screenSpace ? screenQueue_ : worldQueue_)
        .emplace_back(anchorX, anchorY, z, screenSpace, bilinear, kept, std::move(shape), texture);
  }

  // Draws the meshes of the tree under root (lit), the world queue, then the screen queue, and
  // empties both queues. Without a device only the queues are emptied.
  void Render(TSXFrame* root);
  // Empties both queues without drawing: a frame that was run but is not shown.
  void DiscardQueued();

  // For an owner that frees a picture while quads queued for it may still wait for a render
  // (fast-forward renders one frame in 10, 30 or 200 and keeps the others' quads queued): the
  // scene keeps the picture until its next Render, or frees it at once when nothing is queued.
  void KeepUntilRendered(std::unique_ptr<TKitTexture> picture);

  [[nodiscard]] const std::vector<QueuedQuad>& ScreenQueue() const { return screenQueue_; }
  [[nodiscard]] const std::vector<QueuedQuad>& WorldQueue() const { return worldQueue_; }

  // Projection and viewport as set (for the back end and tests).
  float farZ = 10000, nearZ = 0.01f, aspect = 0.75f, fieldOfView = 1.5707964f;
  int viewportX = 0, viewportY = 0, viewportWidth = 640, viewportHeight = 480;

 private:
  TGraphicsDevice* device_;
  std::string name_;
  TSXFrame* camera_ = nullptr;
  TSXLightGroup* lights_ = nullptr;
  std::vector<QueuedQuad> screenQueue_;
  std::vector<QueuedQuad> worldQueue_;
  std::vector<std::unique_ptr<TKitTexture>> keptPictures_;  // freed after the next Render
};

// Puts `picture` into `slot`; the picture the slot held goes to the scene's KeepUntilRendered
// (freed at once without a scene). Every owner of a picture that is replaced during play uses it.
void ReplacePicture(TSXScene* scene, std::unique_ptr<TKitTexture>& slot,
                    std::unique_ptr<TKitTexture> picture);

// ---------------------------------------------------------------------------------------------
// Frame tree

// A node of the 3-D scene: a transform relative to its parent, optionally showing a mesh with a
// texture. A frame owns neither its mesh nor its texture; destroying a frame detaches it from
// its parent and destroys its children.
class TSXFrame {
 public:
  explicit TSXFrame(TSXFrame* parent);
  ~TSXFrame();
  TSXFrame(const TSXFrame&) = delete;
  TSXFrame& operator=(const TSXFrame&) = delete;

  // Places the frame's origin at v expressed in the coordinates of `relative` (null = world).
  void SetPosition(TSXFrame* relative, SXVector v);
  // Turns the frame so that its +z axis points along direction and its +y axis towards up, both
  // expressed in the coordinates of `relative` (null = world).
  void SetOrientation(TSXFrame* relative, SXVector direction, SXVector up);

  // Position, +z and +y axes relative to the parent.
  [[nodiscard]] SXVector Position() const;
  [[nodiscard]] SXVector Direction() const;
  [[nodiscard]] SXVector Up() const;
  [[nodiscard]] SXMatrix LocalMatrix() const { return local_; }
  [[nodiscard]] SXMatrix WorldMatrix() const;

  void SetMesh(TSXMesh* mesh) { mesh_ = mesh; }
  [[nodiscard]] TSXMesh* Mesh() const { return mesh_; }
  void SetTexture(TKitTexture* texture) { texture_ = texture; }
  [[nodiscard]] TKitTexture* Texture() const { return texture_; }

  [[nodiscard]] TSXFrame* Parent() const { return parent_; }
  [[nodiscard]] const std::vector<TSXFrame*>& Children() const { return children_; }

 private:
  TSXFrame* parent_;
  std::vector<TSXFrame*> children_;
  SXMatrix local_;
  TSXMesh* mesh_ = nullptr;
  TKitTexture* texture_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Lights

// A directional light. The grey levels may be well above 1 (the game uses up to 6): the mesh
// pipeline scales them by fixed material factors (ambient 0.15, diffuse 0.08, specular 0.04),
// so that the game's brightest set-up just reaches full brightness.
class TSXLight {
 public:
  void SetDiffuse(float grey) { diffuse = grey; }
  void SetSpecular(float grey) { specular = grey; }
  void SetAmbient(float grey) { ambient = grey; }
  void SetDirectional(SXVector towards) { direction = towards; }
  void Enable(bool on = true) { enabled = on; }

  float diffuse = 0, specular = 0, ambient = 0;
  SXVector direction{0, 0, 1};  // the way the light travels
  bool enabled = false;
};

class TSXLightGroup {
 public:
  explicit TSXLightGroup(int count) : lights_(size_t(count)) {}
  [[nodiscard]] int Count() const { return int(lights_.size()); }
  TSXLight& operator[](int i) { return lights_[size_t(i)]; }
  const TSXLight& operator[](int i) const { return lights_[size_t(i)]; }

 private:
  std::vector<TSXLight> lights_;
};

// ---------------------------------------------------------------------------------------------
// Meshes: static triangle lists read from .sx files (256-byte header, vertex block, 16-bit
// indices). Vertex layouts follow the flexible-vertex-format bit rules of the format code.

class TSXMesh {
 public:
  explicit TSXMesh(TGraphicsDevice* device);
  ~TSXMesh();
  TSXMesh(const TSXMesh&) = delete;
  TSXMesh& operator=(const TSXMesh&) = delete;

  // Reads a .sx file. A file that cannot be opened, has an unknown signature (or a vertex size
  // too small for its format) or is cut short ends the program with its message (a message box,
  // then a non-zero exit). Indices pointing past the vertices count as a read error.
  void LoadFromFile(const std::string& path);
  // Merges byte-identical vertices, keeping order, and remaps the indices.
  void MergeVertices();

  [[nodiscard]] uint32_t VertexCount() const { return vertexCount; }
  [[nodiscard]] uint32_t TriangleCount() const { return uint32_t(indices.size() / 3); }

  // The indexed draws of the mesh: from index 0, whole triangles only, at most
  // maxPrimitiveCount triangles each; leftover indices (fewer than three) are never drawn.
  struct DrawRange {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  [[nodiscard]] std::vector<DrawRange> DrawRanges() const;
  // Whether every index names an existing vertex (the back end draws nothing otherwise).
  [[nodiscard]] bool IndicesValid() const;
  // Whoever changes the vertices or indices directly says so, so the GPU copy is made again.
  void MarkChanged() { ++revision_; }
  [[nodiscard]] uint32_t Revision() const { return revision_; }

  uint32_t formatCode = 466;
  uint32_t vertexSize = 40;
  uint32_t vertexCount = 0;
  std::vector<uint8_t> vertices;  // vertexCount × vertexSize bytes
  std::vector<uint16_t> indices;
  uint32_t maxVertexIndex = 0xFFFF;      // the device's largest vertex index
  uint32_t maxPrimitiveCount = 0xFFFFF;  // largest primitive count per draw call
  SXVector boundsMin, boundsMax, sphereCentre;
  float sphereRadius = 0;

  // The back end's copy on the GPU (none until first drawn).
  GpuCopyHandle Gpu;

 private:
  TGraphicsDevice* device_;
  uint32_t revision_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Text writer

// Turns Shift-JIS text into a texture: white glyphs on a transparent ground, the text's own
// pixel size. Uses IPA P Gothic from data/Font/ipagp.ttf, else the system's copy.
class TSXTextWriter {
 public:
  TSXTextWriter(TGraphicsDevice* device, int glyphCacheDepth);
  ~TSXTextWriter();
  void SetFontHeight(int pixels);
  [[nodiscard]] int FontHeight() const { return fontHeight_; }
  // A new texture holding the text; null for an empty text or when no font can be opened. In
  // English a text of Latin letters alone is drawn with the Latin face, anything else (a name
  // the player typed in kana) with the Japanese one.
  [[nodiscard]] std::unique_ptr<TKitTexture> MakeTextTexture(const std::string& shiftJis);
  // The same for a text of the game's own (UTF-8) or of a stage (Shift-JIS), looked up in the
  // chosen language's catalogue first.
  [[nodiscard]] std::unique_ptr<TKitTexture> MakeGameTextTexture(const std::string& utf8);
  [[nodiscard]] std::unique_ptr<TKitTexture> MakeStageTextTexture(const std::string& shiftJis);
  // The same, a translation wider than maxWidth pixels drawn at a smaller height until it fits
  // (down to two thirds of the writer's); the Japanese text as designed.
  [[nodiscard]] std::unique_ptr<TKitTexture> MakeStageTextTexture(const std::string& shiftJis, int maxWidth);
  // The device's translation (Japanese, the texts as given, for a writer without a device).
  [[nodiscard]] const TTranslation& Translation() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  TGraphicsDevice* device_ = nullptr;
  int fontHeight_ = 20;
};

// ---------------------------------------------------------------------------------------------
// Device

// What the cooperative-level test reports. OpenGL has no lost device: the test returns
// DeviceLost only while the window is minimised (nothing can be presented), DeviceNotReset
// after a context loss that SDL reports as a render-device reset, and Ok otherwise.
enum class CooperativeLevel { Ok, DeviceLost, DeviceNotReset };

// The window and its OpenGL context. Every frame is rendered into a 640 × 480 off-screen
// picture first; Present copies it to the window (scaled with black bars in full screen), and
// the same picture can be read back. One device per process: textures and meshes hand their
// GPU copies back to the live device when they die.
class TGraphicsDevice {
 public:
  struct Options {
    std::string captionShiftJis;  // window caption, Shift-JIS bytes
    int left = -1, top = -1;      // window position; -1 = centred
    bool hidden = false;          // never show the window (orbweave_sim, tests); Present is then a no-op
    // The null back end: no window and no GPU. Scenes queue and empty as usual, nothing is
    // drawn, read-backs are black. For the game's logic without its pictures (tests, tools).
    bool nullBackEnd = false;
  };

  explicit TGraphicsDevice(const Options& options);
  // The options of a null back end device.
  [[nodiscard]] static Options NullBackEnd() {
    Options options;
    options.nullBackEnd = true;
    return options;
  }
  ~TGraphicsDevice();
  TGraphicsDevice(const TGraphicsDevice&) = delete;
  TGraphicsDevice& operator=(const TGraphicsDevice&) = delete;

  // False when no window or OpenGL 3.3 context could be made (the reason is on stderr). The null
  // back end is always Ok.
  [[nodiscard]] bool Ok() const;
  // The drawing API the device runs on, "OpenGL 4.5" or "OpenGL ES 3.2" say ("" without one).
  // ORBWEAVE_GL=es in the environment asks for OpenGL ES 3.0, the API of WebGL2.
  [[nodiscard]] std::string Api() const;

  // Window mode: the client area is the picture times the window scale (SetScaling); the window
  // can then be resized by hand, the picture keeping 4:3 with black bars.
  void SetWindowMode(int width, int height);
  // Full screen in the desktop's own mode (no mode switch), the picture scaled as in a window; the
  // mouse cursor hidden.
  void SetFullScreenMode(int width, int height);
  [[nodiscard]] bool FullScreen() const;
  // Alt+Enter and F11: full screen and back to the window as it was.
  void ToggleFullScreen();
  // windowScale 0: the largest whole multiple of 640 × 480 that fits the usable desktop (at
  // least 1×); 1–8 that multiple, but never more than that largest one. smooth: the picture fills the window
  // (4:3 kept), filtered; otherwise the largest whole multiple that fits, sharp. A window already shown takes
  // the new scale at once.
  void SetScaling(int windowScale, bool smooth);
  // The window's client area in screen pixels (0 × 0 without a window).
  [[nodiscard]] std::pair<int, int> ClientSize() const;
  void SetBorderless(bool borderless);
  void SetCaption(const std::string& shiftJis);
  // The caption as the window shows it (UTF-8).
  [[nodiscard]] std::string WindowCaption() const;

  [[nodiscard]] CooperativeLevel TestCooperativeLevel();
  void ResetDevice();

  void BeginScene();
  // Clears the off-screen picture to colour (ARGB) and, when asked, the depth buffer.
  void Clear(bool colour, bool depth, uint32_t argb, float depthValue);
  void EndScene();
  void Present();

  // Called by TSXScene::Render.
  void RenderScene(TSXScene& scene, TSXFrame* root);

  // The last rendered picture as RGBA bytes, top row first, 640 × 480.
  [[nodiscard]] std::vector<uint8_t> ReadPixels();
  [[nodiscard]] bool SavePng(const std::string& path);

  // Draw calls (meshes and quad runs) and quads submitted by the last RenderScene (benchmarks,
  // tests).
  [[nodiscard]] int LastDrawCalls() const;
  [[nodiscard]] int LastQuadCount() const;
  // Bytes of quad data copied for the GPU by the last RenderScene (benchmarks).
  [[nodiscard]] size_t LastUploadBytes() const;
  // Waits until the GPU has finished every submitted command (benchmarks).
  void WaitForGpu();

  // Capabilities given to meshes created on this device: 16-bit indices.
  [[nodiscard]] uint32_t MaxVertexIndex() const { return 0xFFFF; }
  [[nodiscard]] uint32_t MaxPrimitiveCount() const { return 0xFFFFF; }

  [[nodiscard]] static constexpr int ScreenWidth() { return 640; }
  [[nodiscard]] static constexpr int ScreenHeight() { return 480; }

  // The language of every text writer on this device and its catalogues (the composition root
  // loads them and switches the language).
  [[nodiscard]] TTranslation& Translation() { return translation_; }
  [[nodiscard]] const TTranslation& Translation() const { return translation_; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  TTranslation translation_;
};

// The window scale that fits a usable desktop area: the largest whole multiple of 640 × 480
// inside it, never below 1 nor above 8.
[[nodiscard]] int FittingWindowScale(int usableWidth, int usableHeight);
// The scale a window takes when `asked` is asked for (0: fit) on a usable desktop area of this
// size: the asked multiple, but never more than the fitting one, so no scale makes the window
// larger than the display.
[[nodiscard]] int WindowScaleFor(int asked, int usableWidth, int usableHeight);

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
};
// Where a window of this outer rectangle (frame included) goes on a display's usable area: where
// it is when it lies inside the area, else centred on it (its top left corner on the area when
// it is larger).
[[nodiscard]] std::pair<int, int> WindowPlacement(const WindowRect& window, const WindowRect& usable);
