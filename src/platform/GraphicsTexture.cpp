// Textures: BMP decoding into a power-of-two ARGB surface kept in memory, colour keys, and the
// hand-over of the GL copy to the renderer when a texture dies.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/FileRead.h"
#include "platform/GlRenderer.h"
#include "platform/Graphics.h"
#include "platform/PictureCache.h"

namespace {

// The largest picture side accepted; larger BMPs are refused rather than padded to gigabytes.
constexpr int kMaxTextureSide = 8192;
// Run-length compressed BMPs at most 1024 × 1024: the game's largest picture is 640 × 480.
constexpr int64_t kMaxCompressedArea = int64_t(1) << 20;
// Padding outside the picture: transparent white, so bilinear edges fade to white, not black.
constexpr uint32_t kPadding = 0x00FFFFFF;

// Looks at the BMP header before SDL does, so that a damaged size field cannot make SDL
// allocate gigabytes: the picture's sides must be positive and at most kMaxTextureSide, and the
// file must be long enough for an uncompressed picture of that size. Returns "" if acceptable.
std::string CheckBmpHeader(SDL_RWops* file, int* pictureWidth = nullptr, int* pictureHeight = nullptr) {
  uint8_t h[30] = {};
  const Sint64 size = SDL_RWsize(file);
  if (size < 30 || SDL_RWread(file, h, 1, sizeof h) != sizeof h) return "file too short for a BMP header";
  SDL_RWseek(file, 0, RW_SEEK_SET);
  const auto u16 = [&](int at) { return uint32_t(h[at] | (h[at + 1] << 8)); };
  const auto u32 = [&](int at) { return u16(at) | (u16(at + 2) << 16); };
  if (h[0] != 'B' || h[1] != 'M') return "not a BMP file";
  const uint32_t headerSize = u32(14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0;
  if (headerSize == 12) {  // the old OS/2 header: 16-bit sides
    width = int16_t(u16(18));
    height = int16_t(u16(20));
    bits = u16(24);
  } else {
    width = int32_t(u32(18));
    height = int32_t(u32(22));
    bits = u16(28);
    if (size >= 34) {
      uint8_t c[4];
      SDL_RWseek(file, 30, RW_SEEK_SET);
      if (SDL_RWread(file, c, 1, 4) == 4)
        compression = uint32_t(c[0] | (c[1] << 8) | (c[2] << 16) | (c[3] << 24));
      SDL_RWseek(file, 0, RW_SEEK_SET);
    }
  }
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide)
    return "picture size " + std::to_string(width) + " x " + std::to_string(height) + " out of range";
  // Run-length pictures: the codes must match the depth, and since a few bytes of "skip" codes
  // can cover any area, their size is bounded by what a game picture can sensibly be.
  if ((compression == 1 && bits != 8) || (compression == 2 && bits != 4))
    return "run-length compression does not match " + std::to_string(bits) + " bits per pixel";
  if ((compression == 1 || compression == 2) && width * height > kMaxCompressedArea)
    return "compressed picture larger than " + std::to_string(kMaxCompressedArea) + " pixels";
  const bool uncompressed = compression == 0 || compression == 3;  // plain or bit fields
  if (uncompressed && bits > 0 && bits <= 32) {
    const int64_t rowBytes = ((width * bits + 31) / 32) * 4;
    const int64_t pixelOffset = int64_t(u32(10));
    if (pixelOffset + rowBytes * height > size) return "file shorter than its picture";
  }
  if (pictureWidth) *pictureWidth = int(width);
  if (pictureHeight) *pictureHeight = int(height);
  return "";
}

int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

}  // namespace

TKitTexture::TKitTexture() = default;

TKitTexture::~TKitTexture() {
  if (Gpu) Gpu->Owner->ForgetTexture(*this);
}

void TKitTexture::allocate(int width, int height) {
  if (width <= 0 || height <= 0) {
    Width = Height = 0;
    MaxU = MaxV = 0;
    surfaceWidth_ = surfaceHeight_ = 0;
    surface_.clear();
  } else {
    Width = width;
    Height = height;
    surfaceWidth_ = NextPowerOfTwo(width);
    surfaceHeight_ = NextPowerOfTwo(height);
    MaxU = float(width) / float(surfaceWidth_);
    MaxV = float(height) / float(surfaceHeight_);
    surface_.assign(size_t(surfaceWidth_) * size_t(surfaceHeight_), kPadding);
  }
  sourcePath_.clear();
  keys_.clear();
  released_ = false;
  ++revision_;
}

void TKitTexture::allocateReleased(int width, int height) {
  allocate(width, height);
  std::vector<uint32_t>().swap(surface_);
  released_ = true;
}

void TKitTexture::LoadFromPixels(int width, int height, const uint32_t* argb) {
  allocate(width, height);
  if (Empty() || !argb) return;
  for (int y = 0; y < height; ++y)
    std::copy(argb + size_t(y) * size_t(width), argb + size_t(y + 1) * size_t(width),
              surface_.begin() + ptrdiff_t(size_t(y) * size_t(surfaceWidth_)));
}

namespace {

// The picture of a BMP file as an ARGB surface of its own size, or null after one line on
// standard error.
// With bytes, the file's bytes as read already (path then only names it).
SDL_Surface* DecodeBmp(const std::string& path, const std::string* bytes = nullptr) {
  SDL_RWops* file =
      bytes ? SDL_RWFromConstMem(bytes->data(), int(bytes->size())) : SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    std::fprintf(stderr, "TKitTexture: %s: %s\n", path.c_str(), SDL_GetError());
    return nullptr;
  }
  if (const std::string problem = CheckBmpHeader(file); !problem.empty()) {
    std::fprintf(stderr, "TKitTexture: %s: %s\n", path.c_str(), problem.c_str());
    SDL_RWclose(file);
    return nullptr;
  }
  SDL_Surface* loaded = SDL_LoadBMP_RW(file, 1);
  if (!loaded) {
    std::fprintf(stderr, "TKitTexture: %s: %s\n", path.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    std::fprintf(stderr, "TKitTexture: %s: %s\n", path.c_str(), SDL_GetError());
    return nullptr;
  }
  if (argb->w > kMaxTextureSide || argb->h > kMaxTextureSide) {
    std::fprintf(stderr, "TKitTexture: %s: picture %d x %d is too large\n", path.c_str(), argb->w, argb->h);
    SDL_FreeSurface(argb);
    return nullptr;
  }
  return argb;
}

// Copies the picture into the top-left corner of a surface surfaceWidth texels wide, and frees it.
void CopyInto(SDL_Surface* argb, std::vector<uint32_t>& surface, int surfaceWidth) {
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        ptrdiff_t(y) * argb->pitch);
    std::copy(row, row + argb->w, surface.begin() + ptrdiff_t(size_t(y) * size_t(surfaceWidth)));
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
}

// The largest BMP file read whole: the largest picture at 32 bits and then some.
constexpr std::uintmax_t kMaxBmpBytes = std::uintmax_t(kMaxTextureSide) * kMaxTextureSide * 4 + (1 << 20);

}  // namespace

bool TKitTexture::LoadFromFile(const std::string& path) {
  allocate(0, 0);
  SDL_Surface* argb = DecodeBmp(path);
  if (!argb) return false;
  allocate(argb->w, argb->h);
  CopyInto(argb, surface_, surfaceWidth_);
  // Read again from the same file whatever the working folder is by then.
  std::error_code error;
  sourcePath_ = std::filesystem::absolute(path, error).string();
  if (error) sourcePath_.clear();  // kept for good
  return true;
}

bool TKitTexture::OpenFile(const std::string& path) {
  allocate(0, 0);
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    std::fprintf(stderr, "TKitTexture: %s: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  int width = 0, height = 0;
  const std::string problem = CheckBmpHeader(file, &width, &height);
  SDL_RWclose(file);
  if (!problem.empty()) {
    std::fprintf(stderr, "TKitTexture: %s: %s\n", path.c_str(), problem.c_str());
    return false;
  }
  std::error_code error;
  std::string absolute = std::filesystem::absolute(path, error).string();
  if (error) return LoadFromFile(path);  // it could not be found again: read it now and keep it
  allocateReleased(width, height);
  sourcePath_ = std::move(absolute);
  return true;
}

void TKitTexture::ReleasePixels() {
  if (sourcePath_.empty() || released_ || Empty()) return;
  std::vector<uint32_t>().swap(surface_);
  released_ = true;
}

void TKitTexture::DropGpuCopy() {
  if (Gpu) Gpu->Owner->ForgetTexture(*this);
  ReleasePixels();
}

void TKitTexture::Reread() const {
  released_ = false;
  surface_.assign(size_t(surfaceWidth_) * size_t(surfaceHeight_), kPadding);
  std::string bytes;
  const FileReadResult read = ReadWholeFile(sourcePath_, kMaxBmpBytes, bytes);
  if (read != FileReadResult::Read) {
    std::fprintf(stderr, "TKitTexture: %s %s\n", sourcePath_.c_str(), FileReadProblem(read));
    return;  // nothing but padding
  }
  // Keyed pictures come from the cache when it holds this file under these keys.
  std::string cacheName;
  if (!keys_.empty()) {
    cacheName = PictureCacheName(bytes, keys_);
    if (ReadCachedPicture(cacheName, Width, Height, surface_.data(), surfaceWidth_)) return;
  }
  SDL_Surface* argb = DecodeBmp(sourcePath_, &bytes);
  if (argb && (argb->w != Width || argb->h != Height)) {
    std::fprintf(stderr, "TKitTexture: %s: changed since it was loaded\n", sourcePath_.c_str());
    SDL_FreeSurface(argb);
    argb = nullptr;
  }
  if (!argb) return;  // nothing but padding
  CopyInto(argb, surface_, surfaceWidth_);
  for (const PictureKey& key : keys_) applyKey(key.left, key.top, key.right, key.bottom, key.rgb);
  if (!keys_.empty()) WriteCachedPicture(cacheName, Width, Height, surface_.data(), surfaceWidth_);
}

void TKitTexture::SetColorKey(int left, int top, int right, int bottom, uint32_t keyRgb) {
  ++revision_;
  if (!sourcePath_.empty()) keys_.push_back(PictureKey{left, top, right, bottom, keyRgb});
  // Pixels not read yet (or let go) take the key when they are read.
  if (!released_) applyKey(left, top, right, bottom, keyRgb);
}

void TKitTexture::applyKey(int left, int top, int right, int bottom, uint32_t keyRgb) const {
  // The rectangle is clipped to the surface: a key over "the whole image" may be given in
  // picture pixels or larger.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, surfaceWidth_);
  bottom = std::min(bottom, surfaceHeight_);
  const uint32_t key = keyRgb & 0x00FFFFFF;
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = surface_.data() + size_t(y) * size_t(surfaceWidth_);
    for (int x = left; x < right; ++x) {
      const uint32_t rgb = row[x] & 0x00FFFFFF;
      row[x] = rgb == key ? rgb : (rgb | 0xFF000000u);
    }
  }
  bleedEdges(left, top, right, bottom);
}

void TKitTexture::bleedEdges(int left, int top, int right, int bottom) const {
  // Bilinear filtering mixes a transparent texel's colour into the edge of its opaque
  // neighbours. A keyed texel keeps alpha 0 but takes the mean colour of the opaque texels
  // around it (black when there are none), so edges fade in their own colour, never the key's.
  // Done in place: only transparent texels change, they stay transparent, and only opaque ones
  // are read, so no texel read was written before.
  const size_t stride = size_t(surfaceWidth_);
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = surface_.data() + size_t(y) * stride;
    const uint32_t* rows[3] = {y > top ? row - stride : nullptr, row,
                               y + 1 < bottom ? row + stride : nullptr};
    for (int x = left; x < right; ++x) {
      if (row[x] >> 24) continue;
      const int from = x > left ? x - 1 : x, to = x + 1 < right ? x + 1 : x;
      uint32_t r = 0, g = 0, b = 0, n = 0;
      for (const uint32_t* near : rows) {
        if (!near) continue;
        for (int nx = from; nx <= to; ++nx) {
          const uint32_t c = near[nx];
          if (!(c >> 24)) continue;
          r += (c >> 16) & 0xFF;
          g += (c >> 8) & 0xFF;
          b += c & 0xFF;
          ++n;
        }
      }
      row[x] = n ? ((r / n) << 16) | ((g / n) << 8) | (b / n) : 0;
    }
  }
}
