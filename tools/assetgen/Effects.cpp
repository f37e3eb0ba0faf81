// Graphic/Effect: the explosion sheet (1), the familiar (5) and the enemy halo (10). All three
// are added to the screen, so they are drawn as light on black; black adds nothing.
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Generators.h"
#include "Random.h"

namespace {

const char* Folder = "Graphic/Effect";

// One 48 × 48 cell of the explosion at time t (0 first cell, 1 last): a white flash that
// peaks in the first frames, a gold-to-rose fireball, a moonlit shock ring and sparks flying
// out, ending in a few embers.
void ExplosionCell(cairo_t* cr, double cx, double cy, double t, Rng& rng) {
  const double fade = std::pow(1 - t, 0.9);
  const double flash = std::max(0.0, 1 - t * 2.2);
  // Fireball.
  {
    const double r = 9 + 13 * std::sqrt(t);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddColourStop(p, 0, Mix(pal::Thread, pal::White, 0.5), fade);
    AddColourStop(p, 0.45, pal::Thread, 0.9 * fade);
    AddColourStop(p, 0.8, pal::Rose, 0.6 * fade);
    AddColourStop(p, 1, pal::Violet, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  if (flash > 0) {
    RadialGlow(cr, cx, cy, 12 + 10 * t, pal::White, flash);
    RadialGlow(cr, cx, cy, 7, pal::White, flash);
  }
  // Shock ring.
  {
    const double r = 8 + 15 * std::pow(t, 0.6);
    cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
    SetColour(cr, Mix(pal::MoonBlue, pal::White, 0.4), 0.9 * fade);
    cairo_set_line_width(cr, 4 * (1 - t) + 1);
    cairo_stroke(cr);
  }
  // Sparks along fixed directions (the same in every cell, so they move smoothly), then embers.
  for (int i = 0; i < 14; ++i) {
    const double a = i * 2 * Pi / 14 + rng.Range(-0.2, 0.2);
    const double speed = rng.Range(0.75, 1.0);
    const double r1 = 6 + 17 * speed * std::pow(t, 0.5);
    const double r0 = std::max(3.0, r1 - 3 - 7 * (1 - t));
    cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
    cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
    SetColour(cr, i % 3 == 0 ? pal::Teal : Mix(pal::Thread, pal::White, 0.3), std::min(1.0, 1.4 * fade));
    cairo_set_line_width(cr, 2.2 * (1 - t) + 0.8);
    cairo_stroke(cr);
    if (t > 0.5) RadialGlow(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a), 2.5, pal::Thread, fade * 1.5);
  }
}

void Explosion(PictureSet& out) {
  Canvas cv(8 * 48, 2 * 48);
  for (int cell = 0; cell < 16; ++cell) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_rectangle(cr, (cell % 8) * 48, (cell / 8) * 48, 48, 48);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);  // light adds up, as it will on screen
    Rng rng(0x5EED0001);                         // the same sparks in every cell
    ExplosionCell(cr, (cell % 8) * 48 + 24, (cell / 8) * 48 + 24, cell / 16.0, rng);
    cairo_restore(cr);
  }
  out.push_back(ToPicture(cv, Folder, "1", keys::Add(keys::Magenta)));
}

// The familiar: a spinning spindle-wheel of light with curved spokes, so the turn is visible.
void Familiar(PictureSet& out) {
  Canvas cv(48, 48);
  cairo_t* cr = cv.cr();
  const double c = 24;
  RadialGlow(cr, c, c, 22, pal::Violet, 0.6);
  GlowShape(
      cv,
      [&](cairo_t* g) {
        for (int i = 0; i < 6; ++i) {
          const double a = i * Pi / 3;
          cairo_move_to(g, c + 4 * std::cos(a), c + 4 * std::sin(a));
          cairo_curve_to(g, c + 12 * std::cos(a + 0.5), c + 12 * std::sin(a + 0.5),
                         c + 18 * std::cos(a + 0.2), c + 18 * std::sin(a + 0.2), c + 19 * std::cos(a + 0.7),
                         c + 19 * std::sin(a + 0.7));
        }
        cairo_set_line_width(g, 3);
        cairo_stroke(g);
      },
      pal::Teal, 3, 1.5, CAIRO_OPERATOR_ADD);
  for (int i = 0; i < 6; ++i) {
    const double a = i * Pi / 3;
    cairo_move_to(cr, c + 4 * std::cos(a), c + 4 * std::sin(a));
    cairo_curve_to(cr, c + 12 * std::cos(a + 0.5), c + 12 * std::sin(a + 0.5), c + 18 * std::cos(a + 0.2),
                   c + 18 * std::sin(a + 0.2), c + 19 * std::cos(a + 0.7), c + 19 * std::sin(a + 0.7));
    SetColour(cr, Mix(pal::Teal, pal::White, 0.4));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_arc(cr, c + 19 * std::cos(a + 0.7), c + 19 * std::sin(a + 0.7), 1.8, 0, 2 * Pi);
    SetColour(cr, pal::Thread);
    cairo_fill(cr);
  }
  cairo_arc(cr, c, c, 13, 0, 2 * Pi);
  SetColour(cr, pal::MoonBlue, 0.7);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  RadialGlow(cr, c, c, 8, pal::White, 1);
  out.push_back(ToPicture(cv, Folder, "5", keys::Add(keys::Magenta)));
}

// The halo: a ring of woven ticks with three bright knots, turning behind every enemy.
void Halo(PictureSet& out) {
  Canvas cv(80, 80);
  cairo_t* cr = cv.cr();
  const double c = 40;
  GlowShape(
      cv,
      [&](cairo_t* g) {
        cairo_arc(g, c, c, 33, 0, 2 * Pi);
        cairo_set_line_width(g, 3);
        cairo_stroke(g);
      },
      pal::Violet, 4, 1.5, CAIRO_OPERATOR_ADD);
  cairo_arc(cr, c, c, 33, 0, 2 * Pi);
  SetColour(cr, Mix(pal::Violet, pal::Rose, 0.5), 0.9);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  cairo_arc(cr, c, c, 27, 0, 2 * Pi);
  SetColour(cr, pal::Dusk, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Ticks between the two rings, slanted like a weave.
  for (int i = 0; i < 36; ++i) {
    const double a = i * 2 * Pi / 36;
    cairo_move_to(cr, c + 27.5 * std::cos(a), c + 27.5 * std::sin(a));
    cairo_line_to(cr, c + 32.5 * std::cos(a + 0.06), c + 32.5 * std::sin(a + 0.06));
    SetColour(cr, i % 3 == 0 ? pal::Rose : pal::Violet, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 3; ++i) {
    const double a = i * 2 * Pi / 3 - Pi / 2;
    const double x = c + 33 * std::cos(a), y = c + 33 * std::sin(a);
    RadialGlow(cr, x, y, 6, pal::Rose, 0.9);
    StarPath(cr, x, y, 4, 4.5, 1.4, a);
    SetColour(cr, pal::White);
    cairo_fill(cr);
  }
  out.push_back(ToPicture(cv, Folder, "10", keys::Add(keys::Magenta)));
}

}  // namespace

void AddEffects(PictureSet& out) {
  Explosion(out);
  Familiar(out);
  Halo(out);
}
