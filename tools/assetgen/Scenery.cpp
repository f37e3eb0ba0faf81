// Landscape silhouettes shared by the title and the scene pictures.
#include "Scenery.h"

#include <cmath>

#include "Random.h"

// Samples one row of tileable noise every 4 pixels. The noise, roughly 0–1, is centred on 0 and
// doubled to span ±amplitude: 0.75 with baseY 430 and amplitude 24 gives 430 + 0.25 · 2 · 24 =
// 442, which is lower on the screen.
void Hills(cairo_t* cr, double width, double height, double baseY, double amplitude, uint32_t seed, Rgb c) {
  cairo_move_to(cr, 0, height);
  for (int x = 0; x <= int(width); x += 4) {
    const double n = TileFbm(x / width, 0.5, 3, 3, seed) - 0.5;
    cairo_line_to(cr, x, baseY + n * 2 * amplitude);
  }
  cairo_line_to(cr, width, height);
  cairo_close_path(cr);
  SetColour(cr, c);
  cairo_fill(cr);
}

void Stalk(cairo_t* cr, double x, double bottom, double top, double lean, Rgb c) {
  const double dx = lean * (bottom - top);
  cairo_move_to(cr, x - 3, bottom);
  cairo_curve_to(cr, x - 2, bottom - (bottom - top) * 0.5, x + dx * 0.6 - 1, top + 40, x + dx, top);
  cairo_curve_to(cr, x + dx * 0.6 + 1, top + 40, x + 2, bottom - (bottom - top) * 0.5, x + 3, bottom);
  cairo_close_path(cr);
  SetColour(cr, c);
  cairo_fill(cr);
  // A seed head at the tip.
  cairo_save(cr);
  cairo_translate(cr, x + dx, top + 10);
  // Tilts the head along the line from root to tip; with y pointing down, a positive angle turns
  // it to the right, as a positive lean does.
  cairo_rotate(cr, std::atan2(dx, bottom - top));
  cairo_scale(cr, 4, 14);
  cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
  // The path already holds the transformed ellipse, so restoring before the fill does not change
  // its shape.
  cairo_restore(cr);
  cairo_fill(cr);
}

void Grass(cairo_t* cr, double width, double y, uint32_t seed, Rgb c) {
  Rng rng(seed);
  SetColour(cr, c);
  // Starts and ends 4 pixels outside the width so that the edges are not bare.
  for (double x = -4; x < width + 4; x += rng.Range(3, 7)) {
    const double h = rng.Range(10, 34), lean = rng.Range(-8, 8);
    cairo_move_to(cr, x - 2, y + 12);
    cairo_curve_to(cr, x - 1, y - h * 0.5, x + lean * 0.6, y - h * 0.8, x + lean, y - h);
    cairo_curve_to(cr, x + lean * 0.4, y - h * 0.6, x + 1, y - h * 0.3, x + 2, y + 12);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void Fireflies(cairo_t* cr, double width, double height, uint32_t seed, Rgb c, int count) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(0, width), y = rng.Range(height * 0.55, height * 0.98);
    const double r = rng.Range(1.2, 2.6);
    RadialGlow(cr, x, y, r * 6, c, 0.5);
    cairo_arc(cr, x, y, r, 0, 2 * Pi);
    SetColour(cr, Mix(c, pal::White, 0.5));
    cairo_fill(cr);
  }
}

void Rooftops(cairo_t* cr, double width, double height, double baseY, uint32_t seed, Rgb c, Rgb window) {
  Rng rng(seed);
  for (double x = -20; x < width + 20;) {
    const double w = rng.Range(40, 90), h = rng.Range(40, 120), roof = rng.Range(12, 30);
    // Wall tops fall between baseY and baseY + 80, since h is 40–120; the gable rises above that.
    const double top = baseY + 120 - h;
    cairo_move_to(cr, x, height);
    cairo_line_to(cr, x, top);
    cairo_line_to(cr, x + w / 2, top - roof);
    cairo_line_to(cr, x + w, top);
    cairo_line_to(cr, x + w, height);
    cairo_close_path(cr);
    SetColour(cr, c);
    cairo_fill(cr);
    // Each window cell takes one draw, so a change in height or window spacing also shifts the
    // draws of the houses that follow.
    for (double wy = top + 12; wy < height - 20; wy += 22)
      for (double wx = x + 8; wx < x + w - 14; wx += 18)
        if (rng.Uniform() < 0.35) {
          RadialGlow(cr, wx + 3, wy + 4, 12, window, 0.25);
          cairo_rectangle(cr, wx, wy, 6, 8);
          SetColour(cr, window);
          cairo_fill(cr);
        }
    // The next house overlaps this one by up to 10 pixels or leaves a gap of up to 6.
    x += w + rng.Range(-10, 6);
  }
}
