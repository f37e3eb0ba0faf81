// Back 21–29: full-screen pictures behind the sideways dialogue and the adventure scenes.
//   21 the town at night          22 the stardust corridor     23 the glass labyrinth
//   24 the iron flower garden     25 the moon canopy (the great spider's web)
//   26 the loom of the void       27 dawn                       28 a starry sky over hills
//   29 the river of heaven (the milky way between two bright stars)
#include <cmath>
#include <functional>
#include <string>

#include "Canvas.h"
#include "Generators.h"
#include "Scenery.h"
#include "Sky.h"

namespace {

// Paints back to front: the second row of roofs sits 50 pixels lower and is darker, so it covers
// the foot of the first and reads as nearer. Each random layer has its own seed, so reseeding one
// leaves the others as they were.
void Town(Canvas& cv) {
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, pal::Void, Hex(0x2A3078));
  Nebula(cv, 2101, pal::Violet, 0.4, 3);
  Stars(cv, 2102, 200, 0.4, 1.6, false);
  Moon(cr, 470, 110, 48, 1.0);
  Rooftops(cr, 640, 480, 300, 2103, Hex(0x141838), Hex(0xFFC870));
  Rooftops(cr, 640, 480, 350, 2104, Hex(0x07081A), Hex(0xFFD890));
}

void Corridor(Canvas& cv) {
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, pal::Void, pal::Night);
  Nebula(cv, 2201, pal::Indigo, 0.8, 3);
  const double vx = 320, vy = 220;
  RadialGlow(cr, vx, vy, 160, pal::MoonBlue, 0.5);
  // Receding arches: rounded frames shrinking toward the vanishing point.
  for (int i = 0; i < 12; ++i) {
    // Each arch is 0.78 times the size of the last: 600 × 520 at i = 0, about 39 × 34 at i = 11.
    // Corner radius, line width and opacity shrink with the same s.
    const double s = std::pow(0.78, i);
    const double w = 600 * s, h = 520 * s;
    RoundedRect(cr, vx - w / 2, vy - h * 0.55, w, h, 120 * s);
    SetColour(cr, i % 3 == 0 ? pal::Thread : pal::MoonBlue, 0.25 + 0.5 * s);
    // The minimum of 0.8 takes over from i = 7, where 4 · s is about 0.70.
    cairo_set_line_width(cr, std::max(0.8, 4 * s));
    cairo_stroke(cr);
  }
  // Floor lines to the vanishing point and drifting star dust.
  for (int i = -8; i <= 8; ++i) {
    // The feet are 90 pixels apart at the bottom; beyond i = ±3 they fall outside the canvas and
    // the lines run off its sides.
    cairo_move_to(cr, vx, vy);
    cairo_line_to(cr, vx + i * 90, 480);
  }
  SetColour(cr, pal::MoonBlue, 0.2);
  cairo_set_line_width(cr, 1);
  // One stroke for the whole fan keeps the 0.2 opacity from building up where the lines meet.
  cairo_stroke(cr);
  Stars(cv, 2202, 160, 0.5, 2.2, false, 0.12);
}

void Labyrinth(Canvas& cv) {
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, Hex(0x041428), Hex(0x0E4A6A));
  Nebula(cv, 2301, Hex(0x2AA0C0), 0.3, 3);
  // Glass walls in perspective, lit at their edges.
  const double panels[][4] = {{-40, 60, 150, 420},  {120, 140, 220, 340}, {230, 180, 280, 300},
                              {360, 180, 410, 300}, {420, 140, 520, 340}, {490, 60, 680, 420}};
  for (const auto& p : panels) {
    // Panels left of centre have their tall edge at x0, the others at x1; the inner edge loses a
    // tenth of the height at top and bottom. The first panel runs 60–420 at its outer edge and
    // 96–384 at its inner one.
    const double x0 = p[0], y0 = p[1], x1 = p[2], y1 = p[3];
    const bool left = x1 < 320;
    cairo_move_to(cr, x0, left ? y0 : y0 + (y1 - y0) * 0.1);
    cairo_line_to(cr, x1, left ? y0 + (y1 - y0) * 0.1 : y0);
    cairo_line_to(cr, x1, left ? y1 - (y1 - y0) * 0.1 : y1);
    cairo_line_to(cr, x0, left ? y1 : y1 - (y1 - y0) * 0.1);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
    AddColourStop(g, 0, Hex(0x7AE8F0), 0.25);
    AddColourStop(g, 1, Hex(0x2A7AB0), 0.12);
    FillAndOutline(cr, g, Hex(0xC8FFFF), 1.5, 0.7);
  }
  RadialGlow(cr, 320, 240, 70, Hex(0xE0FFFF), 0.6);
  Stars(cv, 2302, 70, 0.5, 1.8, false, 0.3);
}

void IronGarden(Canvas& cv) {
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, Hex(0x1A0A14), Hex(0x8A3A1A));
  Nebula(cv, 2401, Hex(0xF08A40), 0.3, 3);
  Stars(cv, 2402, 60, 0.4, 1.2, false);
  // Great gears in the haze.
  const double gears[][3] = {{120, 180, 110}, {470, 150, 80}, {580, 300, 60}};
  for (const auto& g : gears) {
    cairo_new_sub_path(cr);
    const int teeth = 18;
    for (int i = 0; i < teeth * 2; ++i) {
      // The 36 steps of 10° alternate between the full radius and 0.88 of it. Two points per step
      // hold the radius, which gives flat-topped teeth; the gear of 110 drops to 96.8 in its gaps.
      const double a = i * Pi / teeth, r = (i % 2 == 0) ? g[2] : g[2] * 0.88;
      cairo_line_to(cr, g[0] + r * std::cos(a), g[1] + r * std::sin(a));
      cairo_line_to(cr, g[0] + r * std::cos(a + Pi / teeth), g[1] + r * std::sin(a + Pi / teeth));
    }
    cairo_close_path(cr);
    // A fresh sub-path stops cairo from joining the rim to the circle with a line. The circle runs
    // the other way round, so the default winding rule leaves it as a hole.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, g[0], g[1], g[2] * 0.5, 2 * Pi, 0);
    SetColour(cr, Hex(0x3A1A14), 0.6);
    cairo_fill(cr);
  }
  // Iron flowers: curving stems, gear blossoms.
  Rng rng(2403);
  const Rgb iron = Hex(0x140808);
  for (int i = 0; i < 9; ++i) {
    const double x = 30 + i * 72 + rng.Range(-15, 15), top = rng.Range(250, 380);
    Stalk(cr, x, 480, top, rng.Range(-0.15, 0.15), iron);
    const double fx = x + rng.Range(-20, 20) * 0, fy = top;
    cairo_new_sub_path(cr);
    for (int k = 0; k < 16; ++k) {
      // One point per step, 22.5° apart, gives pointed petals instead of the flat teeth above.
      const double a = k * Pi / 8, r = (k % 2 == 0) ? 16 : 11;
      cairo_line_to(cr, fx + r * std::cos(a), fy + r * std::sin(a));
    }
    cairo_close_path(cr);
    SetColour(cr, iron);
    cairo_fill(cr);
    RadialGlow(cr, fx, fy, 8, Hex(0xFFB060), 0.8);
  }
  // Painted last and in the stems' colour, so that their roots sink into the ground.
  Hills(cr, 640, 480, 455, 12, 2404, iron);
}

void MoonCanopy(Canvas& cv) {
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, Hex(0x0A0412), Hex(0x3A1030));
  Nebula(cv, 2501, Hex(0xA02040), 0.3, 3);
  Stars(cv, 2502, 140, 0.4, 1.4, false);
  Moon(cr, 320, 200, 130, 1.0);
  // Shares the moon's centre. Even the shortest spokes, 0.88 · 430 ≈ 378, are longer than the
  // distance to any side of the canvas.
  OrbWeb(cr, 320, 200, 430, 22, 18, 0.1, Hex(0xFFD0D8), 0.45, 2503);
  // The spider resting at the hub: a silhouette with long legs.
  const Rgb body = Hex(0x0A0408);
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i) {
      // Four legs a side fan from -0.9 to 0.75 radians, and side mirrors them. Each runs from hub
      // to knee to foot; for i = 0 on the right the knee is near (341, 155) and the foot near
      // (365, 169).
      const double a = -0.9 + i * 0.55;
      cairo_move_to(cr, 320, 200);
      cairo_line_to(cr, 320 + side * 34 * std::cos(a), 186 + 40 * std::sin(a));
      cairo_line_to(cr, 320 + side * 56 * std::cos(a * 0.7), 210 + 52 * std::sin(a));
    }
  SetColour(cr, body);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_arc(cr, 320, 210, 14, 0, 2 * Pi);
  cairo_fill(cr);
  cairo_arc(cr, 320, 192, 8, 0, 2 * Pi);
  cairo_fill(cr);
}

void VoidLoom(Canvas& cv) {
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, Hex(0x06020E), Hex(0x1A0A34));
  Nebula(cv, 2601, pal::Violet, 0.7, 3);
  Nebula(cv, 2602, Hex(0x3A6AE0), 0.3, 2);
  Stars(cv, 2603, 220, 0.4, 1.6, false, 0.08);
  // Warp threads converging on a point of light: the loom's heart.
  const double hx = 320, hy = 160;
  for (int i = 0; i <= 32; ++i) {
    // The feet run from x = -160 to 800, past both edges, so the outer threads fill the sides. The
    // last control point is straight above the foot, so each thread arrives vertical.
    const double x = -160 + i * 30;
    cairo_move_to(cr, hx, hy);
    cairo_curve_to(cr, hx + (x - hx) * 0.2, hy + 120, x, 380, x, 480);
  }
  SetColour(cr, pal::Thread, 0.28);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  RadialGlow(cr, hx, hy, 90, pal::Thread, 0.6);
  RadialGlow(cr, hx, hy, 24, pal::White, 1);
}

void Dawn(Canvas& cv) {
  cairo_t* cr = cv.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 480);
  AddColourStop(p, 0, Hex(0x1A1A52));
  AddColourStop(p, 0.5, Hex(0x9A5A9A));
  AddColourStop(p, 0.8, Hex(0xFF9A7A));
  AddColourStop(p, 1, Hex(0xFFE0A0));
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // The clip reaches Stars because it paints through this same context. The 40 stars are still
  // scattered over the full height; only what falls in the top third shows.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 640, 160);
  cairo_clip(cr);
  Stars(cv, 2701, 40, 0.4, 1.1, false);
  // Without this restore the sun and the hills would be clipped as well.
  cairo_restore(cr);
  RadialGlow(cr, 320, 430, 300, Hex(0xFFE8B0), 0.8);
  cairo_arc(cr, 320, 430, 46, 0, 2 * Pi);
  SetColour(cr, Hex(0xFFF6E0));
  cairo_fill(cr);
  // Added after the sun disc, so the haze lies over it; the hills come last and hide its lower
  // part.
  Nebula(cv, 2702, Hex(0xFFC8B0), 0.35, 4);
  Hills(cr, 640, 480, 440, 16, 2703, Hex(0x3A2040));
}

void StarrySky(Canvas& cv) {
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, pal::Void, Hex(0x1E2A62));
  Nebula(cv, 2801, pal::Violet, 0.5, 3);
  Nebula(cv, 2802, Hex(0x2A6AB0), 0.3, 2);
  Stars(cv, 2803, 380, 0.4, 1.8, false, 0.05);
  Hills(cr, 640, 480, 430, 24, 2804, Hex(0x0C1028));
  Hills(cr, 640, 480, 455, 14, 2805, pal::Void);
}

void RiverOfHeaven(Canvas& cv) {
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, pal::Void, Hex(0x141848));
  // The river: nebula and dense stars inside a diagonal band.
  Canvas river(640, 480);
  Nebula(river, 2901, Hex(0xB8C8FF), 0.9, 4, 1.3);
  Nebula(river, 2902, Hex(0xC080F0), 0.5, 3);
  Stars(river, 2903, 500, 0.3, 1.2, false, 0.02);
  // The gradient runs from bottom left to top right, so the band lies across it, from upper left
  // to lower right through the centre. Opacity is 0 at a quarter and at three quarters of the way
  // and stays 0 beyond, since cairo gradients pad by default.
  cairo_pattern_t* band = cairo_pattern_create_linear(120, 480, 520, 0);
  AddColourStop(band, 0.25, pal::White, 0);
  AddColourStop(band, 0.5, pal::White, 1);
  AddColourStop(band, 0.75, pal::White, 0);
  cairo_set_source_surface(cr, river.surface(), 0, 0);
  cairo_mask(cr, band);
  cairo_pattern_destroy(band);
  Stars(cv, 2904, 120, 0.4, 1.4, false);
  // The weaver star and the herdsman star on either bank.
  for (const auto& [x, y] : {std::pair{170.0, 120.0}, {470.0, 360.0}}) {
    RadialGlow(cr, x, y, 40, pal::Moon, 0.6);
    Twinkle(cr, x, y, 22, pal::White, 1);
  }
}

}  // namespace

void AddScenes(PictureSet& out) {
  // The order matters: the index gives the file number, so Town becomes 21 and RiverOfHeaven 29. A
  // further scene needs the loop's 9 raised too.
  const std::function<void(Canvas&)> scenes[] = {Town,     Corridor, Labyrinth, IronGarden,   MoonCanopy,
                                                 VoidLoom, Dawn,     StarrySky, RiverOfHeaven};
  for (int i = 0; i < 9; ++i) {
    Canvas cv(640, 480);
    scenes[i](cv);
    out.push_back(ToPicture(cv, "Graphic/Back", std::to_string(21 + i), keys::Solid(keys::Magenta)));
  }
}
