// Flexible-vertex-format decoding: attribute offsets from the format code's bit fields.
#include "platform/GraphicsVertexFormat.h"

namespace {

// Bit fields of the format code.
constexpr uint32_t kPositionMask = 0x400E;
constexpr uint32_t kXyz = 0x002, kXyzRhw = 0x004, kXyzB1 = 0x006, kXyzB2 = 0x008, kXyzB3 = 0x00A,
                   kXyzB4 = 0x00C, kXyzB5 = 0x00E, kXyzW = 0x4002;
constexpr uint32_t kNormal = 0x010, kPointSize = 0x020, kDiffuse = 0x040, kSpecular = 0x080;
constexpr uint32_t kTexCountMask = 0xF00, kTexCountShift = 8;
constexpr uint32_t kTexFormatShift = 16;  // two bits per coordinate set from bit 16 on

}  // namespace

SXVertexLayout DecodeVertexFormat(uint32_t code) {
  SXVertexLayout layout;
  uint32_t offset = 0;
  switch (code & kPositionMask) {
    case kXyz:
      offset = 12;
      break;
    case kXyzRhw:
      offset = 16;
      break;
    case kXyzW:
      offset = 16;
      break;
    case kXyzB1:
      offset = 16;
      break;
    case kXyzB2:
      offset = 20;
      break;
    case kXyzB3:
      offset = 24;
      break;
    case kXyzB4:
      offset = 28;
      break;
    case kXyzB5:
      offset = 32;
      break;
    default:
      return layout;  // no position: nothing a mesh can draw
  }
  if (code & kNormal) {
    layout.normal = int(offset);
    offset += 12;
  }
  if (code & kPointSize) offset += 4;
  if (code & kDiffuse) {
    layout.diffuse = int(offset);
    offset += 4;
  }
  if (code & kSpecular) {
    layout.specular = int(offset);
    offset += 4;
  }
  const uint32_t sets = (code & kTexCountMask) >> kTexCountShift;
  if (sets > 8) return layout;  // at most eight coordinate sets exist
  for (uint32_t set = 0; set < sets; ++set) {
    // Set sizes: 0 → two floats, 1 → three, 2 → four, 3 → one.
    static constexpr int kFloats[4] = {2, 3, 4, 1};
    const int floats = kFloats[(code >> (kTexFormatShift + 2 * set)) & 3];
    if (set == 0) {
      layout.texCoord = int(offset);
      layout.texCoordFloats = floats;
    }
    offset += uint32_t(floats) * 4;
  }
  layout.size = offset;
  layout.valid = true;
  return layout;
}
