// Colour-keyed pictures kept on disk, so that keying and edge blending run once per picture and
// never again at start-up. An entry is named by a hash of the BMP file's bytes and the keys laid
// over it, and holds the keyed pixels of the picture (its own size, not the padded surface). The
// game's own pictures are keyed when the data is built (tools/keycache writes data/Graphic/keyed/);
// a picture a player or modder puts in its place is keyed on first use and kept in the player's
// folder. A changed file has another hash, so a stale entry is never read for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct PictureKey {
  int left = 0, top = 0, right = 0, bottom = 0;
  uint32_t rgb = 0;  // 0xRRGGBB
};

// The folder of the game data's entries, relative to the folder holding data/.
inline constexpr const char* KeyedPictureFolder = "data/Graphic/keyed";

// Where entries are looked for, in order, and the one folder new entries go to (empty: none are
// written, and pictures are keyed again whenever they are read). Process-wide; the game sets it
// at start-up, tests and tools whenever they like.
void SetPictureCacheFolders(std::vector<std::filesystem::path> readFrom, std::filesystem::path writeTo);

// The entry name of a BMP file's bytes under these keys: 16 hex digits and ".keyed".
[[nodiscard]] std::string PictureCacheName(std::string_view bmpBytes, const std::vector<PictureKey>& keys);

// Fills the top-left width × height texels of a surface surfaceWidth texels wide from the entry of
// that name; false (the surface untouched) when no folder holds a whole entry of that size.
[[nodiscard]] bool ReadCachedPicture(const std::string& name, int width, int height, uint32_t* surface,
                                     int surfaceWidth);

// Writes the entry (atomically: a temporary file renamed into place) to the write folder, if any.
void WriteCachedPicture(const std::string& name, int width, int height, const uint32_t* surface,
                        int surfaceWidth);
