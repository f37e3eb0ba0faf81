// Graphic/Bullet 0–130: the player's shot and the enemy bullets. Black is the key, so every
// bullet glows out into dark colour. Every enemy bullet is a light body with a white-hot core
// inside a dark ink rim, then its glow: the core reads on dark skies, the rim on bright layers
// and spell backgrounds of any colour. Sprites that turn with their flight point along +x.
#include <cmath>
#include <functional>
#include <string>

#include "Canvas.h"
#include "Generators.h"

namespace {

const char* Folder = "Graphic/Bullet";

Rgb Light(Rgb c, double t) {
  return Mix(c, pal::White, t);
}
Rgb Deep(Rgb c, double t) {
  return Scale(c, 1 - t);
}

void FillCircle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
  cairo_fill(cr);
}

// The dark rim: the silhouette stroked in a deep ink of the bullet's colour, drawn before the
// body so that only its outer half stays, `width` / 2 pixels wide.
void InkRim(cairo_t* cr, const std::function<void(cairo_t*)>& path, Rgb c, double width) {
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  SetColour(cr, Mix(pal::Ink, c, 0.18));
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The soft glow behind a bullet: the filled silhouette that `path` sets, blurred, in colour `c`.
void GlowFill(Canvas& cv, const std::function<void(cairo_t*)>& path, Rgb c, double radius, double strength) {
  GlowShape(
      cv,
      [&](cairo_t* g) {
        path(g);
        cairo_fill(g);
      },
      c, radius, strength);
}

// A round bullet: glow, coloured body, white core and a small highlight.
void Orb(Canvas& cv, double r, Rgb c, double glow, double coreFrac) {
  const double cx = cv.width() / 2.0, cy = cv.height() / 2.0;
  cairo_t* cr = cv.cr();
  auto disc = [&](cairo_t* g) { cairo_arc(g, cx, cy, r, 0, 2 * Pi); };
  GlowFill(cv, disc, c, glow, 1.6);
  InkRim(cr, disc, c, r > 8 ? 3.4 : 2.6);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.2, cy - r * 0.25, 0, cx, cy, r);
  AddColourStop(p, 0, pal::White);
  AddColourStop(p, coreFrac, Light(c, 0.75));
  AddColourStop(p, std::min(0.95, coreFrac + 0.3), c);
  AddColourStop(p, 1, Deep(c, 0.15));
  cairo_set_source(cr, p);
  FillCircle(cr, cx, cy, r);
  cairo_pattern_destroy(p);
  // Thin bright rim so the edge stays crisp against bright skies.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * Pi);
  SetColour(cr, Light(c, 0.3), 0.9);
  cairo_set_line_width(cr, r > 8 ? 1.2 : 0.8);
  cairo_stroke(cr);
}

// An ellipse along +x (rice grains).
void Rice(Canvas& cv, double rx, double ry, Rgb c) {
  const double cx = cv.width() / 2.0, cy = cv.height() / 2.0;
  cairo_t* cr = cv.cr();
  auto shape = [&](cairo_t* g) { EllipsePath(g, cx, cy, rx, ry); };
  GlowFill(cv, shape, c, 2.5, 1.6);
  InkRim(cr, shape, c, 2.4);
  shape(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
  AddColourStop(p, 0, c);
  AddColourStop(p, 0.5, Light(c, 0.6));
  AddColourStop(p, 1, Deep(c, 0.1));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  EllipsePath(cr, cx + rx * 0.1, cy, rx * 0.55, ry * 0.38);
  SetColour(cr, pal::White);
  cairo_fill(cr);
}

// A kunai: a pointed blade forward (+x) and a ring at the tail.
void Kunai(Canvas& cv, Rgb c) {
  const double cy = cv.height() / 2.0, w = cv.width();
  cairo_t* cr = cv.cr();
  auto blade = [&](cairo_t* g) {
    cairo_move_to(g, w - 1.5, cy);
    cairo_curve_to(g, w - 6, cy - 3.8, w - 9, cy - 4.6, w - 12, cy - 1.6);
    cairo_line_to(g, 5, cy - 1.2);
    cairo_line_to(g, 5, cy + 1.2);
    cairo_line_to(g, w - 12, cy + 1.6);
    cairo_curve_to(g, w - 9, cy + 4.6, w - 6, cy + 3.8, w - 1.5, cy);
    cairo_close_path(g);
    cairo_new_sub_path(g);
    cairo_arc(g, 4.2, cy, 2.6, 0, 2 * Pi);
  };
  GlowFill(cv, blade, c, 2.5, 1.7);
  InkRim(cr, blade, c, 2.2);
  blade(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 4, 0, cy + 4);
  AddColourStop(p, 0, Light(c, 0.55));
  AddColourStop(p, 0.5, Light(c, 0.3));
  AddColourStop(p, 1, Deep(c, 0.15));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_new_path(cr);
  cairo_arc(cr, 4.2, cy, 1.1, 0, 2 * Pi);
  SetColour(cr, Deep(c, 0.7));
  cairo_fill(cr);
  cairo_move_to(cr, w - 3, cy);
  cairo_line_to(cr, w - 12, cy);
  SetColour(cr, pal::White);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
}

// A faceted crystal shard along +x.
void Crystal(Canvas& cv, Rgb c) {
  const double cy = cv.height() / 2.0, w = cv.width();
  cairo_t* cr = cv.cr();
  const double x0 = 2, x1 = 7, x2 = w - 7, x3 = w - 1.5, hh = cv.height() / 2.0 - 2.2;
  auto hull = [&](cairo_t* g) {
    cairo_move_to(g, x0, cy);
    cairo_line_to(g, x1, cy - hh);
    cairo_line_to(g, x2, cy - hh);
    cairo_line_to(g, x3, cy);
    cairo_line_to(g, x2, cy + hh);
    cairo_line_to(g, x1, cy + hh);
    cairo_close_path(g);
  };
  GlowFill(cv, hull, c, 2.5, 1.6);
  InkRim(cr, hull, c, 2.2);
  // Upper facet light, lower facet deep, a white ridge between.
  cairo_move_to(cr, x0, cy);
  cairo_line_to(cr, x1, cy - hh);
  cairo_line_to(cr, x2, cy - hh);
  cairo_line_to(cr, x3, cy);
  cairo_close_path(cr);
  SetColour(cr, Light(c, 0.45));
  cairo_fill(cr);
  cairo_move_to(cr, x0, cy);
  cairo_line_to(cr, x1, cy + hh);
  cairo_line_to(cr, x2, cy + hh);
  cairo_line_to(cr, x3, cy);
  cairo_close_path(cr);
  SetColour(cr, Deep(c, 0.15));
  cairo_fill(cr);
  cairo_move_to(cr, x0 + 1.5, cy);
  cairo_line_to(cr, x3 - 1, cy);
  SetColour(cr, pal::White);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void SmallStar(Canvas& cv, Rgb c) {
  const double cx = cv.width() / 2.0, cy = cv.height() / 2.0, r = cv.width() / 2.0 - 2.5;
  cairo_t* cr = cv.cr();
  auto star = [&](cairo_t* g) { StarPath(g, cx, cy, 5, r, r * 0.45, 0); };
  GlowFill(cv, star, c, 2.2, 1.6);
  InkRim(cr, star, c, 2.2);
  star(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  AddColourStop(p, 0, pal::White);
  AddColourStop(p, 0.35, Light(c, 0.5));
  AddColourStop(p, 1, c);
  FillAndOutline(cr, p, Light(c, 0.6), 0.7);
}

void Spark(Canvas& cv, Rgb c) {
  const double cx = cv.width() / 2.0, cy = cv.height() / 2.0;
  cairo_t* cr = cv.cr();
  auto core = [&](cairo_t* g) { cairo_arc(g, cx, cy, 3.2, 0, 2 * Pi); };
  GlowFill(cv, core, c, 2.2, 1.8);
  Twinkle(cr, cx, cy, cv.width() / 2.0 - 0.5, Light(c, 0.55), 1);
  InkRim(
      cr, [&](cairo_t* g) { cairo_arc(g, cx, cy, 2.6, 0, 2 * Pi); }, c, 2);
  SetColour(cr, Light(c, 0.45));
  FillCircle(cr, cx, cy, 2.6);
  SetColour(cr, pal::White);
  FillCircle(cr, cx, cy, 1.3);
}

void Pellet(Canvas& cv, Rgb c) {
  const double cx = cv.width() / 2.0, cy = cv.height() / 2.0;
  cairo_t* cr = cv.cr();
  RadialGlow(cr, cx, cy, cv.width() / 2.0, Light(c, 0.1), 1);
  InkRim(
      cr, [&](cairo_t* g) { cairo_arc(g, cx, cy, 2.8, 0, 2 * Pi); }, c, 1.8);
  SetColour(cr, Light(c, 0.35));
  FillCircle(cr, cx, cy, 2.8);
  SetColour(cr, pal::White);
  FillCircle(cr, cx, cy, 1.6);
}

void Ring(Canvas& cv, Rgb c) {
  const double cx = cv.width() / 2.0, cy = cv.height() / 2.0, r = cv.width() / 2.0 - 4;
  cairo_t* cr = cv.cr();
  GlowShape(
      cv,
      [&](cairo_t* g) {
        cairo_arc(g, cx, cy, r, 0, 2 * Pi);
        SetColour(g, c);
        cairo_set_line_width(g, 3);
        cairo_stroke(g);
      },
      c, 2.5, 1.5);
  cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
  SetColour(cr, Mix(pal::Ink, c, 0.18));
  cairo_set_line_width(cr, 4.2);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
  SetColour(cr, Light(c, 0.3));
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
  SetColour(cr, pal::White);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

// A moth of light flying along +x: two pairs of wings and a bright body.
void Butterfly(Canvas& cv, Rgb c) {
  const double cx = cv.width() / 2.0, cy = cv.height() / 2.0;
  cairo_t* cr = cv.cr();
  auto wings = [&](cairo_t* g) {
    for (int side = -1; side <= 1; side += 2) {
      // Fore wing.
      cairo_move_to(g, cx + 1, cy);
      cairo_curve_to(g, cx + 7, cy + side * 3, cx + 8, cy + side * 11, cx + 1, cy + side * 10.5);
      cairo_curve_to(g, cx - 2, cy + side * 10, cx - 2, cy + side * 4, cx + 1, cy);
      cairo_close_path(g);
      // Hind wing.
      cairo_move_to(g, cx, cy);
      cairo_curve_to(g, cx - 3, cy + side * 7, cx - 10, cy + side * 8, cx - 9, cy + side * 3);
      cairo_curve_to(g, cx - 8, cy + side * 1, cx - 3, cy, cx, cy);
      cairo_close_path(g);
    }
  };
  GlowFill(cv, wings, c, 2.5, 1.5);
  InkRim(cr, wings, c, 2.4);
  wings(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 1, cx, cy, 11);
  AddColourStop(p, 0, Light(c, 0.8));
  AddColourStop(p, 0.5, Light(c, 0.3));
  AddColourStop(p, 1, c);
  FillAndOutline(cr, p, Light(c, 0.6), 0.7);
  // Body.
  EllipsePath(cr, cx, cy, 5.5, 1.5);
  SetColour(cr, pal::White);
  cairo_fill(cr);
}

// One segment of a laser: 8 pixels along the beam (+x), the whole height across it. The plain
// beams burn and are solid light; the twisted threads (turning beams, which never burn) are only
// a faint haze with two thin strands that break off once a segment, so that a harmless thread
// reads as a dotted line and is never taken for a beam that burns.
void Laser(Canvas& cv, Rgb c, double coreWidth, bool twisted) {
  cairo_t* cr = cv.cr();
  const double h = cv.height(), cy = h / 2.0, w = cv.width();
  if (twisted) {
    cairo_pattern_t* haze = cairo_pattern_create_linear(0, 0, 0, h);
    AddColourStop(haze, 0.0, c, 0);
    AddColourStop(haze, 0.5, Light(c, 0.3), 0.22);
    AddColourStop(haze, 1.0, c, 0);
    cairo_set_source(cr, haze);
    cairo_paint(cr);
    cairo_pattern_destroy(haze);
    for (int strand = 0; strand < 2; ++strand) {
      cairo_new_path(cr);
      // The strands run over the first five of the segment's eight pixels: a dotted thread.
      for (int i = 0; i <= 10; ++i) {
        const double x = w * 0.62 * i / 10.0;
        const double y = cy + std::sin(2 * Pi * x / w + strand * Pi) * h * 0.16;
        if (i == 0)
          cairo_move_to(cr, x, y);
        else
          cairo_line_to(cr, x, y);
      }
      SetColour(cr, strand ? Light(c, 0.7) : Light(c, 0.4), 0.7);
      cairo_set_line_width(cr, h * 0.06);
      cairo_stroke(cr);
    }
    return;
  }
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  AddColourStop(p, 0.0, c, 0);
  AddColourStop(p, 0.18, Deep(c, 0.2), 0.55);
  AddColourStop(p, 0.5 - coreWidth, Light(c, 0.25), 1);
  AddColourStop(p, 0.5, pal::White, 1);
  AddColourStop(p, 0.5 + coreWidth, Light(c, 0.25), 1);
  AddColourStop(p, 0.82, Deep(c, 0.2), 0.55);
  AddColourStop(p, 1.0, c, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

// The player's shot: a needle of moonlight, pale and bright all over (the game draws it at a
// third of full alpha, so it only ever lightens what it crosses and never hides a bullet).
void Needle(Canvas& cv, Rgb c) {
  cairo_t* cr = cv.cr();
  auto needle = [](cairo_t* g) {
    cairo_move_to(g, 39, 8);
    cairo_curve_to(g, 30, 4.2, 12, 4.5, 2, 7);
    cairo_line_to(g, 2, 9);
    cairo_curve_to(g, 12, 11.5, 30, 11.8, 39, 8);
    cairo_close_path(g);
  };
  GlowFill(cv, needle, Light(c, 0.4), 2, 1.5);
  needle(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(2, 0, 39, 0);
  AddColourStop(p, 0, Light(c, 0.5));
  AddColourStop(p, 0.5, Light(c, 0.8));
  AddColourStop(p, 1, pal::White);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_move_to(cr, 10, 8);
  cairo_line_to(cr, 37, 8);
  SetColour(cr, pal::White);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

// A narrow two-pointed lozenge along +x.
void Lozenge(Canvas& cv, Rgb c) {
  auto lozenge = [](cairo_t* g) { StarPath(g, 7, 7, 2, 5.5, 2.2, 0); };
  GlowFill(cv, lozenge, c, 2, 1.5);
  InkRim(cv.cr(), lozenge, c, 2);
  lozenge(cv.cr());
  SetColour(cv.cr(), Light(c, 0.5));
  cairo_fill(cv.cr());
}

// A short dash along +x.
void Dash(Canvas& cv, Rgb c) {
  cairo_t* cr = cv.cr();
  GlowShape(
      cv,
      [](cairo_t* g) {
        cairo_move_to(g, 3, 4);
        cairo_line_to(g, 15, 4);
        cairo_set_line_width(g, 2.5);
        cairo_stroke(g);
      },
      c, 2, 1.5);
  cairo_move_to(cr, 3, 4);
  cairo_line_to(cr, 15, 4);
  SetColour(cr, Mix(pal::Ink, c, 0.18));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_move_to(cr, 3, 4);
  cairo_line_to(cr, 15, 4);
  SetColour(cr, Light(c, 0.6));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

// A crescent moon with a moonlit blue glow.
void Crescent(Canvas& cv, Rgb c) {
  cairo_t* cr = cv.cr();
  auto moon = [](cairo_t* g) {
    cairo_arc(g, 8, 8, 5.5, 0, 2 * Pi);
    cairo_new_sub_path(g);
    cairo_arc_negative(g, 10.5, 6.5, 4.6, 2 * Pi, 0);
    cairo_set_fill_rule(g, CAIRO_FILL_RULE_EVEN_ODD);
  };
  GlowFill(cv, moon, pal::MoonBlue, 2, 1.5);
  InkRim(cr, moon, c, 2);
  moon(cr);
  SetColour(cr, c);
  cairo_fill(cr);
}

// A small square.
void Square(Canvas& cv, Rgb c) {
  auto square = [](cairo_t* g) { cairo_rectangle(g, 4, 4, 6, 6); };
  GlowFill(cv, square, c, 2, 1.5);
  InkRim(cv.cr(), square, c, 2);
  square(cv.cr());
  SetColour(cv.cr(), Light(c, 0.5));
  cairo_fill(cv.cr());
}

// How one bullet picture is drawn: its canvas size and a painter taking the bullet's colour.
struct Shape {
  int width, height;
  void (*draw)(Canvas&, Rgb);
};

// Pictures drawn once, in one colour: the player's shot, the spare shapes 1–9 and the white beam.
struct Single {
  int number;
  Rgb colour;
  Shape shape;
};
constexpr Single Singles[] = {
    {0, pal::MoonBlue, {40, 16, Needle}},
    {1, pal::Moon, {10, 10, Pellet}},
    {2, pal::Moon, {18, 18, Ring}},
    {3, pal::Thread, {14, 14, Lozenge}},
    {4, pal::Moon, {16, 16, Spark}},
    {5, pal::Thread, {18, 8, Dash}},
    {6, pal::Moon, {16, 16, Crescent}},
    {7, pal::Teal, {14, 14, Square}},
    {8, pal::Thread, {14, 14, SmallStar}},
    {9, pal::Teal, {22, 22, Ring}},
    {130, pal::Moon, {8, 32, [](Canvas& cv, Rgb c) { Laser(cv, c, 0.14, false); }}},
};

// Groups of ten, one picture per bullet colour: number first + i is drawn in BulletColours[i].
struct Group {
  int first;
  Shape shape;
};
constexpr Group Groups[] = {
    {10, {14, 14, [](Canvas& cv, Rgb c) { Orb(cv, 4.8, c, 2.2, 0.3); }}},
    {20, {18, 12, [](Canvas& cv, Rgb c) { Rice(cv, 7.5, 4.2, c); }}},
    {30, {22, 12, Kunai}},
    {40, {14, 14, Spark}},
    {50, {22, 12, Crystal}},
    // Pellets double as the bomb burst's shots: a touch paler, so they read bright and festive.
    {60, {10, 10, [](Canvas& cv, Rgb c) { Pellet(cv, Light(c, 0.15)); }}},
    {70, {18, 18, SmallStar}},
    {80, {34, 34, [](Canvas& cv, Rgb c) { Orb(cv, 11, c, 4, 0.35); }}},
    {90, {26, 26, Ring}},
    {100, {26, 26, Butterfly}},
    {110, {8, 32, [](Canvas& cv, Rgb c) { Laser(cv, c, 0.08, false); }}},
    {120, {8, 32, [](Canvas& cv, Rgb c) { Laser(cv, c, 0.05, true); }}},
};

// The ship's shot keeps only its bright part: a dark fringe would dim the bullets it passes over.
constexpr int PlayerShot = 0;

void Emit(PictureSet& out, int number, const Shape& shape, Rgb colour) {
  Canvas cv(shape.width, shape.height);
  shape.draw(cv, colour);
  out.push_back(ToPicture(cv, Folder, std::to_string(number), keys::Glow(number == PlayerShot ? 140 : 28)));
}

}  // namespace

void AddBullets(PictureSet& out) {
  for (const Single& s : Singles) Emit(out, s.number, s.shape, s.colour);
  for (const Group& g : Groups)
    for (size_t i = 0; i < BulletColours.size(); ++i) Emit(out, g.first + int(i), g.shape, BulletColours[i]);
}
