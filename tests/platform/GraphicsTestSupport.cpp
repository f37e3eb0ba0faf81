// Helpers shared by the graphics tests.
#include "platform/GraphicsTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/App.h"

namespace gfxtest {

namespace {

// Appends the low 16 bits of v, low byte first, whatever the host's byte order; higher bits are
// dropped. 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Packs one picture row as a BMP stores it. y counts from the top of `pixels`, so MakeBmp decides
// the order of the rows in the file. BMP rows must end on a four-byte boundary: three 24-bit
// pixels take 9 bytes and are padded to 12. A bit depth without a case gives an empty row.
std::vector<uint8_t> EncodeRow(const BmpFixture& s, int y) {
  std::vector<uint8_t> row;
  const uint32_t* p = &s.pixels[size_t(y) * size_t(s.width)];
  switch (s.bits) {
    case 1:
    case 4:
    case 8: {
      uint32_t acc = 0;
      int used = 0;
      for (int x = 0; x < s.width; ++x) {
        // The leftmost pixel ends up in the highest bits, so 4-bit indices 1 and 2 give 0x12. Each
        // index must fit in s.bits, or it would spill into its left neighbour.
        acc = (acc << s.bits) | p[x];
        used += s.bits;
        if (used == 8) {
          row.push_back(uint8_t(acc));
          acc = 0;
          used = 0;
        }
      }
      // A last byte that is only partly filled is moved up to the high bits: 4-bit indices 1, 2, 3
      // give 0x12, 0x30.
      if (used) row.push_back(uint8_t(acc << (8 - used)));
      break;
    }
    case 16:
      for (int x = 0; x < s.width; ++x) {
        const uint32_t c = p[x];
        // Keeps the top five bits of each channel and leaves bit 15 clear: 0xFFFF0000 becomes
        // 0x7C00.
        Put16(row, ((c >> 19) & 0x1F) << 10 | ((c >> 11) & 0x1F) << 5 | ((c >> 3) & 0x1F));
      }
      break;
    case 24:
      for (int x = 0; x < s.width; ++x) {
        // Blue, green, red is the byte order BMP expects; the alpha is dropped.
        row.push_back(uint8_t(p[x]));
        row.push_back(uint8_t(p[x] >> 8));
        row.push_back(uint8_t(p[x] >> 16));
      }
      break;
    case 32:
      for (int x = 0; x < s.width; ++x) Put32(row, p[x] & 0x00FFFFFF);  // X8R8G8B8: the top byte unused
      break;
  }
  while (row.size() % 4) row.push_back(0);
  return row;
}

std::vector<uint8_t> EncodeRle(const BmpFixture& s) {
  // Every pixel as a run of one (simple, and valid for both RLE8 and RLE4); rows bottom-up.
  std::vector<uint8_t> out;
  for (int r = 0; r < s.height; ++r) {
    const int y = s.height - 1 - r;
    for (int x = 0; x < s.width; ++x) {
      const uint32_t index = s.pixels[size_t(y) * size_t(s.width) + size_t(x)];
      out.push_back(1);
      // An RLE4 run takes its pixels alternately from the high and the low half of the byte, so
      // both halves carry the index: 5 gives 0x55.
      out.push_back(uint8_t(s.bits == 4 ? (index << 4) | index : index));
    }
    out.push_back(0);
    out.push_back(0);  // end of line
  }
  out.push_back(0);
  out.push_back(1);  // end of bitmap
  return out;
}

}  // namespace

// Built on the first call and kept until the process exits. The driver variable must be set before
// the device is constructed, because SDL reads it when its video part starts; a value already in
// the environment wins.
TGraphicsDevice& Device() {
  static std::unique_ptr<TGraphicsDevice> device = [] {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::SetHeadless(true);
    TGraphicsDevice::Options options;
    options.hidden = true;
    return std::make_unique<TGraphicsDevice>(options);
  }();
  return *device;
}

// Outside a running test there is no test info and the common folder itself is returned. Calling
// it again is harmless: existing folders and their files stay as they are.
std::string ScratchDir() {
  // One folder per test: CTest runs tests in parallel processes.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string dir = std::string(OW_BINARY_DIR) + "/graphics_scratch";
  if (test) dir += std::string("/") + test->test_suite_name() + "." + test->name();
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The pixel data is encoded first because the header in front of it states its size. A 3 × 2
// picture of 24 bits without a palette has its pixels at offset 54, two rows of 12 bytes and a
// file size of 78.
std::vector<uint8_t> MakeBmp(const BmpFixture& s) {
  std::vector<uint8_t> pixelData;
  if (s.rle) {
    pixelData = EncodeRle(s);
  } else {
    for (int r = 0; r < s.height; ++r) {
      // r counts rows in file order. Bottom-up with height 3, r = 0 takes picture row 2.
      const std::vector<uint8_t> row = EncodeRow(s, s.topDown ? r : s.height - 1 - r);
      pixelData.insert(pixelData.end(), row.begin(), row.end());
    }
  }
  const uint32_t paletteBytes = uint32_t(s.palette.size() * 4);
  const uint32_t offset = 14 + 40 + paletteBytes;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + uint32_t(pixelData.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, uint32_t(s.width));
  Put32(out, uint32_t(s.topDown ? -s.height : s.height));
  Put16(out, 1);
  Put16(out, uint32_t(s.bits));
  // The compression field: 0 for none, 1 for RLE8, 2 for RLE4.
  Put32(out, s.rle ? (s.bits == 8 ? 1u : 2u) : 0u);
  Put32(out, uint32_t(pixelData.size()));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, uint32_t(s.palette.size()));
  Put32(out, 0);
  // Palette entries are stored blue, green, red, and a reserved byte that is kept zero.
  for (uint32_t c : s.palette) Put32(out, c & 0x00FFFFFF);
  out.insert(out.end(), pixelData.begin(), pixelData.end());
  return out;
}

std::unique_ptr<TKitTexture> SolidTexture(int width, int height, uint32_t argb) {
  return PixelTexture(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), argb));
}

// Only a pointer is handed on, so argb must hold at least width × height values.
std::unique_ptr<TKitTexture> PixelTexture(int width, int height, const std::vector<uint32_t>& argb) {
  auto texture = std::make_unique<TKitTexture>();
  texture->LoadFromPixels(width, height, argb.data());
  return texture;
}

// The vertices are offsets from the anchor, which is the rectangle's centre: (0, 0)-(4, 4) gives
// anchor (2, 2) and corners at ±2. Their order is left and right at y0, then left and right at y1.
Quad RectQuad(float x0, float y0, float x1, float y1, const TKitTexture& t, uint32_t colour) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
  return Quad{cx,
              cy,
              {QuadVertex{-hw, -hh, colour, 0, 0}, QuadVertex{hw, -hh, colour, t.MaxU, 0},
               QuadVertex{-hw, hh, colour, 0, t.MaxV}, QuadVertex{hw, hh, colour, t.MaxU, t.MaxV}}};
}

// Expects rows of 640 RGBA pixels and does no range check. Bytes 11 22 33 FF become 0xFF112233.
uint32_t PixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
  const uint8_t* p = &rgba[(size_t(y) * 640 + size_t(x)) * 4];
  return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

void ExpectMatchesGolden(const std::string& name, int x0, int y0, int width, int height, int tolerance) {
  const std::vector<uint8_t> frame = Device().ReadPixels();
  std::vector<uint8_t> crop(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y)
    std::memcpy(&crop[size_t(y) * size_t(width) * 4], &frame[(size_t(y0 + y) * 640 + size_t(x0)) * 4],
                size_t(width) * 4);
  // The surface borrows crop's memory instead of copying it, so crop must outlive it. A failed
  // ASSERT in here leaves only the lambda, not the whole comparison.
  const auto save = [&](const std::string& path) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(crop.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
  };
  const std::string goldenPath = std::string(OW_TEST_DIR) + "/golden/" + name + ".png";
  const char* update = std::getenv("ORBWEAVE_UPDATE_GOLDEN");
  // Only the value "1" rewrites the picture, and nothing is compared in that run.
  if (update && std::string(update) == "1") {
    save(goldenPath);
    return;
  }
  SDL_Surface* loaded = IMG_Load(goldenPath.c_str());
  ASSERT_NE(loaded, nullptr) << "missing golden image " << goldenPath
                             << " (run with ORBWEAVE_UPDATE_GOLDEN=1 to create it)";
  // The PNG may load in another pixel format, such as one without alpha; converting gives the same
  // four-byte layout as crop.
  SDL_Surface* golden = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(golden, nullptr);
  ASSERT_EQ(golden->w, width);
  ASSERT_EQ(golden->h, height);
  int mismatches = 0, firstX = -1, firstY = -1, worst = 0;
  for (int y = 0; y < height; ++y) {
    // SDL may pad surface rows, so the step is the pitch and not width * 4.
    const uint8_t* g = static_cast<const uint8_t*>(golden->pixels) + ptrdiff_t(y) * golden->pitch;
    const uint8_t* a = &crop[size_t(y) * size_t(width) * 4];
    for (int x = 0; x < width; ++x) {
      int diff = 0;
      // A pixel is judged by its worst channel: with tolerance 3, being off by 3 in all four
      // passes, off by 4 in one fails.
      for (int c = 0; c < 4; ++c) diff = std::max(diff, std::abs(int(g[x * 4 + c]) - int(a[x * 4 + c])));
      if (diff > tolerance) {
        if (mismatches++ == 0) firstX = x, firstY = y;
        worst = std::max(worst, diff);
      }
    }
  }
  SDL_FreeSurface(golden);
  if (mismatches) {
    const std::string actual = ScratchDir() + "/" + name + ".actual.png";
    save(actual);
    ADD_FAILURE() << name << ": " << mismatches << " pixels differ (first at " << firstX << ", " << firstY
                  << ", worst channel difference " << worst << "); picture written to " << actual;
  }
}

// The counts are written as the fixture states them, not derived from the data, so a test can
// promise more than the file holds.
std::vector<uint8_t> MakeSx(const SxFixture& s) {
  std::vector<uint8_t> out(256, s.headerFill);
  // A long signature is cut at 16 bytes; a short one is filled up with zeros, so headerFill never
  // shows inside the signature field.
  std::memcpy(out.data(), s.signature.data(), std::min<size_t>(s.signature.size(), 16));
  if (s.signature.size() < 16) std::memset(out.data() + s.signature.size(), 0, 16 - s.signature.size());
  out[16] = uint8_t(s.vertexCount);
  out[17] = uint8_t(s.vertexCount >> 8);
  out[18] = uint8_t(s.indexCount);
  out[19] = uint8_t(s.indexCount >> 8);
  // Only version 2 carries a format code and vertex size; otherwise these eight bytes keep
  // headerFill.
  if (s.signature == "Simplified_X02  ") {
    for (int i = 0; i < 4; ++i) out[size_t(20 + i)] = uint8_t(s.formatCode >> (8 * i));
    for (int i = 0; i < 4; ++i) out[size_t(24 + i)] = uint8_t(s.vertexSize >> (8 * i));
  }
  out.insert(out.end(), s.vertexBytes.begin(), s.vertexBytes.end());
  for (uint16_t i : s.indices) {
    out.push_back(uint8_t(i));
    out.push_back(uint8_t(i >> 8));
  }
  return out;
}

std::vector<uint8_t> VertexBytes(const std::vector<Vertex466>& vertices) {
  static_assert(sizeof(Vertex466) == 40);
  std::vector<uint8_t> out(vertices.size() * 40);
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (!vertices.empty()) std::memcpy(out.data(), vertices.data(), out.size());
  return out;
}

}  // namespace gfxtest

// The device keeps SDL's GL library loaded for the life of the process (see GraphicsDevice.cpp);
// SDL then never frees its small table of GL entry points. That is SDL's, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer calls this by name. The pattern hides every leak whose allocation stack passes
  // through that library, not only the GL table.
  return "leak:libSDL2-2.0.so\n";
}
