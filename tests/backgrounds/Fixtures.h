// Small data folders for the background tests, written into a fresh temporary directory: tiny
// BMP pictures (through SDL_SaveBMP) and version-0 .sx meshes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"

namespace bgtest {

namespace fs = std::filesystem;

using TempDir = testsupport::ScratchFolder;

// Writes a 24-bit BMP of width × height whose pixel (x, y) is rgbAt(x, y) as 0xRRGGBB.
template <class F>
void WriteBmp(const fs::path& file, int width, int height, F rgbAt) {
  fs::create_directories(file.parent_path());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) std::abort();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = rgbAt(x, y);
      row[x * 3 + 0] = uint8_t(rgb >> 16);
      row[x * 3 + 1] = uint8_t(rgb >> 8);
      row[x * 3 + 2] = uint8_t(rgb);
    }
  }
  if (SDL_SaveBMP(surface, file.string().c_str()) != 0) std::abort();
  SDL_FreeSurface(surface);
}

inline void WriteSolidBmp(const fs::path& file, int width, int height, uint32_t rgb) {
  WriteBmp(file, width, height, [rgb](int, int) { return rgb; });
}

// One vertex of the version-0 layout (40 bytes).
struct SxVertex {
  float x, y, z;
  float nx = 0, ny = 0, nz = -1;
  uint32_t diffuse = 0xFFFFFFFF;
  uint32_t specular = 0;
  float u = 0, v = 0;
};
static_assert(sizeof(SxVertex) == 40);

// A version-0 .sx file: 256-byte header ("Simplified_X00  ", vertex count, index count), then the
// vertices and the 16-bit indices.
inline void WriteSxMesh(const fs::path& file, const std::vector<SxVertex>& vertices,
                        const std::vector<uint16_t>& indices) {
  fs::create_directories(file.parent_path());
  std::vector<uint8_t> header(256, 0);
  std::memcpy(header.data(), "Simplified_X00  ", 16);
  const uint16_t vertexCount = uint16_t(vertices.size());
  const uint16_t indexCount = uint16_t(indices.size());
  std::memcpy(header.data() + 16, &vertexCount, 2);
  std::memcpy(header.data() + 18, &indexCount, 2);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
  out.write(reinterpret_cast<const char*>(vertices.data()), std::streamsize(vertices.size() * 40));
  out.write(reinterpret_cast<const char*>(indices.data()), std::streamsize(indices.size() * 2));
}

// A quad of two triangles written with four corners each repeated (6 vertices, 2 duplicates),
// so merging identical vertices leaves 4.
inline void WriteQuadMesh(const fs::path& file, float halfSize) {
  const SxVertex a{-halfSize, -halfSize, 0}, b{halfSize, -halfSize, 0}, c{-halfSize, halfSize, 0},
      d{halfSize, halfSize, 0};
  WriteSxMesh(file, {a, b, c, c, b, d}, {0, 1, 2, 3, 4, 5});
}

}  // namespace bgtest
