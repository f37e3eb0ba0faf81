// Textures: padding to powers of two, colour keys, BMP bit depths, broken files.
#include <gtest/gtest.h>

#include "platform/Graphics.h"
#include "platform/GraphicsTestSupport.h"

using namespace gfxtest;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000, kMagenta = 0xFFFF00FF;

}  // namespace

TEST(TextureTest, PaddingToPowersOfTwoFilledWithTransparentWhite) {
  struct Case {
    int width, height, surfaceWidth, surfaceHeight;
    float maxU, maxV;
  };
  const Case cases[] = {
      {20, 28, 32, 32, 0.625f, 0.875f},   {32, 32, 32, 32, 1.0f, 1.0f},           {1, 1, 1, 1, 1.0f, 1.0f},
      {33, 5, 64, 8, 33.0f / 64, 0.625f}, {640, 480, 1024, 512, 0.625f, 0.9375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    auto t = SolidTexture(c.width, c.height, kRed);
    EXPECT_EQ(t->Width, c.width);
    EXPECT_EQ(t->Height, c.height);
    EXPECT_EQ(t->SurfaceWidth(), c.surfaceWidth);
    EXPECT_EQ(t->SurfaceHeight(), c.surfaceHeight);
    EXPECT_FLOAT_EQ(t->MaxU, c.maxU);
    EXPECT_FLOAT_EQ(t->MaxV, c.maxV);
    EXPECT_EQ(t->Texel(c.width - 1, c.height - 1), kRed);
    if (c.surfaceWidth > c.width) {
      EXPECT_EQ(t->Texel(c.width, 0), 0x00FFFFFFu);
    }
    if (c.surfaceHeight > c.height) {
      EXPECT_EQ(t->Texel(0, c.height), 0x00FFFFFFu);
    }
  }
}

TEST(TextureTest, ColourKeyClearsAlphaOfMatchingTexelsInsideTheRectangleOnly) {
  // Row 0: magenta, black, white; row 1: magenta with a stray alpha, red, magenta.
  auto t = PixelTexture(3, 2, {kMagenta, kBlack, kWhite, 0x12FF00FF, kRed, kMagenta});
  t->SetColorKey(0, 0, 2, 2, 0x00FF00FF);  // the key's own alpha byte does not matter
  EXPECT_EQ(t->Texel(0, 0) >> 24, 0u);
  EXPECT_EQ(t->Texel(1, 0), kBlack);
  EXPECT_EQ(t->Texel(2, 0), kWhite);  // outside the rectangle: untouched
  EXPECT_EQ(t->Texel(0, 1) >> 24, 0u);
  EXPECT_EQ(t->Texel(1, 1), kRed);
  EXPECT_EQ(t->Texel(2, 1), kMagenta);  // outside the rectangle: still opaque

  // Non-matching texels become fully opaque, whatever alpha they had.
  auto faded = PixelTexture(2, 1, {0x40123456, 0x80000000});
  faded->SetColorKey(0, 0, 2, 1, 0xFF000000);
  EXPECT_EQ(faded->Texel(0, 0), 0xFF123456u);
  EXPECT_EQ(faded->Texel(1, 0) >> 24, 0u);

  // The padding beyond the picture keeps its transparent white when keyed over the picture.
  auto padded = SolidTexture(3, 3, kBlack);
  padded->SetColorKey(0, 0, padded->Width, padded->Height, kBlack);
  EXPECT_EQ(padded->Texel(0, 0), 0x00000000u);
  EXPECT_EQ(padded->Texel(3, 3), 0x00FFFFFFu);
  // A rectangle larger than the surface is clipped, not a write past the end.
  padded->SetColorKey(-5, -5, 100, 100, 0xFFFFFF);
  EXPECT_EQ(padded->Texel(3, 3) >> 24, 0u);
  EXPECT_EQ(padded->Texel(0, 0), 0xFF000000u);
}

TEST(TextureTest, KeyedTexelsTakeTheColourOfTheirOpaqueNeighbours) {
  // Bilinear filtering blends a keyed texel into the edge beside it: it must carry the edge's
  // colour, not the key's, or sprites get magenta fringes.
  auto t = PixelTexture(3, 2, {kMagenta, kRed, kMagenta, kMagenta, kBlue, kMagenta});
  t->SetColorKey(0, 0, 3, 2, 0x00FF00FF);
  for (int x : {0, 2}) {
    for (int y : {0, 1}) {
      EXPECT_EQ(t->Texel(x, y) >> 24, 0u);
      EXPECT_EQ(t->Texel(x, y) & 0xFFFFFF, 0x7F007Fu) << "mean of red and blue at " << x << "," << y;
    }
  }
  EXPECT_EQ(t->Texel(1, 0), kRed);
  // A keyed texel with no opaque neighbour is transparent black.
  auto lone = PixelTexture(3, 1, {kMagenta, kMagenta, kMagenta});
  lone->SetColorKey(0, 0, 3, 1, 0x00FF00FF);
  EXPECT_EQ(lone->Texel(1, 0), 0u);
}

TEST(TextureTest, ReadsBmpFilesOfEveryCommonDepth) {
  // 3 × 2 pictures; colours chosen so that every depth represents them exactly.
  const std::vector<uint32_t> colours = {kRed, kGreen, kBlue, kWhite, kBlack, kMagenta};
  const std::vector<uint32_t> palette = {kRed, kGreen, kBlue, kWhite, kBlack, kMagenta};
  const std::vector<uint32_t> indices = {0, 1, 2, 3, 4, 5};
  struct Case {
    const char* name;
    BmpFixture fixture;
    std::vector<uint32_t> expected;
  };
  const std::vector<Case> cases = {
      {"1 bit",
       {3, 2, 1, false, false, {kMagenta, kGreen}, {0, 1, 1, 0, 0, 1}},
       {kMagenta, kGreen, kGreen, kMagenta, kMagenta, kGreen}},
      {"4 bit", {3, 2, 4, false, false, palette, indices}, colours},
      {"8 bit", {3, 2, 8, false, false, palette, indices}, colours},
      {"4 bit RLE", {3, 2, 4, true, false, palette, indices}, colours},
      {"8 bit RLE", {3, 2, 8, true, false, palette, indices}, colours},
      {"16 bit", {3, 2, 16, false, false, {}, colours}, colours},
      {"24 bit", {3, 2, 24, false, false, {}, colours}, colours},
      {"24 bit top-down", {3, 2, 24, false, true, {}, colours}, colours},
      {"32 bit", {3, 2, 32, false, false, {}, colours}, colours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = ScratchDir() + "/depth.bmp";
    WriteFile(path, MakeBmp(c.fixture));
    TKitTexture t;
    ASSERT_TRUE(t.LoadFromFile(path));
    ASSERT_EQ(t.Width, 3);
    ASSERT_EQ(t.Height, 2);
    EXPECT_EQ(t.SurfaceWidth(), 4);
    EXPECT_FLOAT_EQ(t.MaxU, 0.75f);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(t.Texel(x, y), c.expected[size_t(y * 3 + x)]) << "texel " << x << ", " << y;
    EXPECT_EQ(t.Texel(3, 0), 0x00FFFFFFu);
  }
}

TEST(TextureTest, MissingTruncatedOrCorruptFilesLeaveTheTextureEmpty) {
  BmpFixture fixture;
  fixture.width = fixture.height = 8;
  fixture.pixels.assign(64, kBlue);
  const std::vector<uint8_t> good = MakeBmp(fixture);
  const std::string path = ScratchDir() + "/broken.bmp";

  TKitTexture t;
  EXPECT_FALSE(t.LoadFromFile(ScratchDir() + "/no such picture.bmp"));
  EXPECT_TRUE(t.Empty());

  // A good picture first, so that a failed load must also clear what was there.
  WriteFile(path, good);
  ASSERT_TRUE(t.LoadFromFile(path));
  for (size_t length :
       {size_t(0), size_t(2), size_t(14), size_t(30), size_t(54), size_t(54 + 24 * 4), good.size() - 1}) {
    SCOPED_TRACE(testing::Message() << "cut to " << length << " bytes");
    WriteFile(path, std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(length)));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(t.LoadFromFile(path));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(t.Empty());
    EXPECT_EQ(t.Width, 0);
    EXPECT_EQ(t.MaxU, 0.0f);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("broken.bmp"), std::string::npos) << err;
  }
}

// Run-length pictures declare their size freely: a few "skip" codes cover any area. A file of
// a few dozen bytes must not make the loader decode a gigabyte.
TEST(TextureTest, RunLengthPicturesOfAnUnfitDepthOrHugeSizeAreRefused) {
  struct Case {
    uint32_t compression, bits;
    int32_t width, height;
    bool loads;
  };
  const Case cases[] = {
      {1, 8, 2, 2, true},        {1, 32, 2, 2, false},     {2, 8, 2, 2, false},
      {1, 8, 4100, 1024, false}, {1, 8, 1024, 1024, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.compression << " " << c.bits << " " << c.width << "x" << c.height);
    std::vector<uint8_t> bytes(54 + 4 * 256, 0);
    auto put32 = [&](size_t at, uint32_t v) {
      for (int k = 0; k < 4; ++k) bytes[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(10, uint32_t(bytes.size()));
    put32(14, 40);
    put32(18, uint32_t(c.width));
    put32(22, uint32_t(c.height));
    bytes[26] = 1;
    bytes[28] = uint8_t(c.bits);
    put32(30, c.compression);
    put32(46, 256);
    // The picture: "end of picture" at once, the rest is left at palette colour 0.
    bytes.push_back(0);
    bytes.push_back(1);
    put32(2, uint32_t(bytes.size()));
    const std::string path = ScratchDir() + "/rle.bmp";
    WriteFile(path, bytes);
    TKitTexture t;
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.LoadFromFile(path), c.loads);
    testing::internal::GetCapturedStderr();
    if (c.loads) {
      EXPECT_EQ(t.Width, c.width);
    }
  }
}

TEST(TextureTest, DamagedHeaderBytesNeverCrashAndNeverGiveAnInconsistentTexture) {
  BmpFixture fixture;
  fixture.width = 5;
  fixture.height = 3;
  fixture.bits = 8;
  fixture.palette = {kRed, kGreen, kBlue};
  fixture.pixels.assign(15, 1);
  const std::vector<uint8_t> good = MakeBmp(fixture);
  const std::string path = ScratchDir() + "/damaged.bmp";
  int refused = 0;
  for (size_t at = 0; at < 54 + 12; ++at) {
    for (uint8_t value : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0xFF)}) {
      std::vector<uint8_t> bytes = good;
      bytes[at] = value;
      WriteFile(path, bytes);
      TKitTexture t;
      testing::internal::CaptureStderr();
      const bool loaded = t.LoadFromFile(path);
      testing::internal::GetCapturedStderr();
      if (!loaded) {
        ++refused;
        EXPECT_TRUE(t.Empty());
        continue;
      }
      // Whatever SDL makes of it, the surface must hold the picture.
      ASSERT_GT(t.Width, 0);
      ASSERT_LE(t.Width, t.SurfaceWidth());
      ASSERT_LE(t.Height, t.SurfaceHeight());
      ASSERT_EQ(t.Surface().size(), size_t(t.SurfaceWidth()) * size_t(t.SurfaceHeight()));
    }
  }
  EXPECT_GT(refused, 10);  // broken signatures, sizes and depths are refused
}

TEST(TextureTest, ReloadingReplacesThePictureAndMarksTheGpuCopyStale) {
  auto t = SolidTexture(4, 4, kRed);
  uint32_t seen = t->Revision();
  t->LoadFromPixels(2, 2, std::vector<uint32_t>(4, kGreen).data());
  EXPECT_NE(t->Revision(), seen);
  EXPECT_EQ(t->SurfaceWidth(), 2);
  EXPECT_EQ(t->Texel(1, 1), kGreen);
  seen = t->Revision();
  t->SetColorKey(0, 0, 1, 1, kGreen);
  EXPECT_NE(t->Revision(), seen);
  t->LoadFromPixels(0, 0, nullptr);
  EXPECT_TRUE(t->Empty());
}

// Once the GPU has a picture read from a file, its decoded pixels are let go; asking for them
// reads the file again and gives back exactly what was there, keys included, and a key given
// after that lands on the same pixels as on pixels never let go.
TEST(TextureTest, PixelsLetGoAreReadAgainExactly) {
  const std::vector<uint32_t> colours = {kRed, kGreen, kBlue, kWhite, kBlack, kMagenta};
  const std::string path = ScratchDir() + "/released.bmp";
  WriteFile(path, MakeBmp({3, 2, 24, false, false, {}, colours}));
  TKitTexture kept, released;
  ASSERT_TRUE(kept.LoadFromFile(path));
  ASSERT_TRUE(released.LoadFromFile(path));
  kept.SetColorKey(0, 0, 3, 2, kWhite);
  released.SetColorKey(0, 0, 3, 2, kWhite);
  const uint32_t revision = released.Revision();
  released.ReleasePixels();
  EXPECT_EQ(released.Surface(), kept.Surface());
  EXPECT_EQ(released.Revision(), revision) << "the same picture: no new GPU copy";
  released.ReleasePixels();
  EXPECT_EQ(released.Texel(1, 1), kept.Texel(1, 1));
  released.ReleasePixels();
  kept.SetColorKey(0, 0, 2, 1, kRed);
  released.SetColorKey(0, 0, 2, 1, kRed);
  EXPECT_EQ(released.Surface(), kept.Surface());

  // A picture made from pixels has no file to read again: it keeps them.
  auto solid = SolidTexture(2, 2, kGreen);
  solid->ReleasePixels();
  EXPECT_EQ(solid->Texel(1, 1), kGreen);
  // Nor does a picture read from a file and then replaced by pixels.
  ASSERT_TRUE(released.LoadFromFile(path));
  released.LoadFromPixels(1, 1, &kBlue);
  released.ReleasePixels();
  EXPECT_EQ(released.Texel(0, 0), kBlue);
}
