// The program's icon for desktops: the orb-web O of the title logo and its golden thread on a
// rounded tile of night sky. Large sizes draw the logo's own emblem; below 48 pixels its fine web
// would turn to grey mush, so a plainer web with a thicker ring stands in for it.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "Canvas.h"
#include "Generators.h"

namespace {

// The tile: night sky from the top, a violet haze at the bottom, a soft light rim.
void Tile(cairo_t* cr, double size) {
  const double m = size * 0.05, side = size - 2 * m, corner = size * 0.2;
  RoundedRect(cr, m, m, side, side, corner);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, m, 0, m + side);
  AddColourStop(sky, 0, pal::Night);
  AddColourStop(sky, 0.6, Hex(0x1E2060));
  AddColourStop(sky, 1, Mix(pal::Violet, pal::Night, 0.45));
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  SetColour(cr, pal::MoonBlue, 0.55);
  cairo_set_line_width(cr, std::max(1.0, size * 0.012));
  cairo_stroke(cr);
}

// A few fixed stars, for the sizes that can show them.
void Stars(cairo_t* cr, double size) {
  static constexpr double spots[][3] = {{0.20, 0.22, 1.0}, {0.78, 0.18, 0.8}, {0.84, 0.70, 0.6},
                                        {0.16, 0.74, 0.7}, {0.62, 0.12, 0.5}, {0.30, 0.86, 0.5}};
  for (const auto& s : spots) {
    cairo_arc(cr, s[0] * size, s[1] * size, size * 0.008 * (1 + s[2]), 0, 2 * Pi);
    SetColour(cr, pal::Moon, 0.5 + 0.4 * s[2]);
    cairo_fill(cr);
  }
}

// The emblem for small sizes: a thick ring, six spokes, one spiral turn and the star at the hub.
void PlainEmblem(cairo_t* cr, double cx, double cy, double r) {
  const double line = std::max(1.0, r * 0.09);
  SetColour(cr, pal::Moon, 0.8);
  cairo_set_line_width(cr, line * 0.7);
  for (int i = 0; i < 6; ++i) {
    const double a = Pi / 6 + i * Pi / 3;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * Pi);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
  cairo_pattern_t* ring = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
  AddColourStop(ring, 0, pal::White);
  AddColourStop(ring, 0.5, pal::MoonBlue);
  AddColourStop(ring, 1, pal::Violet);
  cairo_set_source(cr, ring);
  cairo_set_line_width(cr, line * 1.8);
  cairo_stroke(cr);
  cairo_pattern_destroy(ring);
  StarPath(cr, cx, cy, 5, r * 0.3, r * 0.13, 0);
  SetColour(cr, Hex(0xFFF6D8));
  cairo_fill(cr);
}

// The golden thread of the logo, swinging across the ring and ending in a four-pointed star.
void Thread(cairo_t* cr, double size) {
  const double x0 = size * 0.14, x1 = size * 0.86, mid = size * 0.66, swing = size * 0.09;
  cairo_move_to(cr, x0, mid);
  for (int i = 1; i <= 60; ++i) {
    const double t = i / 60.0;
    cairo_line_to(cr, x0 + (x1 - x0) * t, mid - std::sin(t * 2 * Pi) * swing);
  }
  if (size >= 48) {
    InkLine(cr, pal::Thread, size * 0.045, size * 0.022);
  } else {  // a dark edge would swallow a thread one or two pixels wide
    SetColour(cr, pal::Thread);
    cairo_set_line_width(cr, std::max(1.4, size * 0.06));
    cairo_stroke(cr);
  }
  StarPath(cr, x1, mid, 4, std::max(2.0, size * 0.07), std::max(0.8, size * 0.022), 0);
  SetColour(cr, Hex(0xFFF6D8));
  cairo_fill(cr);
}

void DrawIcon(Canvas& cv) {
  cairo_t* cr = cv.cr();
  const double size = cv.width();
  Tile(cr, size);
  cairo_save(cr);
  const double m = size * 0.05;
  RoundedRect(cr, m, m, size - 2 * m, size - 2 * m, size * 0.2);
  cairo_clip(cr);
  if (size >= 48) Stars(cr, size);
  const double cx = size * 0.5, cy = size * 0.45, r = size * 0.29;
  if (size >= 48)
    LogoEmblem(cv, cx, cy, r, 0.8);
  else
    PlainEmblem(cr, cx, cy, r);
  Thread(cr, size);
  cairo_restore(cr);
}

}  // namespace

void WriteIcons(const std::filesystem::path& dir, const std::string& name) {
  for (const int size : IconSizes) {
    Canvas cv(size, size);
    DrawIcon(cv);
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path file = dir / square / "apps" / (name + ".png");
    std::filesystem::create_directories(file.parent_path());
    if (cairo_surface_write_to_png(cv.surface(), file.string().c_str()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write " + file.string());
  }
}
