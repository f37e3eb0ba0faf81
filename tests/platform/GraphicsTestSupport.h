// Shared helpers of the graphics tests: the one hidden device, BMP and .sx fixture writers,
// solid textures, quads, and golden-image comparison (ORBWEAVE_UPDATE_GOLDEN=1 rewrites them).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace gfxtest {

// A hidden 640 × 480 device shared by every test of the program. Uses SDL's off-screen EGL
// driver unless SDL_VIDEODRIVER says otherwise (x11 under xvfb-run works the same).
TGraphicsDevice& Device();

// A folder for files written by the tests.
std::string ScratchDir();
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// An uncompressed or run-length BMP. `pixels` are ARGB, top row first. For 1, 4 and 8 bits the
// palette is given and `pixels` hold palette indices; 16 bits is X1R5G5B5.
struct BmpFixture {
  int width = 0, height = 0;
  int bits = 24;
  bool rle = false;      // RLE8 for 8 bits, RLE4 for 4 bits
  bool topDown = false;  // negative height
  std::vector<uint32_t> palette;
  std::vector<uint32_t> pixels;
};
std::vector<uint8_t> MakeBmp(const BmpFixture& fixture);

// A texture of one colour (ARGB), or of the given pixels.
std::unique_ptr<TKitTexture> SolidTexture(int width, int height, uint32_t argb);
std::unique_ptr<TKitTexture> PixelTexture(int width, int height, const std::vector<uint32_t>& argb);

// An axis-aligned quad covering [x0, x1) × [y0, y1) in screen pixels, whole texture, one colour.
struct Quad {
  float anchorX, anchorY;
  std::array<QuadVertex, 4> v;
};
Quad RectQuad(float x0, float y0, float x1, float y1, const TKitTexture& texture,
              uint32_t colour = 0xFFFFFFFF);

// Pixel (x, y) of the last rendered picture as 0xAARRGGBB.
uint32_t PixelAt(const std::vector<uint8_t>& rgba, int x, int y);

// Compares the rectangle of the last rendered picture with golden/<name>.png, channel by
// channel within the tolerance; writes <name>.actual.png beside the build on a mismatch.
void ExpectMatchesGolden(const std::string& name, int x, int y, int width, int height, int tolerance = 3);

// A .sx file: version 0 (format 466, 40-byte vertices) or 2 with the given format and size.
struct SxFixture {
  std::string signature = "Simplified_X00  ";
  uint32_t formatCode = 466;
  uint32_t vertexSize = 40;
  uint16_t vertexCount = 0;  // written in the header
  uint16_t indexCount = 0;   // written in the header
  std::vector<uint8_t> vertexBytes;
  std::vector<uint16_t> indices;
  uint8_t headerFill = 0;  // what bytes 20 (28 for version 2) to 255 hold
};
std::vector<uint8_t> MakeSx(const SxFixture& fixture);

// A 466-format vertex.
struct Vertex466 {
  float x, y, z, nx, ny, nz;
  uint32_t diffuse, specular;
  float u, v;
};
std::vector<uint8_t> VertexBytes(const std::vector<Vertex466>& vertices);

}  // namespace gfxtest
