// The looks of the cast: one palette entry per character, all drawn from the night-sky colours.
#include "Cast.h"

#include <array>

namespace {

std::array<Look, CastSize> MakeCast() {
  std::array<Look, CastSize> c;
  c[Tsumugi] = {"ツムギ",      "Tsumugi",     HairStyle::Ponytail, Hex(0x3A48A8), Hex(0x1A2060),
                Hex(0x8A9AF0), Hex(0xE8A030), Hex(0xFFE6D8),       Hex(0x34408C), Hex(0x161C4C),
                Hex(0xE0304A), pal::Thread,   Accessory::StarPin,  Collar::Sailor};
  c[Rumi] = {"ルミ",        "Rumi",        HairStyle::Bob,      Hex(0xF6D470), Hex(0xC08A30),
             Hex(0xFFF6C8), Hex(0xE87818), Hex(0xFFE8DA),       Hex(0xFFF0D0), Hex(0xE0B070),
             Hex(0xF08A2A), Hex(0xE0A030), Accessory::Antennae, Collar::Bow};
  c[Shizuku] = {"シズク",      "Shizuku",     HairStyle::Long,     Hex(0x48B8C8), Hex(0x1E5E80),
                Hex(0xA8F0F0), Hex(0x3A70E0), Hex(0xFDE8E0),       Hex(0x2A5AA8), Hex(0x122A60),
                Hex(0x7AE8F0), Hex(0xC8F4FF), Accessory::WitchHat, Collar::High};
  c[Kurogane] = {"クロガネ",    "Kurogane",    HairStyle::TwinTails, Hex(0xC8502A),   Hex(0x6E2414),
                 Hex(0xF29064), Hex(0x38A050), Hex(0xFFE2D2),        Hex(0x5A4A40),   Hex(0x2E221C),
                 Hex(0x3E6A8A), Hex(0xE0A848), Accessory::Goggles,   Collar::Overalls};
  c[Tsuzure] = {"ツヅレ",      "Tsuzure",     HairStyle::Hime,       Hex(0xD4D4EA), Hex(0x7E7CA6),
                Hex(0xF4F4FE), Hex(0xE02040), Hex(0xFAEAEA),         Hex(0x2E1A3E), Hex(0x120818),
                Hex(0xC02038), pal::Thread,   Accessory::SpiderLegs, Collar::Kimono};
  c[Orihime] = {"オリヒメ",    "Orihime",     HairStyle::Flowing,   Hex(0x7A4AC8), Hex(0x38206A),
                Hex(0xC8A8FF), Hex(0xB070F0), Hex(0xFFEAE2),        Hex(0xF4F0FE), Hex(0xB4AAD6),
                Hex(0x6A3AB0), pal::Thread,   Accessory::StarCrown, Collar::Robe};
  return c;
}

}  // namespace

const Look& CastLook(int member) {
  static const std::array<Look, CastSize> cast = MakeCast();
  return cast[size_t(member)];
}

double PortraitHairBottom(const Look& look) {
  switch (look.hair) {
    case HairStyle::Ponytail:
      return 170;
    case HairStyle::TwinTails:
      return 150;
    default:
      return 190;
  }
}

double PortraitLockBottom(const Look& look) {
  switch (look.hair) {
    case HairStyle::Long:
      return 120;
    case HairStyle::Flowing:
      return 130;
    case HairStyle::Hime:
      return 42;
    case HairStyle::Bob:
      return 36;
    case HairStyle::Ponytail:
      return 58;
    case HairStyle::TwinTails:
      return 50;
  }
  return 50;
}
