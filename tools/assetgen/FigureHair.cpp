// Hair: the mass behind the body, then the crown, bangs, side locks and the shine band in
// front of the face. Head units (see Figures.h).
#include <cmath>
#include <vector>

#include "Canvas.h"
#include "Figures.h"

namespace {

cairo_pattern_t* HairGradient(const Look& look, double y0, double y1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  AddColourStop(p, 0, look.hairLight);
  AddColourStop(p, 0.3, look.hairBase);
  AddColourStop(p, 1, look.hairShade);
  return p;
}

// A tapered lock from (x0, y0) to the tip (x1, y1), bulging by `bend`, `width` at the root.
void Lock(cairo_t* cr, double x0, double y0, double x1, double y1, double width, double bend) {
  const double mx = (x0 + x1) / 2 + bend, my = (y0 + y1) / 2;
  cairo_move_to(cr, x0 - width / 2, y0);
  cairo_curve_to(cr, mx - width / 2, my, x1 - width * 0.1, y1 - (y1 - y0) * 0.15, x1, y1);
  cairo_curve_to(cr, x1 + width * 0.1, y1 - (y1 - y0) * 0.15, mx + width / 2, my, x0 + width / 2, y0);
  cairo_close_path(cr);
}

// The long back mass: from the crown down to `bottom`, its lower edge cut in points.
void BackMass(cairo_t* cr, const Look& look, double halfTop, double halfBottom, double bottom, int points,
              double pointDepth) {
  cairo_move_to(cr, -halfTop, -20);
  cairo_curve_to(cr, -halfTop - 6, bottom * 0.4, -halfBottom, bottom * 0.7, -halfBottom, bottom - pointDepth);
  for (int i = 0; i < points; ++i) {
    const double x0 = -halfBottom + 2 * halfBottom * i / points;
    const double x1 = -halfBottom + 2 * halfBottom * (i + 1) / points;
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, bottom - pointDepth * 0.2, x0 + (x1 - x0) * 0.45, bottom,
                   (x0 + x1) / 2, bottom);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.55, bottom, x0 + (x1 - x0) * 0.7, bottom - pointDepth * 0.2, x1,
                   bottom - pointDepth);
  }
  cairo_curve_to(cr, halfBottom, bottom * 0.7, halfTop + 6, bottom * 0.4, halfTop, -20);
  cairo_curve_to(cr, halfTop, -80, -halfTop, -80, -halfTop, -20);
  cairo_close_path(cr);
  InkFillGradient(cr, HairGradient(look, -70, bottom), 2.2);
}

}  // namespace

void DrawHairBack(cairo_t* cr, const Look& look, double hairBottom) {
  switch (look.hair) {
    case HairStyle::Ponytail: {
      // Crown volume, then the tail sweeping down behind the right shoulder.
      BackMass(cr, look, 54, 50, 30, 3, 8);
      cairo_move_to(cr, 30, -52);
      cairo_curve_to(cr, 80, -50, 82, hairBottom * 0.35, 62, hairBottom * 0.75);
      cairo_curve_to(cr, 56, hairBottom * 0.9, 58, hairBottom * 0.95, 66, hairBottom);
      cairo_curve_to(cr, 44, hairBottom * 0.9, 40, hairBottom * 0.6, 52, hairBottom * 0.3);
      cairo_curve_to(cr, 60, 0, 50, -30, 30, -40);
      cairo_close_path(cr);
      InkFillGradient(cr, HairGradient(look, -60, hairBottom), 2.2);
      break;
    }
    case HairStyle::Bob:
      BackMass(cr, look, 56, 60, 40, 4, 9);
      break;
    case HairStyle::Long:
      BackMass(cr, look, 56, 66, hairBottom, 5, 12);
      break;
    case HairStyle::Hime:
      BackMass(cr, look, 55, 58, hairBottom, 1, 0);
      break;
    case HairStyle::Flowing:
      BackMass(cr, look, 58, 80, hairBottom, 6, 16);
      break;
    case HairStyle::TwinTails: {
      BackMass(cr, look, 54, 50, 25, 3, 8);
      for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 42, -44);
        cairo_curve_to(cr, side * 96, -40, side * 92, hairBottom * 0.4, side * 70, hairBottom * 0.8);
        cairo_curve_to(cr, side * 64, hairBottom * 0.9, side * 70, hairBottom * 0.97, side * 78, hairBottom);
        cairo_curve_to(cr, side * 54, hairBottom * 0.95, side * 52, hairBottom * 0.6, side * 64,
                       hairBottom * 0.3);
        cairo_curve_to(cr, side * 72, 0, side * 62, -24, side * 42, -30);
        cairo_close_path(cr);
        InkFillGradient(cr, HairGradient(look, -50, hairBottom), 2.2);
      }
      break;
    }
  }
}

void DrawHairFront(cairo_t* cr, const Look& look, double lockBottom) {
  // Side locks framing the face.
  const bool blunt = look.hair == HairStyle::Hime;
  for (int side = -1; side <= 1; side += 2) {
    if (blunt) {
      cairo_move_to(cr, side * 50, -30);
      cairo_curve_to(cr, side * 52, 0, side * 50, 20, side * 50, lockBottom);
      cairo_line_to(cr, side * 34, lockBottom);
      cairo_curve_to(cr, side * 36, 20, side * 38, 0, side * 36, -30);
      cairo_close_path(cr);
    } else {
      Lock(cr, side * 44, -34, side * 47, lockBottom, 16, side * 8);
    }
    InkFillGradient(cr, HairGradient(look, -40, lockBottom), 2);
  }
  // Crown and bangs as one shape: over the skull, then back along the pointed fringe.
  struct Tip {
    double x, y;
  };
  std::vector<Tip> edge;  // right to left, alternating tip and notch
  if (blunt) {
    edge = {{48, -6}, {36, -8},  {30, -7},  {18, -8},  {6, -7},
            {-6, -8}, {-18, -7}, {-30, -8}, {-36, -7}, {-48, -6}};
  } else {
    edge = {{50, 4},    {40, -20}, {33, -2},   {24, -26}, {15, -7},   {6, -28}, {-3, -6},
            {-13, -30}, {-22, -8}, {-31, -24}, {-38, 0},  {-44, -18}, {-50, 4}};
  }
  cairo_move_to(cr, edge.front().x, edge.front().y);
  cairo_curve_to(cr, 62, -40, 40, -70, 0, -68);
  cairo_curve_to(cr, -40, -70, -62, -40, edge.back().x, edge.back().y);
  for (size_t i = edge.size() - 1; i-- > 0;) {
    const Tip& a = edge[i + 1];
    const Tip& b = edge[i];
    if (blunt) {
      cairo_line_to(cr, b.x, b.y);
    } else {
      // Locks curve gently: control points pulled toward the forehead.
      cairo_curve_to(cr, a.x + (b.x - a.x) * 0.3, a.y - 6, a.x + (b.x - a.x) * 0.7, b.y - 4, b.x, b.y);
    }
  }
  cairo_close_path(cr);
  cairo_path_t* cap = cairo_copy_path(cr);
  InkFillGradient(cr, HairGradient(look, -70, 0), 2.2);
  // Shine band across the crown, broken into strands, and a few dark strand lines.
  cairo_save(cr);
  cairo_append_path(cr, cap);
  cairo_clip(cr);
  for (int i = -4; i <= 4; ++i) {
    // Lens-shaped glints along an arc, each turned along the arc: a broken band of shine.
    const double x = i * 9.5;
    const double y = -46 + 0.012 * x * x;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, std::atan(0.024 * x));
    cairo_move_to(cr, -4.6, 0);
    cairo_curve_to(cr, -2, -2.6, 2, -2.6, 4.6, 0);
    cairo_curve_to(cr, 2, 2.6, -2, 2.6, -4.6, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
  }
  SetColour(cr, Mix(look.hairLight, pal::White, 0.35), 0.85);
  cairo_fill(cr);
  for (int i = -2; i <= 2; ++i) {
    cairo_move_to(cr, i * 6, -64);
    cairo_curve_to(cr, i * 10, -40, i * 14, -28, i * 16, -14);
    SetColour(cr, look.hairShade, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_path_destroy(cap);
}
