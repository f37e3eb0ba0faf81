// 24-bit uncompressed BMP writing (BITMAPINFOHEADER, bottom-up rows), byte-for-byte
// deterministic: no time stamps, fixed resolution fields.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Picture.h"

[[nodiscard]] std::vector<uint8_t> EncodeBmp(const Picture& picture);
// Writes the picture under dataDir/folder/name.bmp, creating folders; throws on failure.
void WriteBmp(const std::filesystem::path& dataDir, const Picture& picture);
// Writes bytes to a file only when its content differs, so unchanged files keep their times.
void WriteFileIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
