// The one palette of the game: a night sky woven with threads of light. Every generator draws
// with these colours so that sprites, panels and backgrounds belong together.
#pragma once

#include <array>
#include <cstdint>

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0–1
};

constexpr Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

constexpr Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
constexpr Rgb Scale(Rgb a, double k) {
  return {a.r * k, a.g * k, a.b * k};
}

namespace pal {
// Sky, from the deepest night to the moonlit horizon.
constexpr Rgb Void = Hex(0x07081A);
constexpr Rgb Night = Hex(0x0E1230);
constexpr Rgb Indigo = Hex(0x1C2258);
constexpr Rgb Dusk = Hex(0x3A2E78);
constexpr Rgb Violet = Hex(0x6A4AB0);
// Light: moonlight silver and the golden thread.
constexpr Rgb Moon = Hex(0xDDE6FF);
constexpr Rgb MoonBlue = Hex(0x9FB8F0);
constexpr Rgb Thread = Hex(0xFFD27A);
constexpr Rgb ThreadDeep = Hex(0xD08A2A);
constexpr Rgb Rose = Hex(0xFF7AA8);
constexpr Rgb Teal = Hex(0x5AE0E6);
// Ink for outlines: a blue-black, never pure black (black is a colour key).
constexpr Rgb Ink = Hex(0x141028);
constexpr Rgb White = Hex(0xFFFFFF);
}  // namespace pal

// The ten bullet colours, in the order every coloured bullet group uses: red, orange, yellow,
// green, teal, sky, blue, violet, pink, white.
inline constexpr std::array<Rgb, 10> BulletColours{{
    Hex(0xFF3A4A),
    Hex(0xFF8A1E),
    Hex(0xFFE030),
    Hex(0x4CF050),
    Hex(0x30F0E0),
    Hex(0x4AA8FF),
    Hex(0x5060FF),
    Hex(0xB050FF),
    Hex(0xFF60C8),
    Hex(0xF0F4FF),
}};
