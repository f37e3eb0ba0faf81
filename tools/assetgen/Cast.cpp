// The looks of the cast: one palette entry per character, all drawn from the night-sky colours.
#include "Cast.h"

#include <array>
#include <stdexcept>

namespace {

// Holds the cast's looks and the hair lengths that go with them. CastLook hands out entries of a
// table that MakeCast fills once, indexed by CastMember. The three hair functions take such a look
// and find their figure through ReachOf, which matches on hair style, so characters sharing a
// style would share its lengths.
std::array<Look, CastSize> MakeCast() {
  std::array<Look, CastSize> c;
  // The values are positional and follow the order of Look's members, so a change to that order
  // must be carried through every entry.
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

// How far each hair style reaches, in head units: long hair behind a portrait's bust, a
// portrait's side locks, and long hair behind a sprite's small body.
struct HairReach {
  HairStyle style;
  double portraitHair, portraitLock, spriteHair;
};
// Needs a row for every style used in MakeCast. Tsumugi's ponytail, for example, reads 170 behind
// a portrait, 58 for its locks and 80 behind a sprite.
constexpr HairReach HairReaches[] = {
    {HairStyle::Ponytail, 170, 58, 80},  {HairStyle::Bob, 190, 36, 36},  {HairStyle::Long, 190, 120, 92},
    {HairStyle::TwinTails, 150, 50, 86}, {HairStyle::Hime, 190, 42, 92}, {HairStyle::Flowing, 190, 130, 104},
};

const HairReach& ReachOf(const Look& look) {
  for (const HairReach& reach : HairReaches)
    if (reach.style == look.hair) return reach;
  // A style without a row stops with an error naming the character.
  throw std::out_of_range("no hair reach for " + look.romanised + "'s hair style");
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. member must be from 0 to CastSize - 1.
const Look& CastLook(int member) {
  static const std::array<Look, CastSize> cast = MakeCast();
  return cast[size_t(member)];
}

double PortraitHairBottom(const Look& look) {
  return ReachOf(look).portraitHair;
}

double PortraitLockBottom(const Look& look) {
  return ReachOf(look).portraitLock;
}

double SpriteHairBottom(const Look& look) {
  return ReachOf(look).spriteHair;
}
