/*
 * Names a picture by hashing its file bytes together with its keys, then loads or stores its
 * pixels under that name. An entry is a 16-byte header (signature, width, height) followed by the
 * rows, 4 bytes a texel, without the surface's padding. Reader and writer must agree on this
 * layout, since the reader checks size and header before it takes pixels. The folder settings are
 * shared by all threads under one mutex; both functions copy them and do their file work unlocked.
 */
#include "platform/PictureCache.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

namespace {

// Raise when keying or edge blending changes what it makes: every entry made before then is
// named differently and never read again.
constexpr uint64_t kKeyingVersion = 1;
constexpr char kMagic[8] = {'O', 'W', 'K', 'E', 'Y', 'E', 'D', '1'};
constexpr size_t kHeaderBytes = sizeof kMagic + 8;

// Guards both folder settings below.
std::mutex foldersLock;
std::vector<std::filesystem::path> readFolders;
std::filesystem::path writeFolder;

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// by must stay within 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t v, int by) {
  return (v << by) | (v >> (64 - by));
}
uint64_t Round(uint64_t lane, uint64_t word) {
  return Rotl(lane + word * kPrime2, 31) * kPrime1;
}
// Copied with memcpy because the address may be unaligned.
uint64_t Word(const char* at) {
  uint64_t w;
  std::memcpy(&w, at, 8);
  return w;
}
uint64_t Avalanche(uint64_t h) {
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime1;
  return h ^ (h >> 32);
}

// A 64-bit hash of the bytes, four lanes at a time so that it runs near memory speed.
uint64_t HashBytes(std::string_view bytes, uint64_t seed) {
  std::array<uint64_t, 4> lanes{seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1};
  const char* at = bytes.data();
  size_t left = bytes.size();
  for (; left >= 32; at += 32, left -= 32)
    for (size_t i = 0; i < 4; ++i) lanes[i] = Round(lanes[i], Word(at + 8 * i));
  // Different rotations make the result depend on which lane a word went through.
  uint64_t h = Rotl(lanes[0], 1) + Rotl(lanes[1], 7) + Rotl(lanes[2], 12) + Rotl(lanes[3], 18);
  h += uint64_t(bytes.size());
  // The tail goes by words, then by bytes: 45 bytes take one 32-byte round, one word and five
  // single bytes.
  for (; left >= 8; at += 8, left -= 8) h = Rotl(h ^ Round(0, Word(at)), 27) * kPrime1 + kPrime2;
  for (; left > 0; ++at, --left) h = Rotl(h ^ (uint64_t(uint8_t(*at)) * kPrime1), 11) * kPrime2;
  return Avalanche(h);
}

// Low byte first whatever the host's order: 640 is stored as 80 02 00 00 in hex.
void PutU32(char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = char((v >> (8 * i)) & 0xFF);
}
uint32_t GetU32(const char* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(at[i])) << (8 * i);
  return v;
}

}  // namespace

void SetPictureCacheFolders(std::vector<std::filesystem::path> readFrom, std::filesystem::path writeTo) {
  const std::lock_guard<std::mutex> hold(foldersLock);
  readFolders = std::move(readFrom);
  writeFolder = std::move(writeTo);
}

// The keys' hash seeds the hash of the picture, so a change in either gives another name.
// Separators keep 1,23 apart from 12,3, and the order of the keys counts.
std::string PictureCacheName(std::string_view bmpBytes, const std::vector<PictureKey>& keys) {
  std::string described;
  for (const PictureKey& key : keys)
    described += std::to_string(key.left) + ',' + std::to_string(key.top) + ',' + std::to_string(key.right) +
                 ',' + std::to_string(key.bottom) + ',' + std::to_string(key.rgb & 0xFFFFFF) + ';';
  const uint64_t h = HashBytes(bmpBytes, HashBytes(described, kKeyingVersion));
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.keyed", static_cast<unsigned long long>(h));
  return name;
}

bool ReadCachedPicture(const std::string& name, int width, int height, uint32_t* surface, int surfaceWidth) {
  std::vector<std::filesystem::path> folders;
  {
    const std::lock_guard<std::mutex> hold(foldersLock);
    folders = readFolders;
    // Searched last, after the folders set for reading.
    if (!writeFolder.empty()) folders.push_back(writeFolder);
  }
  const size_t rowBytes = size_t(width) * 4;
  // A 640 × 480 picture needs 16 + 2560 × 480 = 1228816 bytes; an entry of any other length is
  // passed over unopened.
  const size_t expected = kHeaderBytes + rowBytes * size_t(height);
  for (const std::filesystem::path& folder : folders) {
    const std::filesystem::path path = folder / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) != expected || error)
      continue;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) continue;
    char header[kHeaderBytes];
    // The length alone cannot tell 2 × 8 from 4 × 4, so the header's dimensions are compared too.
    bool whole = std::fread(header, 1, sizeof header, file) == sizeof header &&
                 std::memcmp(header, kMagic, sizeof kMagic) == 0 && GetU32(header + 8) == uint32_t(width) &&
                 GetU32(header + 12) == uint32_t(height);
    // Little-endian texels, as the surface holds them on every machine the game runs on.
    for (int y = 0; whole && y < height; ++y)
      whole = std::fread(surface + size_t(y) * size_t(surfaceWidth), 1, rowBytes, file) == rowBytes;
    std::fclose(file);
    if (whole) return true;
  }
  return false;
}

void WriteCachedPicture(const std::string& name, int width, int height, const uint32_t* surface,
                        int surfaceWidth) {
  std::filesystem::path folder;
  {
    const std::lock_guard<std::mutex> hold(foldersLock);
    folder = writeFolder;
  }
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path target = folder / name;
  // In the target's own folder, so the rename stays on one file system; the process id keeps two
  // running programs off each other's temporary file.
  const std::filesystem::path temporary = folder / ("." + name + "." + std::to_string(getpid()) + ".tmp");
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return;  // a folder that cannot be written: the picture is keyed again next time
  char header[kHeaderBytes];
  std::memcpy(header, kMagic, sizeof kMagic);
  PutU32(header + 8, uint32_t(width));
  PutU32(header + 12, uint32_t(height));
  bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header;
  const size_t rowBytes = size_t(width) * 4;
  for (int y = 0; written && y < height; ++y)
    written = std::fwrite(surface + size_t(y) * size_t(surfaceWidth), 1, rowBytes, file) == rowBytes;
  // fclose comes first so that it runs even after a failed write; it also flushes, and may be the
  // first to report a full disk.
  written = std::fclose(file) == 0 && written;
  if (written) std::filesystem::rename(temporary, target, error);
  if (!written || error) std::filesystem::remove(temporary, error);
}
