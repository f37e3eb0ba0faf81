// Graphic/Player: the heroine's star shuttle — a weaving shuttle made into a little ship, nose
// up, trailing a golden thread — in level flight and banking, plus the slow-movement marker.
#include <algorithm>
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Generators.h"

namespace {

const char* Folder = "Graphic/Player";

// bank: 0 level, +1 full bank to the right (the ship rolls: the right side turns away).
void DrawShuttle(Canvas& cv, double bank) {
  cairo_t* cr = cv.cr();
  const double cx = cv.width() / 2.0;
  const double top = 3, bottom = 40;
  const double roll = bank * 0.55;  // how far the hull's lit ridge moves
  // Wing spans: the wing turning away is foreshortened, the other shows a little more.
  const double wingL = 14 * (bank > 0 ? 1 + 0.05 * bank : 1 + 0.55 * bank);
  const double wingR = 14 * (bank > 0 ? 1 - 0.55 * bank : 1 - 0.05 * bank);
  const double hullW = 6.5 * (1 - 0.12 * std::fabs(bank));

  // Engine flame below the hull.
  {
    cairo_move_to(cr, cx - 3.2, bottom - 2);
    cairo_curve_to(cr, cx - 3, bottom + 4, cx - 1, bottom + 6, cx, bottom + 7.5);
    cairo_curve_to(cr, cx + 1, bottom + 6, cx + 3, bottom + 4, cx + 3.2, bottom - 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, bottom - 2, 0, bottom + 7.5);
    AddColourStop(p, 0, pal::White);
    AddColourStop(p, 0.45, pal::Thread);
    AddColourStop(p, 1, pal::ThreadDeep);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // Wings: swept fins, each a gradient from indigo to violet with a gold edge.
  for (int side = -1; side <= 1; side += 2) {
    const double span = side < 0 ? wingL : wingR;
    cairo_move_to(cr, cx + side * 2, 18);
    cairo_curve_to(cr, cx + side * span * 0.6, 22, cx + side * span, 28, cx + side * span, 34);
    cairo_line_to(cr, cx + side * span * 0.75, 35.5);
    cairo_curve_to(cr, cx + side * span * 0.5, 32, cx + side * 4, 33, cx + side * 2, 35);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, 18, cx + side * span, 34);
    AddColourStop(p, 0, pal::Dusk);
    AddColourStop(p, 1, side * bank > 0 ? pal::Indigo : pal::Violet);
    FillAndOutline(cr, p, pal::Ink, 1.2);
    // Gold thread along the leading edge, a star at the tip.
    cairo_move_to(cr, cx + side * 3, 19.5);
    cairo_curve_to(cr, cx + side * span * 0.6, 23, cx + side * (span - 1), 28.5, cx + side * (span - 0.8),
                   33);
    SetColour(cr, pal::Thread);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    if (span > 8) {
      StarPath(cr, cx + side * (span - 0.5), 34, 4, 2.6, 1.0, 0);
      SetColour(cr, pal::Moon);
      cairo_fill(cr);
    }
  }
  // Hull: a shuttle, pointed at both ends.
  auto hull = [&](cairo_t* g) {
    cairo_move_to(g, cx, top);
    cairo_curve_to(g, cx + hullW * 0.9, 12, cx + hullW, 26, cx + hullW * 0.55, bottom);
    cairo_line_to(g, cx - hullW * 0.55, bottom);
    cairo_curve_to(g, cx - hullW, 26, cx - hullW * 0.9, 12, cx, top);
    cairo_close_path(g);
  };
  hull(cr);
  cairo_pattern_t* shade = cairo_pattern_create_linear(cx - hullW, 0, cx + hullW, 0);
  const double ridge = 0.38 + roll * 0.35;
  AddColourStop(shade, 0, Hex(0x8A94C8));
  AddColourStop(shade, std::clamp(ridge, 0.1, 0.9), pal::White);
  AddColourStop(shade, 1, Hex(0x6A70A8));
  FillAndOutline(cr, shade, pal::Ink, 1.3);
  // The thread wound round the shuttle's waist.
  for (int i = 0; i < 3; ++i) {
    const double y = 27 + i * 2.6;
    const double half = hullW * (0.85 - i * 0.08);
    cairo_move_to(cr, cx - half, y);
    cairo_curve_to(cr, cx - half * 0.3, y + 1.2, cx + half * 0.3, y + 1.2, cx + half, y);
    SetColour(cr, i == 1 ? pal::Rose : pal::ThreadDeep);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  // Cockpit glass.
  {
    const double gx = cx + roll * 1.6;
    EllipsePath(cr, gx, 15, hullW * 0.5, 5.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 10, 0, 20);
    AddColourStop(p, 0, Hex(0xC8FFFF));
    AddColourStop(p, 0.5, pal::Teal);
    AddColourStop(p, 1, Hex(0x1A6A88));
    FillAndOutline(cr, p, pal::Ink, 0.9);
    cairo_arc(cr, gx - 1, 12.5, 1.1, 0, 2 * Pi);
    SetColour(cr, pal::White);
    cairo_fill(cr);
  }
}

void SlowMarker(Canvas& cv) {
  cairo_t* cr = cv.cr();
  const double c = cv.width() / 2.0;
  // Outer thread ring with four beads, then the hit point: a bright dot the size of the
  // 3-pixel hit radius, ringed in rose so it shows on white bullets too.
  cairo_arc(cr, c, c, 27, 0, 2 * Pi);
  InkLine(cr, pal::MoonBlue, 3.2, 1.5);
  for (int i = 0; i < 4; ++i) {
    const double a = i * Pi / 2 + Pi / 4;
    StarPath(cr, c + 27 * std::cos(a), c + 27 * std::sin(a), 4, 4.2, 1.6, a);
    SetColour(cr, pal::Thread);
    cairo_fill_preserve(cr);
    SetColour(cr, pal::Ink);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  cairo_arc(cr, c, c, 4.6, 0, 2 * Pi);
  SetColour(cr, pal::Ink);
  cairo_fill(cr);
  cairo_arc(cr, c, c, 3.8, 0, 2 * Pi);
  SetColour(cr, pal::Rose);
  cairo_fill(cr);
  cairo_arc(cr, c, c, 2.6, 0, 2 * Pi);
  SetColour(cr, pal::White);
  cairo_fill(cr);
}

}  // namespace

void AddPlayer(PictureSet& out) {
  const struct {
    int number;
    double bank;
  } frames[] = {{0, 0}, {1, 0}, {2, 0.5}, {3, 1}, {4, -0.5}, {5, -1}};
  for (const auto& f : frames) {
    Canvas cv(32, 48);
    DrawShuttle(cv, f.bank);
    out.push_back(ToPicture(cv, Folder, std::to_string(f.number), keys::Cut(keys::Magenta, 110)));
  }
  Canvas marker(64, 64);
  SlowMarker(marker);
  out.push_back(ToPicture(marker, Folder, "11", keys::Cut(keys::Magenta, 110)));
}
