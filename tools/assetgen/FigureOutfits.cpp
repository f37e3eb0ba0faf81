// Bodies and accessories: the portrait bust, the small full figure of the sprites, and each
// character's wings, legs, halo, hat, goggles or ornaments. Head units (see Figures.h).
#include <cmath>

#include "Canvas.h"
#include "Figures.h"

namespace {

void Gradient2(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double line) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  AddColourStop(p, 0, top);
  AddColourStop(p, 1, bottom);
  InkFillGradient(cr, p, line);
}

void Bow(cairo_t* cr, double x, double y, double size, Rgb c) {
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + side * size, y - size * 0.9, x + side * size * 1.2, y + size * 0.6, x, y);
    cairo_close_path(cr);
    InkFill(cr, c, 1.4);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + side * size * 0.5, y + size * 1.2);
    cairo_line_to(cr, x + side * size * 0.2, y + size * 1.3);
    cairo_close_path(cr);
    InkFill(cr, Scale(c, 0.8), 1.2);
  }
  cairo_arc(cr, x, y, size * 0.22, 0, 2 * Pi);
  InkFill(cr, Mix(c, pal::White, 0.3), 1.2);
}

void Gear(cairo_t* cr, double x, double y, double r, Rgb c) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 16; ++i) {
    const double a0 = i * Pi / 8, rad = (i % 2 == 0) ? r : r * 0.78;
    cairo_line_to(cr, x + rad * std::cos(a0 - 0.15), y + rad * std::sin(a0 - 0.15));
    cairo_line_to(cr, x + rad * std::cos(a0 + 0.15), y + rad * std::sin(a0 + 0.15));
  }
  cairo_close_path(cr);
  InkFill(cr, c, 1.4);
  cairo_arc(cr, x, y, r * 0.32, 0, 2 * Pi);
  InkFill(cr, Scale(c, 0.6), 1.2);
}

void Star(cairo_t* cr, double x, double y, double r, Rgb c, double line = 1.4) {
  StarPath(cr, x, y, 5, r, r * 0.45, 0);
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  AddColourStop(p, 0, pal::White);
  AddColourStop(p, 0.5, c);
  AddColourStop(p, 1, Scale(c, 0.85));
  InkFillGradient(cr, p, line);
}

void TorsoPath(cairo_t* cr) {
  cairo_move_to(cr, -13, 58);
  cairo_curve_to(cr, -30, 66, -58, 70, -74, 84);
  cairo_curve_to(cr, -86, 96, -88, 130, -90, 190);
  cairo_line_to(cr, 90, 190);
  cairo_curve_to(cr, 88, 130, 86, 96, 74, 84);
  cairo_curve_to(cr, 58, 70, 30, 66, 13, 58);
  cairo_close_path(cr);
}

// Collars: what the bust wears at the neck and over the torso, one piece per collar.

// White sailor collar with gold thread edging and a red ribbon.
void SailorCollar(cairo_t* cr, const Look& look) {
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 12, 58);
    cairo_curve_to(cr, side * 30, 64, side * 56, 70, side * 72, 84);
    cairo_line_to(cr, side * 40, 110);
    cairo_line_to(cr, 0, 118);
    cairo_close_path(cr);
    InkFill(cr, Hex(0xF4F2FF), 2);
    cairo_move_to(cr, side * 64, 86);
    cairo_line_to(cr, side * 37, 105);
    cairo_line_to(cr, side * 6, 112);
    SetColour(cr, look.trim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  Bow(cr, 0, 116, 18, look.accent);
}

// A round neckline trimmed in gold, puffed sleeves and a bow.
void BowCollar(cairo_t* cr, const Look& look) {
  cairo_move_to(cr, -30, 66);
  cairo_curve_to(cr, -20, 90, 20, 90, 30, 66);
  cairo_close_path(cr);
  InkFill(cr, look.skin, 2);
  for (int side = -1; side <= 1; side += 2) {
    EllipsePath(cr, side * 70, 92, 20, 15, side * 0.5);
    Gradient2(cr, Mix(look.outfit, pal::White, 0.4), look.outfitShade, 76, 108, 2);
  }
  cairo_move_to(cr, -30, 66);
  cairo_curve_to(cr, -20, 90, 20, 90, 30, 66);
  SetColour(cr, look.trim);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Bow(cr, 0, 96, 20, look.accent);
}

// A high collar with a brooch and trim running down the front.
void HighCollar(cairo_t* cr, const Look& look) {
  cairo_move_to(cr, -22, 44);
  cairo_line_to(cr, 22, 44);
  cairo_line_to(cr, 26, 74);
  cairo_curve_to(cr, 10, 80, -10, 80, -26, 74);
  cairo_close_path(cr);
  Gradient2(cr, Mix(look.accent, pal::White, 0.3), look.accent, 44, 80, 2);
  EllipsePath(cr, 0, 86, 8, 10);
  Gradient2(cr, pal::White, look.accent, 76, 96, 1.6);
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 24, 76);
    cairo_curve_to(cr, side * 30, 120, side * 22, 160, side * 26, 190);
    SetColour(cr, look.trim);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
}

// A shirt collar under work overalls: bib, straps with buttons and a gear on the front.
void OverallsCollar(cairo_t* cr, const Look& look) {
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 12, 58);
    cairo_line_to(cr, side * 34, 70);
    cairo_line_to(cr, side * 18, 84);
    cairo_line_to(cr, 0, 70);
    cairo_close_path(cr);
    InkFill(cr, Hex(0xF6F0E8), 1.8);
  }
  cairo_rectangle(cr, -40, 118, 80, 80);
  Gradient2(cr, look.accent, Scale(look.accent, 0.7), 118, 190, 2);
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 34, 120);
    cairo_line_to(cr, side * 50, 76);
    cairo_line_to(cr, side * 60, 80);
    cairo_line_to(cr, side * 44, 122);
    cairo_close_path(cr);
    InkFill(cr, look.accent, 1.8);
    cairo_arc(cr, side * 32, 126, 5, 0, 2 * Pi);
    InkFill(cr, look.trim, 1.4);
  }
  Gear(cr, 0, 150, 14, look.trim);
}

// Crossed kimono fronts, a sash, and a web woven into the sleeve.
void KimonoCollar(cairo_t* cr, const Look& look) {
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 14, 56);
    cairo_line_to(cr, side * 26, 62);
    cairo_line_to(cr, -side * 8, 150);
    cairo_line_to(cr, -side * 20, 150);
    cairo_close_path(cr);
    InkFill(cr, side < 0 ? Hex(0xF2ECF6) : look.accent, 1.8);
  }
  cairo_rectangle(cr, -90, 148, 180, 30);
  Gradient2(cr, look.accent, Scale(look.accent, 0.7), 148, 178, 2);
  cairo_move_to(cr, -90, 163);
  cairo_line_to(cr, 90, 163);
  SetColour(cr, look.trim);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int r = 1; r <= 3; ++r) {
    cairo_arc(cr, -78, 120, r * 10, -Pi * 0.5, Pi * 0.3);
    SetColour(cr, Mix(look.outfit, pal::White, 0.35), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 4; ++i) {
    const double a = -Pi * 0.5 + i * Pi * 0.8 / 3;
    cairo_move_to(cr, -78, 120);
    cairo_line_to(cr, -78 + 32 * std::cos(a), 120 + 32 * std::sin(a));
    cairo_stroke(cr);
  }
}

// A deep V neckline edged in gold and a diagonal sash with a star.
void RobeCollar(cairo_t* cr, const Look& look) {
  cairo_move_to(cr, -24, 60);
  cairo_line_to(cr, 0, 120);
  cairo_line_to(cr, 24, 60);
  cairo_close_path(cr);
  InkFill(cr, look.skin, 1.8);
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 26, 60);
    cairo_line_to(cr, 0, 124);
    SetColour(cr, look.trim);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, -90, 150);
  cairo_line_to(cr, 90, 118);
  cairo_line_to(cr, 90, 140);
  cairo_line_to(cr, -90, 172);
  cairo_close_path(cr);
  InkFill(cr, look.accent, 1.8);
  Star(cr, 0, 124, 11, look.trim);
}

struct CollarPiece {
  Collar collar;
  void (*draw)(cairo_t* cr, const Look& look);
};
constexpr CollarPiece CollarPieces[] = {
    {Collar::Sailor, SailorCollar}, {Collar::Bow, BowCollar},   {Collar::High, HighCollar},
    {Collar::Kimono, KimonoCollar}, {Collar::Robe, RobeCollar}, {Collar::Overalls, OverallsCollar},
};

// Accessories: each may draw behind the figure (wings, legs, a halo; `chibi` for the small
// sprite body) and in front of the hair (pins, hats, goggles, ornaments).

// Firefly wings: two pairs of pale, glowing wings.
void FireflyWings(cairo_t* cr, const Look&, bool chibi) {
  const double k = chibi ? 0.75 : 1.0;  // sprites keep wings closer to the body
  for (int side = -1; side <= 1; side += 2) {
    for (int pair = 0; pair < 2; ++pair) {
      const double rx = chibi ? 20 : 26 - pair * 6;
      const double ry = chibi ? 40 : 64 - pair * 18;
      const double cx = side * k * (56 + pair * 16), cy = chibi ? (pair ? 70 : 34) : (pair ? 120 : 40);
      EllipsePath(cr, cx, cy, rx, ry, side * (pair ? 1.9 : 0.5));
      cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 2, cx, cy, ry);
      AddColourStop(p, 0, Hex(0xFFFBE0));
      AddColourStop(p, 1, Hex(0xF2D58A));
      InkFillGradient(cr, p, chibi ? 3 : 2);
    }
  }
}

// Four legs a side rising from behind the shoulders: each bends at a knee raised up and out,
// then reaches down; the upper legs fan from steep to shallow.
void SpiderLegs(cairo_t* cr, const Look& look, bool chibi) {
  const double k = chibi ? 0.75 : 1.0;  // sprites keep legs closer to the body
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 4; ++i) {
      const double rx = side * 26 * k, ry = (chibi ? 52 : 82) + i * 6 * k;
      const double up = (-62 + i * 26) * Pi / 180;  // knee direction above the horizontal
      const double reach = (chibi ? 66 : 84) * k * (1 - 0.06 * i);
      const double kx = rx + side * reach * std::cos(up), ky = ry + reach * std::sin(up) - (chibi ? 10 : 30);
      const double down = (58 + i * 12) * Pi / 180;
      const double fx = kx + side * 40 * k * std::cos(down), fy = ky + (chibi ? 70 : 88) * k * std::sin(down);
      cairo_move_to(cr, rx, ry);
      cairo_curve_to(cr, rx + (kx - rx) * 0.3, ry + (ky - ry) * 0.7 - 8, kx - side * 8, ky - 4, kx, ky);
      cairo_curve_to(cr, kx + side * 6, ky + 10, fx - side * 4, fy - 20, fx, fy);
      InkLine(cr, i % 2 ? Hex(0x5A3C7A) : Hex(0x6A4A8E), chibi ? 13 : 10, chibi ? 8 : 6);
      cairo_arc(cr, kx, ky, chibi ? 6 : 4.5, 0, 2 * Pi);
      InkFill(cr, look.accent, 1.4);
    }
  }
}

// A halo of woven light behind the head.
void StarHalo(cairo_t* cr, const Look& look, bool chibi) {
  const double r = chibi ? 66 : 84;
  cairo_arc(cr, 0, -14, r, 0, 2 * Pi);
  InkLine(cr, look.trim, chibi ? 11 : 8, chibi ? 6 : 4.5);
  for (int i = 0; i < 12; ++i) {
    const double a = i * Pi / 6;
    Star(cr, r * std::cos(a), -14 + r * std::sin(a), chibi ? 9 : 6, Mix(look.trim, pal::White, 0.3),
         chibi ? 2.2 : 1.4);
  }
}

void StarPins(cairo_t* cr, const Look& look) {
  Star(cr, -40, -40, 11, look.trim);
  Star(cr, -27, -52, 6, Mix(look.trim, pal::White, 0.4));
  Bow(cr, 36, -50, 12, look.accent);
}

// Two antennae ending in glowing bulbs.
void Antennae(cairo_t* cr, const Look& look) {
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 10, -60);
    cairo_curve_to(cr, side * 12, -80, side * 24, -86, side * 34, -84);
    InkLine(cr, look.hairShade, 4.5, 2);
    cairo_arc(cr, side * 34, -84, 7, 0, 2 * Pi);
    cairo_pattern_t* p = cairo_pattern_create_radial(side * 34 - 2, -86, 0, side * 34, -84, 7);
    AddColourStop(p, 0, pal::White);
    AddColourStop(p, 1, Hex(0xFFC84A));
    InkFillGradient(cr, p, 1.8);
  }
}

// A tilted witch's hat with a band and a star at its bent tip.
void WitchHat(cairo_t* cr, const Look& look) {
  cairo_save(cr);
  cairo_rotate(cr, -0.12);
  EllipsePath(cr, 0, -50, 80, 17);
  Gradient2(cr, Mix(look.outfit, pal::White, 0.25), look.outfitShade, -67, -33, 2.4);
  cairo_move_to(cr, -40, -54);
  cairo_curve_to(cr, -30, -80, -10, -100, 4, -108);
  cairo_curve_to(cr, 20, -116, 40, -112, 56, -102);
  cairo_curve_to(cr, 40, -100, 30, -96, 26, -86);
  cairo_curve_to(cr, 30, -74, 36, -62, 40, -54);
  cairo_curve_to(cr, 14, -46, -14, -46, -40, -54);
  cairo_close_path(cr);
  Gradient2(cr, Mix(look.outfit, pal::White, 0.15), look.outfitShade, -110, -50, 2.4);
  cairo_move_to(cr, -38, -58);
  cairo_curve_to(cr, -14, -50, 14, -50, 38, -58);
  SetColour(cr, look.accent);
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  Star(cr, 56, -96, 8, look.trim);
  cairo_restore(cr);
}

// Goggles pushed up on the forehead, and a gear pin.
void Goggles(cairo_t* cr, const Look& look) {
  cairo_move_to(cr, -54, -30);
  cairo_curve_to(cr, -40, -54, 40, -54, 54, -30);
  InkLine(cr, Hex(0x5A3A28), 9, 6);
  for (int side = -1; side <= 1; side += 2) {
    cairo_arc(cr, side * 18, -46, 14, 0, 2 * Pi);
    InkFill(cr, look.trim, 2);
    cairo_arc(cr, side * 18, -46, 9.5, 0, 2 * Pi);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, -56, 0, -36);
    AddColourStop(glass, 0, Hex(0xB8FFF4));
    AddColourStop(glass, 1, Hex(0x2A8A9A));
    InkFillGradient(cr, glass, 1.4);
    cairo_arc(cr, side * 18 - 3, -50, 2.6, 0, 2 * Pi);
    SetColour(cr, pal::White);
    cairo_fill(cr);
  }
  Gear(cr, -46, -12, 11, look.trim);
}

// Crescent moon ornament with a red thread tassel.
void MoonOrnament(cairo_t* cr, const Look& look) {
  cairo_arc(cr, 40, -42, 13, 0, 2 * Pi);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 45, -46, 11, 2 * Pi, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  InkFill(cr, look.trim, 1.6);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_move_to(cr, 33, -30);
  cairo_curve_to(cr, 34, -20, 30, -10, 34, 0);
  SetColour(cr, look.accent);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// A circlet of gold thread set with stars.
void StarCrown(cairo_t* cr, const Look& look) {
  cairo_move_to(cr, -42, -50);
  cairo_curve_to(cr, -20, -62, 20, -62, 42, -50);
  InkLine(cr, look.trim, 7, 4);
  Star(cr, 0, -70, 13, look.trim);
  for (int side = -1; side <= 1; side += 2) {
    Star(cr, side * 20, -64, 8, look.trim);
    Star(cr, side * 36, -56, 5.5, look.trim);
  }
}

struct AccessoryPieces {
  Accessory accessory;
  void (*behind)(cairo_t* cr, const Look& look, bool chibi);  // or nullptr
  void (*front)(cairo_t* cr, const Look& look);               // or nullptr
};
constexpr AccessoryPieces Accessories[] = {
    {Accessory::StarPin, nullptr, StarPins},           {Accessory::Antennae, FireflyWings, Antennae},
    {Accessory::WitchHat, nullptr, WitchHat},          {Accessory::Goggles, nullptr, Goggles},
    {Accessory::SpiderLegs, SpiderLegs, MoonOrnament}, {Accessory::StarCrown, StarHalo, StarCrown},
};

}  // namespace

void DrawBust(cairo_t* cr, const Look& look) {
  TorsoPath(cr);
  Gradient2(cr, look.outfit, look.outfitShade, 60, 190, 2.4);
  // Folds: two soft shade lines down the front.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, side * 40, 110);
    cairo_curve_to(cr, side * 44, 140, side * 42, 165, side * 46, 190);
    SetColour(cr, Scale(look.outfitShade, 0.8), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  for (const CollarPiece& piece : CollarPieces)
    if (piece.collar == look.collar) piece.draw(cr, look);
}

void DrawChibiBody(cairo_t* cr, const Look& look, bool casting) {
  // Legs and shoes.
  for (int side = -1; side <= 1; side += 2) {
    cairo_rectangle(cr, side * 11 - 5, 104, 10, 26);
    InkFill(cr, Scale(look.outfitShade, 0.6), 2.4);
    EllipsePath(cr, side * 12, 131, 9, 6);
    InkFill(cr, look.accent, 2.4);
  }
  // Arms behind the dress when raised.
  auto arm = [&](int side) {
    const double hx = casting ? side * 62 : side * 38, hy = casting ? 14 : 88;
    cairo_move_to(cr, side * 16, 50);
    cairo_curve_to(cr, side * 30, 52, hx - side * 6, hy + (casting ? 14 : -16), hx, hy);
    InkLine(cr, look.outfit, 17, 12);
    cairo_arc(cr, hx, hy, 7, 0, 2 * Pi);
    InkFill(cr, look.skin, 2.4);
    if (casting) {
      StarPath(cr, hx, hy - 14, 4, 12, 3.5, 0);
      InkFill(cr, Mix(look.trim, pal::White, 0.4), 1.8);
    }
  };
  if (casting) arm(-1), arm(1);
  // Dress: a bell from the neck to a scalloped hem.
  cairo_move_to(cr, -18, 46);
  cairo_curve_to(cr, -22, 70, -36, 90, -46, 108);
  for (int i = 0; i < 5; ++i) {
    const double x0 = -46 + 92 * i / 5.0, x1 = -46 + 92 * (i + 1) / 5.0;
    cairo_curve_to(cr, x0 + 4, 116, x1 - 4, 116, x1, 108);
  }
  cairo_curve_to(cr, 36, 90, 22, 70, 18, 46);
  cairo_close_path(cr);
  Gradient2(cr, look.outfit, look.outfitShade, 46, 114, 2.6);
  // Trim along the hem and a bow or brooch at the chest.
  cairo_move_to(cr, -42, 104);
  cairo_curve_to(cr, -14, 110, 14, 110, 42, 104);
  SetColour(cr, look.trim);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  if (look.collar == Collar::Sailor || look.collar == Collar::Bow)
    Bow(cr, 0, 56, 12, look.accent);
  else
    Star(cr, 0, 58, 8, look.trim, 2);
  if (!casting) arm(-1), arm(1);
}

void DrawAccessoryBehind(cairo_t* cr, const Look& look, bool chibi) {
  for (const AccessoryPieces& piece : Accessories)
    if (piece.accessory == look.accessory && piece.behind) piece.behind(cr, look, chibi);
}

void DrawAccessoryFront(cairo_t* cr, const Look& look) {
  for (const AccessoryPieces& piece : Accessories)
    if (piece.accessory == look.accessory && piece.front) piece.front(cr, look);
}
