// A picture layer halfway through a cross-fade, rendered by the real OpenGL back end on a hidden
// window and compared with a golden picture (per-channel tolerance). Set OW_UPDATE_GOLDEN=1 to
// write the golden picture again after an intended change; look at it before keeping it.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "Fixtures.h"
#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "platform/App.h"

namespace {

constexpr int ScreenW = 640, ScreenH = 480;
constexpr int Tolerance = 4;  // per channel, out of 255

const std::string GoldenFile = std::string(OW_TEST_DIR) + "/golden/layer_crossfade.png";

// RGBA bytes of a PNG, or empty when it cannot be read.
std::vector<uint8_t> LoadPng(const std::string& path, int& width, int& height) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return {};
  width = rgba->w;
  height = rgba->h;
  std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + size_t(y) * size_t(width) * 4,
                static_cast<uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(width) * 4);
  SDL_FreeSurface(rgba);
  return out;
}

uint32_t CheckerAt(int x, int y) {
  return ((x / 16 + y / 16) % 2) ? 0x2040C0u : 0xE08020u;
}
uint32_t StripeAt(int x, int y) {
  if (y >= 48 && y < 64) return 0xFF00FF;
  return (x / 16) % 2 ? 0x20C040u : 0xF0F0F0u;
}

}  // namespace

TEST(LayerGolden, CrossFadeHalfwayMatchesTheGoldenPicture) {
  platform::SetHeadless(true);
  ASSERT_TRUE(platform::InitVideo()) << SDL_GetError();
  TGraphicsDevice::Options options;
  options.hidden = true;
  TGraphicsDevice device(options);
  ASSERT_TRUE(device.Ok()) << "no OpenGL 3.3 context (run under SDL_VIDEODRIVER=offscreen)";

  bgtest::TempDir dir;
  // Picture 3: a 64 × 64 checkerboard of orange and blue. Picture 5: 128 × 128 white and green
  // stripes with a magenta (transparent) band.
  bgtest::WriteBmp(dir.Path() / "data/Graphic/Back/3.bmp", 64, 64, CheckerAt);
  bgtest::WriteBmp(dir.Path() / "data/Graphic/Back/5.bmp", 128, 128, StripeAt);
  TTextureList table(dir.Str());
  table.LoadAll();
  const TPlayField field;
  TBackGround bg(device, &table, field, dir.Str());
  bg.ResetScene();

  bg.Layers.Layer1.SetPicture(3, 4, 200);
  for (int frame = 0; frame < 60; ++frame) {
    bg.UpdateAndDrawLayers(false);
    bg.PresentFrame();
  }
  bg.Layers.Layer1.SetPicture(5, 0, 160);
  for (int frame = 0; frame < 30; ++frame) {
    bg.UpdateAndDrawLayers(false);
    bg.PresentFrame();
  }
  const std::vector<uint8_t> pixels = device.ReadPixels();
  ASSERT_EQ(pixels.size(), size_t(ScreenW) * ScreenH * 4);

  if (const char* update = std::getenv("OW_UPDATE_GOLDEN"); update && *update == '1') {
    ASSERT_TRUE(device.SavePng(GoldenFile));
    GTEST_SKIP() << "golden picture written to " << GoldenFile;
  }

  int width = 0, height = 0;
  const std::vector<uint8_t> golden = LoadPng(GoldenFile, width, height);
  ASSERT_FALSE(golden.empty()) << "cannot read " << GoldenFile << ": " << IMG_GetError();
  ASSERT_EQ(width, ScreenW);
  ASSERT_EQ(height, ScreenH);

  int wrong = 0, worst = 0, firstWrong = -1;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      const int d = std::abs(int(pixels[i + c]) - int(golden[i + c]));
      worst = std::max(worst, d);
      if (d > Tolerance) {
        if (firstWrong < 0) firstWrong = int(i / 4);
        ++wrong;
        break;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels off by more than " << Tolerance << " (worst " << worst << "), first at ("
                      << firstWrong % ScreenW << ", " << firstWrong / ScreenW << ")";

  // Independent of the golden picture: the old picture (alpha 100, one 64 × 64 tile centred at
  // (64, 64)) lies under the new one (alpha 80, 128 × 128 tiles from (0, 0)); the magenta band
  // of the new picture lets the old one show alone; outside both the screen stays black.
  const auto at = [&](int x, int y) { return &pixels[(size_t(y) * ScreenW + size_t(x)) * 4]; };
  const auto expectBlend = [&](int x, int y) {
    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
    const uint32_t oldRgb = CheckerAt(x - 32, y - 32);
    const uint32_t newRgb = StripeAt(x % 128, y % 128);
    const bool newShows = newRgb != 0xFF00FF;
    const bool oldShows = x >= 32 && x < 96 && y >= 32 && y < 96;
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      double value = oldShows ? double((oldRgb >> shift) & 0xFF) * 100 / 255 : 0;
      if (newShows) value = double((newRgb >> shift) & 0xFF) * 80 / 255 + value * (1 - 80.0 / 255);
      EXPECT_NEAR(at(x, y)[c], value, 3) << "channel " << c;
    }
  };
  const std::pair<int, int> probes[] = {{40, 40}, {56, 40},   {40, 56}, {72, 58},
                                        {8, 8},   {200, 200}, {150, 20}};
  for (auto [x, y] : probes) expectBlend(x, y);
  const uint8_t* outside = at(400, 300);
  EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
}

// The corridor of set-up A shows on screen (lit, textured), and the stage-type reset takes it
// away again.
TEST(LayerGolden, CorridorShowsAndAPlainSceneHidesIt) {
  platform::SetHeadless(true);
  ASSERT_TRUE(platform::InitVideo()) << SDL_GetError();
  TGraphicsDevice::Options options;
  options.hidden = true;
  TGraphicsDevice device(options);
  ASSERT_TRUE(device.Ok());

  bgtest::TempDir dir;
  bgtest::WriteQuadMesh(dir.Path() / "data/Graphic/SX/777.sx", 1.0f);
  bgtest::WriteSolidBmp(dir.Path() / "data/Graphic/SX/22tex.bmp", 8, 8, 0x808080);
  TTextureList table(dir.Str());
  const TPlayField field;
  TBackGround bg(device, &table, field);
  const auto litPixels = [&] {
    const std::vector<uint8_t> pixels = device.ReadPixels();
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
    return lit;
  };

  bg.PrepareForGameType(1);
  bg.UpdateAndDrawLayers(false);
  bg.PresentFrame();
  EXPECT_GT(litPixels(), 100);

  bg.PrepareForGameType(10);
  bg.UpdateAndDrawLayers(false);
  bg.PresentFrame();
  EXPECT_EQ(litPixels(), 0);
}
