// Graphic/Other: the opening logo (9), the loading picture (10) and the title logo (12).
//  9  the studio card 星糸工房 (Hoshiito Works): an orb web emblem, 280 × 200, opaque; its edges
//     are the opening background's colour so the card turns on the opening screen without a
//     border.
// 10  the loading picture, 640 × 480.
// 12  the game's name "Orbweave", its O an orb web, on the black key, drawn at (50, 50).
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Generators.h"
#include "Scenery.h"
#include "Sky.h"
#include "Text.h"
#include "UiKit.h"

namespace {

uint32_t ToHex(Rgb c) {
  return uint32_t(std::lround(c.r * 255)) << 16 | uint32_t(std::lround(c.g * 255)) << 8 |
         uint32_t(std::lround(c.b * 255));
}

}  // namespace

// A ringed orb web with a star at its hub: the O of the name.
void LogoEmblem(Canvas& cv, double cx, double cy, double r, double glow) {
  cairo_t* cr = cv.cr();
  RadialGlow(cr, cx, cy, r * 1.6, Hex(0x4A6AE0), 0.45 * glow);
  OrbWeb(cr, cx, cy, r * 0.92, 12, 7, 0.1, pal::Moon, 0.75, 9001);
  GlowShape(
      cv,
      [&](cairo_t* g) {
        cairo_arc(g, cx, cy, r, 0, 2 * Pi);
        cairo_set_line_width(g, r * 0.12);
        cairo_stroke(g);
      },
      Hex(0x6A8AF0), r * 0.12, 1.2);
  cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
  AddColourStop(p, 0, pal::White);
  AddColourStop(p, 0.5, pal::MoonBlue);
  AddColourStop(p, 1, pal::Violet);
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, r * 0.1);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  Twinkle(cr, cx, cy, r * 0.45, pal::Thread, 1);
  StarPath(cr, cx, cy, 5, r * 0.16, r * 0.07, 0);
  SetColour(cr, Hex(0xFFF6D8));
  cairo_fill(cr);
}

namespace {

void StudioCard(PictureSet& out) {
  Canvas cv(280, 200);
  LogoEmblem(cv, 140, 78, 58, 1);
  TextStyle name = TitleStyle(30, pal::White, pal::Moon, Hex(0x4A6AE0));
  name.outlineWidth = 0;
  name.letterSpacing = 6;
  DrawTextCentred(cv, "星糸工房", 140, 160, name);
  TextStyle latin = LabelStyle(11);
  latin.letterSpacing = 3;
  latin.outlineWidth = 0;
  DrawTextCentred(cv, "HOSHIITO  WORKS", 140, 186, latin);
  out.push_back(ToPicture(cv, "Graphic/Other", "9", keys::Solid(keys::Black, ToHex(OpeningBackdrop))));
}

// "Orbweave" with an orb web for its O and a golden thread woven through the letters.
// x is the centre of the whole name.
void DrawName(Canvas& cv, double centreX, double baseline, double size) {
  TextStyle s = TitleStyle(size, pal::White, Hex(0x8AA8F0), Hex(0x3A4AC0));
  s.bottom = Mix(pal::MoonBlue, pal::Violet, 0.5);
  s.outlineWidth = size * 0.05;
  s.letterSpacing = size * 0.02;
  s.glowRadius = size * 0.07;
  s.glowStrength = 1;
  const TextExtents e = MeasureText("rbweave", s);
  const double r = size * 0.36;
  const double x = centreX - (2 * r + size * 0.08 + e.width) / 2;
  const double orbX = x + r, orbY = baseline - r * 0.98;
  LogoEmblem(cv, orbX, orbY, r, 0.8);
  const double textX = x + 2 * r + size * 0.08;
  const double textY = baseline - (e.inkY + e.inkHeight);
  DrawText(cv, "rbweave", textX, textY, s);
  // The thread: under the letters on its way down, over them on its way up.
  cairo_t* cr = cv.cr();
  const double x0 = orbX + r * 0.7, x1 = textX + e.width + size * 0.1;
  cairo_move_to(cr, x0, orbY + r * 0.5);
  for (int i = 1; i <= 80; ++i) {
    const double t = i / 80.0, px = x0 + (x1 - x0) * t;
    cairo_line_to(cr, px, baseline - size * 0.3 + std::sin(t * 4 * Pi) * size * 0.16);
  }
  InkLine(cr, pal::Thread, size * 0.05, size * 0.025);
  StarPath(cr, x1, baseline - size * 0.3, 4, size * 0.09, size * 0.03, 0);
  SetColour(cr, Hex(0xFFF6D8));
  cairo_fill(cr);
}

void TitleLogo(PictureSet& out) {
  Canvas cv(430, 170);
  DrawName(cv, 215, 100, 80);
  TextStyle sub = TitleStyle(22, Hex(0xFFF2C8), pal::Thread, pal::ThreadDeep);
  sub.letterSpacing = 6;
  DrawTextCentred(cv, "〜 夜空を織る糸 〜", 230, 138, sub);
  out.push_back(ToPicture(cv, "Graphic/Other", "12", keys::CutOnto(keys::Black, ToHex(pal::Night), 80)));
}

void Loading(PictureSet& out) {
  Canvas cv(640, 480);
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, pal::Void, Hex(0x1E2060));
  Nebula(cv, 9101, pal::Violet, 0.45, 3);
  Stars(cv, 9102, 180, 0.4, 1.5, false);
  Moon(cr, 520, 110, 40, 0.9);
  OrbWeb(cr, 520, 110, 200, 16, 11, 0.3, pal::Moon, 0.25, 9103);
  DrawName(cv, 320, 250, 84);
  TextStyle s = MenuStyle(22);
  s.letterSpacing = 4;
  DrawTextCentred(cv, "読み込み中……", 320, 340, s);
  Hills(cr, 640, 480, 440, 16, 9104, pal::Void);
  out.push_back(ToPicture(cv, "Graphic/Other", "10", keys::Solid(keys::Black)));
}

}  // namespace

void AddLogos(PictureSet& out) {
  StudioCard(out);
  Loading(out);
  TitleLogo(out);
}
