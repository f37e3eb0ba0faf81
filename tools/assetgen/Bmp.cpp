// 24-bit BMP encoder.
#include "Bmp.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Low byte first, as BMP fields are little-endian; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Picture& pic) {
  // BMP rows are padded to a multiple of four bytes: a width of 10 gives 30 bytes of pixels,
  // rounded up to 32.
  const uint32_t rowBytes = (uint32_t(pic.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * uint32_t(pic.height);
  const uint32_t offset = 14 + 40;
  std::vector<uint8_t> out;
  out.reserve(offset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageBytes);
  Put32(out, 0);  // reserved
  Put32(out, offset);
  Put32(out, 40);  // BITMAPINFOHEADER
  Put32(out, uint32_t(pic.width));
  Put32(out, uint32_t(pic.height));  // positive: rows bottom-up
  Put16(out, 1);                     // planes
  Put16(out, 24);                    // bits per pixel
  Put32(out, 0);                     // BI_RGB
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // The positive height in the header promises the bottom row first, while pic.rgb starts with the
  // top one.
  for (int y = pic.height - 1; y >= 0; --y) {
    const uint8_t* row = &pic.rgb[size_t(y) * pic.width * 3];
    for (int x = 0; x < pic.width; ++x) {
      // BMP stores blue, green, red; the picture holds red, green, blue.
      out.push_back(row[x * 3 + 2]);
      out.push_back(row[x * 3 + 1]);
      out.push_back(row[x * 3 + 0]);
    }
    // For a width of 10, pad runs over 30 and 31 and adds two zero bytes.
    for (uint32_t pad = uint32_t(pic.width) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

void WriteFileIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  {
    // The inner block closes this stream before the same path is opened for writing. A file that
    // can't be opened counts as changed.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Also catches a failed open, since writing to a failed stream leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteBmp(const std::filesystem::path& dataDir, const Picture& picture) {
  WriteFileIfChanged(dataDir / picture.RelativePath(), EncodeBmp(picture));
}
