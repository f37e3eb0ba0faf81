// Shared fixture: the data folder written by assetgen (pictures, meshes, fonts; the audio half
// is tested on its own), written once per build of assetgen, and its BMP files read back with SDL.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace assetgen_test {

namespace fs = std::filesystem;

// Runs assetgen with the given arguments; returns its exit status.
int RunAssetgen(const std::string& arguments);

// The generated data folder (in the build tree, rewritten when assetgen changes).
const fs::path& DataDir();

struct Rgb8 {
  uint8_t r, g, b;
  bool operator==(const Rgb8&) const = default;
};

// A BMP read through SDL_LoadBMP and converted to RGB24.
class Image {
 public:
  explicit Image(const fs::path& file);
  [[nodiscard]] bool Loaded() const { return surface_ != nullptr; }
  [[nodiscard]] int Width() const { return surface_->w; }
  [[nodiscard]] int Height() const { return surface_->h; }
  [[nodiscard]] int SourceBitsPerPixel() const { return sourceBits_; }
  [[nodiscard]] Rgb8 At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 3;
    return {p[0], p[1], p[2]};
  }
  [[nodiscard]] int Count(Rgb8 c) const;

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_{nullptr, SDL_FreeSurface};
  int sourceBits_ = 0;
};

inline constexpr Rgb8 Magenta{255, 0, 255}, White{255, 255, 255}, Black{0, 0, 0};

}  // namespace assetgen_test
