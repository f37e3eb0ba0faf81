// Rendering through the OpenGL back end on a hidden device: blending, filtering, rotation, the
// order of meshes, world and screen quads, depth sorting (golden images plus pixel checks),
// batching, and the life of GPU copies.
#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/GlRenderer.h"
#include "platform/Graphics.h"
#include "platform/GraphicsTestSupport.h"

using namespace gfxtest;

namespace {

constexpr uint32_t kBlack = 0xFF000000;

class RenderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Device().Ok()) << "no OpenGL 3.3 device";
    Device().BeginScene();
    Device().Clear(true, true, kBlack, 1.0f);
  }
  void TearDown() override {
    if (Device().Ok()) {
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
  }
  void Push(const Quad& q, const TKitTexture& t, bool screen = true, float z = 0, int blend = BlendAlpha,
            bool bilinear = false) {
    scene.PushQuad(q.anchorX, q.anchorY, q.v, z, screen, bilinear, blend, const_cast<TKitTexture*>(&t));
  }
  std::vector<uint8_t> Render(TSXFrame* root = nullptr) {
    scene.Render(root);
    Device().EndScene();
    return Device().ReadPixels();
  }
  TSXScene scene{&Device(), "Scene2"};
};

// Channel c (0 red, 1 green, 2 blue) of an 0xAARRGGBB pixel.
int Channel(uint32_t argb, int c) {
  return int((argb >> (16 - 8 * c)) & 0xFF);
}

void ExpectColour(uint32_t got, int r, int g, int b, int tolerance = 2) {
  EXPECT_NEAR(Channel(got, 0), r, tolerance) << std::hex << got;
  EXPECT_NEAR(Channel(got, 1), g, tolerance) << std::hex << got;
  EXPECT_NEAR(Channel(got, 2), b, tolerance) << std::hex << got;
}

// A flat square mesh of side 2 in its frame's x-y plane, facing −z (the camera), with texture
// coordinates 0..1 from its top-left corner.
void MakeSquareMesh(TSXMesh& mesh, uint32_t diffuse) {
  const std::vector<Vertex466> v = {
      {-1, 1, 0, 0, 0, -1, diffuse, 0, 0, 0},
      {1, 1, 0, 0, 0, -1, diffuse, 0, 1, 0},
      {-1, -1, 0, 0, 0, -1, diffuse, 0, 0, 1},
      {1, -1, 0, 0, 0, -1, diffuse, 0, 1, 1},
  };
  mesh.vertexCount = 4;
  mesh.vertices = VertexBytes(v);
  mesh.indices = {0, 1, 2, 2, 1, 3};
  mesh.MarkChanged();
}

// The game's lights (the first background set-up): grey levels far above 1.
void GameLights(TSXLightGroup& lights) {
  lights[0].SetDiffuse(1.0f);
  lights[0].SetSpecular(4.0f);
  lights[0].SetAmbient(2.0f);
  lights[0].SetDirectional({0.3f, 0.3f, 1});
  lights[0].Enable();
  lights[1].SetDiffuse(6.0f);
  lights[1].SetSpecular(4.0f);
  lights[1].SetAmbient(1.0f);
  lights[1].SetDirectional({-0.2f, -0.2f, 1});
  lights[1].Enable();
}

}  // namespace

TEST_F(RenderTest, AlphaAndAdditiveBlending) {
  auto grey = SolidTexture(1, 1, 0xFF808080);
  auto white = SolidTexture(1, 1, 0xFFFFFFFF);
  Push(RectQuad(0, 0, 128, 64, *grey), *grey, true, 0, BlendOpaque);
  Push(RectQuad(8, 8, 56, 56, *white, 0x8000FF00), *white, true, 0, BlendAlpha);
  Push(RectQuad(72, 8, 120, 56, *white, 0x8000FF00), *white, true, 0, BlendAdd);
  const auto pixels = Render();
  // Alpha: green × 0.5 + grey × 0.5. Additive: grey + green × 0.5, clamped.
  ExpectColour(PixelAt(pixels, 32, 32), 64, 192, 64);
  ExpectColour(PixelAt(pixels, 96, 32), 128, 255, 128);
  ExpectColour(PixelAt(pixels, 4, 4), 128, 128, 128);
  EXPECT_EQ(PixelAt(pixels, 200, 32), kBlack);
  ExpectMatchesGolden("blend", 0, 0, 128, 64);
}

TEST_F(RenderTest, PointAndBilinearSampling) {
  std::vector<uint32_t> checker(16);
  for (int i = 0; i < 16; ++i) checker[size_t(i)] = ((i % 4) + (i / 4)) % 2 ? 0xFFFFFFFF : 0xFF000000;
  auto t = PixelTexture(4, 4, checker);
  Push(RectQuad(8, 8, 72, 72, *t), *t, true, 0, BlendOpaque, false);
  Push(RectQuad(80, 8, 144, 72, *t), *t, true, 0, BlendOpaque, true);
  const auto pixels = Render();
  int pointGreys = 0, bilinearGreys = 0;
  for (int y = 8; y < 72; ++y)
    for (int x = 0; x < 64; ++x) {
      const int p = Channel(PixelAt(pixels, 8 + x, y), 0);
      const int b = Channel(PixelAt(pixels, 80 + x, y), 0);
      pointGreys += p > 8 && p < 247;
      bilinearGreys += b > 8 && b < 247;
    }
  EXPECT_EQ(pointGreys, 0);           // texel-exact: every pixel one texel
  EXPECT_GT(bilinearGreys, 64 * 32);  // blended between texels almost everywhere
  ExpectColour(PixelAt(pixels, 8 + 8, 8 + 8), 0, 0, 0, 0);
  ExpectColour(PixelAt(pixels, 8 + 24, 8 + 8), 255, 255, 255, 0);
  ExpectMatchesGolden("filter", 0, 0, 152, 80);
}

TEST_F(RenderTest, RotatedQuadWithVertexColours) {
  // Quadrants red, green / blue, white; turned 30° clockwise on screen (y points down).
  auto t = PixelTexture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  const float a = 30.0f * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
  const auto corner = [&](float x, float y, uint32_t colour, float u, float v) {
    return QuadVertex{x * c - y * s, x * s + y * c, colour, u, v};
  };
  const std::array<QuadVertex, 4> v = {corner(-32, -32, 0xFFFFFFFF, 0, 0), corner(32, -32, 0xFFFFFFFF, 1, 0),
                                       corner(-32, 32, 0xFFFFFFFF, 0, 1), corner(32, 32, 0xFF202020, 1, 1)};
  scene.PushQuad(64, 64, v, 0, true, false, BlendAlpha, t.get());
  const auto pixels = Render();
  ExpectColour(PixelAt(pixels, 68, 38), 255, 0, 0, 0);   // would be green unturned
  EXPECT_EQ(PixelAt(pixels, 64 + 31, 64 - 31), kBlack);  // a corner of the unturned quad
  // Vertex colours are interpolated and multiply the texel: the white quadrant darkens
  // towards the dark bottom-right corner.
  const uint32_t nearCorner = PixelAt(pixels, 64 + 12, 64 + 36);
  EXPECT_LT(Channel(nearCorner, 0), 160);
  EXPECT_GT(Channel(nearCorner, 0), 32);
  ExpectMatchesGolden("rotated", 0, 0, 128, 128);
}

TEST_F(RenderTest, ScreenQuadsOverWorldQuadsOverLitMeshes) {
  TSXFrame root(nullptr);
  TSXFrame* camera = new TSXFrame(&root);
  camera->SetPosition(&root, {0, 0, 1});
  camera->SetOrientation(&root, {0, 0, 1}, {0, 1, 0});
  TSXFrame* holder = new TSXFrame(&root);
  holder->SetPosition(&root, {0, 0, 6});  // 5 in front of the camera: a 96 × 96 square on screen
  TSXMesh mesh(&Device());
  MakeSquareMesh(mesh, 0xFFFFFFFF);
  // Top half red, bottom half blue (16 × 16, so that bilinear blending stays near the edges).
  std::vector<uint32_t> halves(256, 0xFFFF0000);
  std::fill(halves.begin() + 128, halves.end(), 0xFF0000FF);
  auto stripes = PixelTexture(16, 16, halves);
  holder->SetMesh(&mesh);
  holder->SetTexture(stripes.get());
  TSXLightGroup lights(2);
  GameLights(lights);
  scene.SetProjection(10000, 0.01f, 0.75f, 1.5707964f);
  scene.SetViewport(0, 0, 640, 480);
  scene.SetCamera(camera);
  scene.SetLights(&lights);

  auto white = SolidTexture(1, 1, 0xFFFFFFFF);
  // Pushed first, drawn last: the screen queue is on top of everything.
  Push(RectQuad(340, 230, 380, 300, *white, 0xFFFFFF00), *white, true);
  Push(RectQuad(300, 220, 420, 260, *white, 0x8000FF00), *white, false, 0.0f);
  // A world quad deeper than the mesh is hidden where the mesh is.
  Push(RectQuad(250, 270, 290, 310, *white, 0xFFFF00FF), *white, false, 0.9999f, BlendOpaque);
  const auto pixels = Render(&root);

  // Lit red: ambient 3 × 0.30 + diffuse (1 × 0.92 + 6 × 0.96) × 0.16 = 1.97 times the vertex
  // colour, which is full red already: clamped to full.
  const uint32_t lit = PixelAt(pixels, 300, 200);
  EXPECT_NEAR(Channel(lit, 0), 255, 3);
  EXPECT_LE(Channel(lit, 1), 2);
  ExpectColour(PixelAt(pixels, 300, 280), 0, 0, Channel(lit, 0), 3);  // the blue half, same light
  EXPECT_EQ(PixelAt(pixels, 320, 180), kBlack);                       // above the square
  ExpectColour(PixelAt(pixels, 350, 240), 255, 255, 0);               // screen quad on top
  ExpectColour(PixelAt(pixels, 400, 240), 0, 128, 0);                 // world quad over black
  const uint32_t blended = PixelAt(pixels, 310, 225);                 // world quad over the mesh
  EXPECT_NEAR(Channel(blended, 1), 128, 2);
  EXPECT_GT(Channel(blended, 0), 90);
  EXPECT_EQ(Channel(PixelAt(pixels, 280, 280), 1), 0);  // mesh in front of magenta
  EXPECT_LT(Channel(PixelAt(pixels, 280, 280), 0), 10);
  ExpectColour(PixelAt(pixels, 260, 300), 255, 0, 255);  // magenta beside the mesh
  ExpectMatchesGolden("layers", 224, 176, 224, 160);
}

TEST_F(RenderTest, WorldQuadsAreDrawnFarToNearStably) {
  auto white = SolidTexture(1, 1, 0xFFFFFFFF);
  // Pushed near first; drawn green (0.8), blue (0.5), red (0.2).
  Push(RectQuad(10, 10, 70, 70, *white, 0xC0FF0000), *white, false, 0.2f);
  Push(RectQuad(30, 30, 90, 90, *white, 0xC000FF00), *white, false, 0.8f);
  Push(RectQuad(50, 50, 110, 110, *white, 0xC00000FF), *white, false, 0.5f);
  // Equal depth keeps push order: cyan over yellow.
  Push(RectQuad(120, 10, 150, 40, *white, 0xC0FFFF00), *white, false, 0.5f);
  Push(RectQuad(130, 20, 160, 50, *white, 0xC000FFFF), *white, false, 0.5f);
  const auto pixels = Render();
  const uint32_t top = PixelAt(pixels, 60, 60);  // all three: red on top
  EXPECT_GT(Channel(top, 0), Channel(top, 1));
  EXPECT_GT(Channel(top, 0), Channel(top, 2));
  const uint32_t greenBlue = PixelAt(pixels, 80, 80);  // blue over green
  EXPECT_GT(Channel(greenBlue, 2), Channel(greenBlue, 1));
  const uint32_t redGreen = PixelAt(pixels, 40, 40);  // red over green
  EXPECT_GT(Channel(redGreen, 0), Channel(redGreen, 1));
  const uint32_t pair = PixelAt(pixels, 135, 35);  // cyan over yellow: blue only from cyan
  EXPECT_GT(Channel(pair, 2), 150);
  EXPECT_LT(Channel(pair, 0), 100);
  ExpectMatchesGolden("world_sort", 0, 0, 160, 120);
}

TEST_F(RenderTest, DrawCallsCountStateChangesNotQuads) {
  auto a = SolidTexture(4, 4, 0xFFFF0000);
  auto b = SolidTexture(4, 4, 0xFF00FF00);
  auto empty = std::make_unique<TKitTexture>();
  const Quad q = RectQuad(0, 0, 4, 4, *a);
  for (int i = 0; i < 1000; ++i) Push(q, *a);
  Render();
  EXPECT_EQ(Device().LastDrawCalls(), 1);
  EXPECT_EQ(Device().LastQuadCount(), 1000);

  for (int i = 0; i < 10; ++i) Push(q, *a, true, 0, BlendAlpha);
  for (int i = 0; i < 10; ++i) Push(q, *a, true, 0, BlendAdd);       // blend changes
  for (int i = 0; i < 5; ++i) Push(q, *b, true, 0, BlendAdd);        // texture changes
  for (int i = 0; i < 5; ++i) Push(q, *b, true, 0, BlendAdd, true);  // filter changes
  Push(q, *empty);                                                   // skipped: no picture
  for (int i = 0; i < 5; ++i) Push(q, *b, true, 0, BlendAdd, true);  // same run as before
  Push(q, *a, false, 0.5f);                                          // the world queue
  Push(q, *a, false, 0.5f);
  Render();
  EXPECT_EQ(Device().LastDrawCalls(), 5);
  EXPECT_EQ(Device().LastQuadCount(), 37);

  // Alternating textures cannot share a call.
  for (int i = 0; i < 6; ++i) Push(q, i % 2 ? *a : *b);
  Render();
  EXPECT_EQ(Device().LastDrawCalls(), 6);
}

TEST_F(RenderTest, QuadsOfFramesThatAreNotRenderedStayQueued) {
  auto red = SolidTexture(1, 1, 0xFFFF0000);
  auto blue = SolidTexture(1, 1, 0xFF0000FF);
  Push(RectQuad(0, 0, 10, 10, *red), *red);     // frame 1, fast-forwarded: no render
  Push(RectQuad(10, 0, 20, 10, *blue), *blue);  // frame 2
  const auto pixels = Render();
  EXPECT_EQ(Device().LastQuadCount(), 2);
  ExpectColour(PixelAt(pixels, 5, 5), 255, 0, 0, 0);
  ExpectColour(PixelAt(pixels, 15, 5), 0, 0, 255, 0);
  // The render emptied the queues: the next frame starts clean.
  Device().Clear(true, true, kBlack, 1);
  const auto next = Render();
  EXPECT_EQ(Device().LastQuadCount(), 0);
  EXPECT_EQ(PixelAt(next, 5, 5), kBlack);
}

TEST_F(RenderTest, MeshDrawsAreChunkedAndBadMeshesAreNotDrawn) {
  TSXFrame root(nullptr);
  TSXMesh mesh(&Device());
  MakeSquareMesh(mesh, 0xFFFFFFFF);
  mesh.indices = {0, 1, 2, 2, 1, 3, 0, 1, 2, 3, 3};  // three triangles and two leftovers
  mesh.maxPrimitiveCount = 2;
  root.SetMesh(&mesh);
  Render(&root);
  EXPECT_EQ(Device().LastDrawCalls(), 2);

  // Indices past the vertices: reported once, never drawn.
  TSXMesh bad(&Device());
  MakeSquareMesh(bad, 0xFFFFFFFF);
  bad.indices = {0, 1, 9};
  root.SetMesh(&bad);
  testing::internal::CaptureStderr();
  Render(&root);
  Render(&root);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Device().LastDrawCalls(), 0);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(RenderTest, MissingVertexAttributesGetDefaults) {
  // Position only (format 0x002, 12 bytes): white, unlit but for ambient, untextured corner.
  TSXFrame root(nullptr);
  TSXFrame* holder = new TSXFrame(&root);
  holder->SetPosition(&root, {0, 0, 5});
  TSXMesh mesh(&Device());
  mesh.formatCode = 0x002;
  mesh.vertexSize = 12;
  const float positions[] = {-1, 1, 0, 1, 1, 0, -1, -1, 0, 1, -1, 0};
  mesh.vertexCount = 4;
  mesh.vertices.resize(sizeof positions);
  std::memcpy(mesh.vertices.data(), positions, sizeof positions);
  mesh.indices = {0, 1, 2, 2, 1, 3};
  holder->SetMesh(&mesh);
  TSXLightGroup lights(2);
  GameLights(lights);
  scene.SetLights(&lights);
  const auto pixels = Render(&root);
  // No normal: ambient only, 3 × 0.30 of white.
  ExpectColour(PixelAt(pixels, 320, 240), 230, 230, 230, 3);
}

TEST_F(RenderTest, TexturesUploadLazilyAndReleaseTheirGlNameWhenDestroyed) {
  auto t = SolidTexture(2, 2, 0xFFFF0000);
  EXPECT_EQ(t->Gpu, nullptr);
  Push(RectQuad(0, 0, 2, 2, *t), *t);
  Render();
  ASSERT_NE(t->Gpu, nullptr);
  const GLuint name = t->Gpu->texture;
  ASSERT_NE(name, 0u);
  EXPECT_TRUE(t->Gpu->Current(t->Revision()));
  EXPECT_TRUE(glIsTexture(name));

  // A change to the picture reaches the GPU at the next draw.
  t->LoadFromPixels(2, 2, std::vector<uint32_t>(4, 0xFF00FF00).data());
  Push(RectQuad(0, 0, 2, 2, *t), *t);
  ExpectColour(PixelAt(Render(), 1, 1), 0, 255, 0, 0);

  t.reset();
  EXPECT_FALSE(glIsTexture(name));
}

TEST_F(RenderTest, ReadPixelsAndSavePngAgree) {
  auto t = SolidTexture(1, 1, 0xFF336699);
  Push(RectQuad(0, 0, 640, 240, *t), *t);
  const auto pixels = Render();
  ASSERT_EQ(pixels.size(), 640u * 480 * 4);
  EXPECT_EQ(PixelAt(pixels, 639, 0), 0xFF336699u);  // top row first
  EXPECT_EQ(PixelAt(pixels, 0, 479), kBlack);
  const std::string path = ScratchDir() + "/frame.png";
  ASSERT_TRUE(Device().SavePng(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << SDL_GetError();
  SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 640);
  EXPECT_EQ(png->h, 480);
  const uint8_t* p = static_cast<const uint8_t*>(png->pixels);
  EXPECT_EQ(p[0], 0x33);
  EXPECT_EQ(p[1], 0x66);
  EXPECT_EQ(p[2], 0x99);
  SDL_FreeSurface(png);
}

// A picture whose GPU copy was let go (as every table picture is where a stage starts) is read
// from its file and keys again when next drawn, and draws the same.
TEST_F(RenderTest, APictureLetGoDrawsTheSameWhenDrawnAgain) {
  const std::string path = ScratchDir() + "/dropped.bmp";
  WriteFile(path, MakeBmp({4,
                           4,
                           24,
                           false,
                           false,
                           {},
                           {0xFFFF0000, 0xFFFF00FF, 0xFF00FF00, 0xFF0000FF, 0xFFFF00FF, 0xFFFFFFFF,
                            0xFF00FF00, 0xFFFF00FF, 0xFF0000FF, 0xFF000000, 0xFFFF00FF, 0xFFFF0000,
                            0xFFFF00FF, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}}));
  TKitTexture t;
  ASSERT_TRUE(t.OpenFile(path));
  t.SetColorKey(0, 0, 4, 4, 0xFF00FF);
  Push(RectQuad(10, 10, 74, 74, t), t, true, 0, BlendAlpha, true);
  const std::vector<uint8_t> first = Render();
  ASSERT_NE(t.Gpu, nullptr);
  t.DropGpuCopy();
  EXPECT_EQ(t.Gpu, nullptr);
  Device().BeginScene();
  Device().Clear(true, true, kBlack, 1.0f);
  Push(RectQuad(10, 10, 74, 74, t), t, true, 0, BlendAlpha, true);
  EXPECT_EQ(Render(), first);
  EXPECT_NE(t.Gpu, nullptr);
}

// A picture no scene has drawn for a while lets its GPU copy go; drawn again, it is copied again
// and draws the same. One drawn in every scene keeps its copy throughout.
TEST_F(RenderTest, APictureLeftUndrawnLetsItsGpuCopyGoAndDrawsTheSameAgain) {
  auto idle = PixelTexture(2, 2, {0xFFFF0000, 0x80FFFFFF, 0xFF0000FF, 0x00000000});
  auto busy = SolidTexture(4, 4, 0xFF00FF00);
  Push(RectQuad(10, 10, 74, 74, *idle), *idle, true, 0, BlendAlpha, true);
  const std::vector<uint8_t> first = Render();
  ASSERT_NE(idle->Gpu, nullptr);
  for (uint32_t n = 0; n <= GlRenderer::kIdleScenesBeforeRelease + 64; ++n) {
    Device().BeginScene();
    Push(RectQuad(100, 100, 104, 104, *busy), *busy);
    scene.Render(nullptr);
    Device().EndScene();
  }
  EXPECT_EQ(idle->Gpu, nullptr) << "an idle picture keeps its GPU copy";
  EXPECT_NE(busy->Gpu, nullptr) << "a picture drawn in every scene lost its GPU copy";
  Device().BeginScene();
  Device().Clear(true, true, kBlack, 1.0f);
  Push(RectQuad(10, 10, 74, 74, *idle), *idle, true, 0, BlendAlpha, true);
  EXPECT_EQ(Render(), first);
}
