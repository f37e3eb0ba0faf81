// Faces: skin, eyes, brows, mouth and blush for each expression, in head units.
#include <cmath>

#include "Canvas.h"
#include "Figures.h"

// Fills the current path and then outlines it. The stroke is centred on the path, so its inner
// half covers the edge of the fill. The path is consumed, and the ink colour and line width stay
// set on the context. Callers pass widths without LineBoost, which is applied here.
void InkFill(cairo_t* cr, Rgb fill, double lineWidth) {
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  SetColour(cr, pal::Ink);
  cairo_set_line_width(cr, lineWidth * LineBoost);
  cairo_stroke(cr);
}

// The gradient counterpart of InkFill, with the same boost. The iris calls FillAndOutline directly
// and so goes without this factor.
void InkFillGradient(cairo_t* cr, cairo_pattern_t* fill, double lineWidth) {
  FillAndOutline(cr, fill, pal::Ink, lineWidth * LineBoost);
}

namespace {

// Upper and lower lid heights and slant for an expression; side is −1 (left eye) or +1.
struct EyeShape {
  // Negative is up. These values place Bézier control points, so the curve stops short of them:
  // with top −12 and no drop, the middle of the lid lies at 0.25 · 1 + 0.75 · −12 = −8.75.
  double top, bottom;  // y of the lid curves at the eye's middle, relative to the eye centre
  // Positive gives the frowning slant of Angry; negative lifts the inner corner, as for Sad.
  double innerDrop;    // how much lower the upper lid sits at the inner corner
  double irisScale;
};

// Neutral takes the default. Smile would too, but Eye returns before asking for a shape.
EyeShape ShapeFor(Expression e) {
  switch (e) {
    case Expression::Angry:
      return {-8, 11, 6, 0.95};
    case Expression::Surprised:
      return {-15, 12, 0, 0.75};
    case Expression::Sad:
      return {-6, 11, -5, 1.0};
    default:
      return {-12, 11, 0, 1.0};
  }
}

// Leaves an open path from the outer corner to the inner one. Eye uses it twice: closed with a
// lower lid for the white, and left open, slightly wider, for the lash line.
void UpperLidPath(cairo_t* cr, double cx, double cy, int side, const EyeShape& s, double w) {
  const double outerX = cx + side * w, innerX = cx - side * w * 0.95;
  cairo_move_to(cr, outerX, cy + 1);
  // For Angry (top −8, drop 6) the outer control point is at −9.8, the inner one at −5 and the
  // inner end at 3.4, all relative to cy, so the lid slopes down towards the nose.
  cairo_curve_to(cr, cx + side * w * 0.8, cy + s.top - s.innerDrop * 0.3, cx - side * w * 0.2,
                 cy + s.top + s.innerDrop * 0.5, innerX, cy + 1 + s.innerDrop * 0.4);
}

void Eye(cairo_t* cr, const Look& look, Expression e, int side) {
  const double cx = side * 21, cy = 8, w = 12;
  if (e == Expression::Smile) {
    // Closed, smiling eye: a bold arch with a little lash.
    cairo_move_to(cr, cx - 11, cy + 4);
    cairo_curve_to(cr, cx - 6, cy - 7, cx + 6, cy - 7, cx + 11, cy + 4);
    SetColour(cr, pal::Ink);
    cairo_set_line_width(cr, 3.4);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + side * 10, cy + 2);
    cairo_line_to(cr, cx + side * 14, cy - 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return;
  }
  const EyeShape s = ShapeFor(e);
  // Sclera.
  UpperLidPath(cr, cx, cy, side, s, w);
  // Continues from the inner corner, where the upper lid ended, back to the outer one. It must
  // follow UpperLidPath directly, with the same w.
  cairo_curve_to(cr, cx - side * w * 0.7, cy + s.bottom, cx + side * w * 0.7, cy + s.bottom, cx + side * w,
                 cy + 1);
  cairo_close_path(cr);
  cairo_save(cr);
  // Preserving the path lets one outline serve as both clip and white fill. The clip is what lets
  // the lids crop the iris: at scale 1 it reaches cy + 13.5, while the lower lid's middle is near
  // cy + 8.5.
  cairo_clip_preserve(cr);
  SetColour(cr, Hex(0xFDFBFF));
  cairo_fill(cr);
  // Iris with a dark top under the lid, light bottom; pupil; highlights.
  const double rx = 8.5 * s.irisScale, ry = 11 * s.irisScale;
  // Shifting by −side brings both irises half a unit towards the nose.
  EllipsePath(cr, cx - side * 0.5, cy + 2.5, rx, ry);
  cairo_pattern_t* iris = cairo_pattern_create_linear(0, cy + 2.5 - ry, 0, cy + 2.5 + ry);
  AddColourStop(iris, 0, Scale(look.eye, 0.3));
  AddColourStop(iris, 0.45, look.eye);
  AddColourStop(iris, 1, Mix(look.eye, pal::White, 0.55));
  FillAndOutline(cr, iris, Scale(look.eye, 0.25), 1.2);
  EllipsePath(cr, cx - side * 0.5, cy + 1.5, 3.8 * s.irisScale, 5.8 * s.irisScale);
  SetColour(cr, Scale(look.eye, 0.18));
  cairo_fill(cr);
  // Like the second, smaller highlight, this one is not mirrored, so both eyes catch the light
  // from the same direction.
  cairo_arc(cr, cx - 3.2, cy - 2.5, 3.3 * s.irisScale, 0, 2 * Pi);
  SetColour(cr, pal::White);
  cairo_fill(cr);
  cairo_arc(cr, cx + 3.5, cy + 7, 1.6 * s.irisScale, 0, 2 * Pi);
  cairo_fill(cr);
  // The lashes must come after this, since they reach beyond the eye's outline and would be cut
  // off by the clip.
  cairo_restore(cr);  // clip
  cairo_new_path(cr);
  // Upper lash line, heavy, with a flick at the outer corner.
  UpperLidPath(cr, cx, cy, side, s, w + 1);
  SetColour(cr, pal::Ink);
  cairo_set_line_width(cr, 3.2);
  cairo_stroke(cr);
  // The flick is filled with the ink still set from the lash stroke. For the right eye it runs
  // from x 33.5 out to 37.5.
  cairo_move_to(cr, cx + side * (w + 0.5), cy + 1);
  cairo_line_to(cr, cx + side * (w + 4.5), cy - 3);
  cairo_line_to(cr, cx + side * (w - 1), cy - 1);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Lower lid: a short soft line.
  cairo_move_to(cr, cx - side * w * 0.4, cy + s.bottom - 0.5);
  cairo_curve_to(cr, cx, cy + s.bottom + 0.5, cx + side * w * 0.5, cy + s.bottom, cx + side * w * 0.85,
                 cy + s.bottom - 2.5);
  SetColour(cr, Mix(pal::Ink, look.skin, 0.35));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void Brow(cairo_t* cr, const Look& look, Expression e, int side) {
  // Heights are in head units, not relative to the eye, and smaller is higher. Angry drops the
  // inner end to −5 and Sad lifts it to −18; Smile keeps these neutral values.
  double inner = -12, outer = -14, arch = -17;
  switch (e) {
    case Expression::Angry:
      inner = -5, outer = -15, arch = -12;
      break;
    case Expression::Surprised:
      inner = -19, outer = -18, arch = -24;
      break;
    case Expression::Sad:
      inner = -18, outer = -9, arch = -15;
      break;
    default:
      break;
  }
  cairo_move_to(cr, side * 10, inner);
  // Both control points share the arch height, which the curve approaches without touching: the
  // neutral brow peaks near −16, not −17.
  cairo_curve_to(cr, side * 17, arch, side * 26, arch, side * 32, outer);
  SetColour(cr, Scale(look.hairShade, 0.7));
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
}

void Mouth(cairo_t* cr, const Look& look, Expression e) {
  const Rgb inside = Hex(0x8E2A3C), tongue = Hex(0xF07A8A);
  // This width serves the branches that stroke directly. InkFill sets its own, so Angry has to
  // choose a width again for the teeth.
  cairo_set_line_width(cr, 1.6);
  switch (e) {
    case Expression::Neutral:
      cairo_move_to(cr, -5, 33);
      cairo_curve_to(cr, -2, 35, 2, 35, 5, 33);
      SetColour(cr, Scale(look.skin, 0.45));
      cairo_stroke(cr);
      break;
    case Expression::Smile:
      cairo_move_to(cr, -9, 31);
      cairo_curve_to(cr, -4, 33, 4, 33, 9, 31);
      cairo_curve_to(cr, 7, 41, -7, 41, -9, 31);
      cairo_close_path(cr);
      cairo_save(cr);
      cairo_clip_preserve(cr);
      SetColour(cr, inside);
      cairo_fill(cr);
      // The tongue circle spans y 35 to 47, but the mouth's lower edge is at 38.5 in the middle,
      // so the clip leaves just a low mound of it.
      cairo_arc(cr, 0, 41, 6, 0, 2 * Pi);
      SetColour(cr, tongue);
      cairo_fill(cr);
      cairo_restore(cr);
      cairo_new_path(cr);
      // The fills consumed the first outline, so it is built again. Stroking after the restore
      // keeps the outer half of the line, which the clip would have removed.
      cairo_move_to(cr, -9, 31);
      cairo_curve_to(cr, -4, 33, 4, 33, 9, 31);
      cairo_curve_to(cr, 7, 41, -7, 41, -9, 31);
      SetColour(cr, pal::Ink);
      cairo_stroke(cr);
      break;
    case Expression::Angry:
      cairo_move_to(cr, -7, 33);
      cairo_line_to(cr, 7, 33);
      cairo_curve_to(cr, 5, 38, -5, 38, -7, 33);
      cairo_close_path(cr);
      InkFill(cr, inside, 1.4);
      cairo_move_to(cr, -5, 33.6);
      cairo_line_to(cr, 5, 33.6);
      SetColour(cr, pal::White);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      break;
    case Expression::Surprised:
      EllipsePath(cr, 0, 35, 3.6, 4.6);
      InkFill(cr, inside, 1.4);
      break;
    case Expression::Sad:
      cairo_move_to(cr, -6, 35);
      cairo_curve_to(cr, -3, 32, -1, 32, 0, 34);
      cairo_curve_to(cr, 1, 32, 3, 32, 6, 35);
      SetColour(cr, Scale(look.skin, 0.45));
      cairo_stroke(cr);
      break;
  }
}

}  // namespace

// Paints back to front: neck, face, blush, eyes and brows, nose, mouth, tear. The face has to
// follow the neck, whose rectangle starts at y 28, well above the chin at about 48.
void DrawFace(cairo_t* cr, const Look& look, Expression e) {
  // Neck, shaded under the chin.
  cairo_rectangle(cr, -11, 28, 22, 40);
  InkFill(cr, Scale(look.skin, 0.92), 1.6);
  cairo_move_to(cr, -11, 40);
  cairo_curve_to(cr, -5, 50, 5, 50, 11, 40);
  cairo_line_to(cr, 11, 34);
  cairo_line_to(cr, -11, 34);
  cairo_close_path(cr);
  SetColour(cr, Scale(look.skin, 0.78));
  cairo_fill(cr);
  // Face: wide cheeks tapering to a small chin.
  cairo_move_to(cr, -44, -14);
  cairo_curve_to(cr, -45, 12, -36, 32, -14, 44);
  cairo_curve_to(cr, -6, 49, 6, 49, 14, 44);
  cairo_curve_to(cr, 36, 32, 45, 12, 44, -14);
  cairo_curve_to(cr, 40, -60, -40, -60, -44, -14);
  cairo_close_path(cr);
  // The gradient ends at the chin. The plain skin tone falls at −40 + 0.7 · 88 = 21.6, about blush
  // height, with a lighter forehead above and a rosier chin below.
  cairo_pattern_t* skin = cairo_pattern_create_linear(0, -40, 0, 48);
  AddColourStop(skin, 0, Mix(look.skin, pal::White, 0.2));
  AddColourStop(skin, 0.7, look.skin);
  AddColourStop(skin, 1, Mix(look.skin, pal::Rose, 0.12));
  InkFillGradient(cr, skin, 2.2);
  // Blush.
  for (int side = -1; side <= 1; side += 2) {
    EllipsePath(cr, side * 27, 23, 8, 3.6);
    SetColour(cr, pal::Rose, e == Expression::Smile ? 0.45 : 0.28);
    cairo_fill(cr);
  }
  for (int side = -1; side <= 1; side += 2) {
    Eye(cr, look, e, side);
    Brow(cr, look, e, side);
  }
  // Nose: a single soft stroke.
  cairo_move_to(cr, 1.5, 19);
  cairo_line_to(cr, 0, 22);
  SetColour(cr, Scale(look.skin, 0.6));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  Mouth(cr, look, e);
  if (e == Expression::Sad) {
    // A tear at the corner of the right eye.
    cairo_move_to(cr, 33, 14);
    // The tear starts at x 33, directly under the outer corner of the eye (21 + 12), and is drawn
    // last so that it lies over the blush.
    cairo_curve_to(cr, 36, 20, 37, 23, 33, 24);
    cairo_curve_to(cr, 29, 23, 30, 20, 33, 14);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xA8E4FF));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x4A8AC8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}
