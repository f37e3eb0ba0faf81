// Enemy/small 0–4: the small night creatures, 32–48 pixels on the white key, ink-outlined so
// they read on dark skies and bright ones alike.
//   0 star wisp (32 × 32)   1 moon moth (44 × 34)   2 thread spider (36 × 44)
//   3 spindle drone (34 × 40)   4 lantern jelly (40 × 46)
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Figures.h"
#include "Generators.h"

namespace {

// The pair is mirrored about cx, so the pupils stand 2 · gap apart. The glint offsets are not
// multiplied by side: both glints sit up and to the left, as if one light fell on the face.
void Eyes(cairo_t* cr, double cx, double cy, double gap, double r, Rgb c) {
  for (int side = -1; side <= 1; side += 2) {
    EllipsePath(cr, cx + side * gap, cy, r * 0.8, r);
    SetColour(cr, c);
    cairo_fill(cr);
    cairo_arc(cr, cx + side * gap - r * 0.25, cy - r * 0.35, r * 0.35, 0, 2 * Pi);
    SetColour(cr, pal::White);
    cairo_fill(cr);
  }
}

void StarWisp(Canvas& cv) {
  cairo_t* cr = cv.cr();
  // A little comet tail, then the star with a face.
  cairo_move_to(cr, 16, 20);
  cairo_curve_to(cr, 12, 26, 10, 29, 7, 31);
  cairo_curve_to(cr, 14, 30, 19, 27, 22, 21);
  cairo_close_path(cr);
  InkFill(cr, Hex(0x9FD8FF), 1.2);
  StarPath(cr, 16, 15, 5, 14, 6.5, 0.1);
  // The inner circle lies up and left of the outer one, which puts the bright spot off centre. The
  // outer circle shares the star's centre and its radius of 14, so the darkest stop falls at the
  // tips.
  cairo_pattern_t* p = cairo_pattern_create_radial(14, 12, 1, 16, 15, 14);
  AddColourStop(p, 0, Hex(0xFFFCE8));
  AddColourStop(p, 0.5, Hex(0xFFD860));
  AddColourStop(p, 1, Hex(0xE89020));
  InkFillGradient(cr, p, 1.6);
  Eyes(cr, 16, 15, 3.4, 2.2, pal::Ink);
  // Both cheeks go into one path. The line cairo_arc adds between them encloses no area, since
  // both circles start and end at y 18.5, so a single fill paints them.
  cairo_arc(cr, 11.5, 18.5, 1.6, 0, 2 * Pi);
  cairo_arc(cr, 20.5, 18.5, 1.6, 0, 2 * Pi);
  SetColour(cr, pal::Rose, 0.6);
  cairo_fill(cr);
}

void MoonMoth(Canvas& cv) {
  cairo_t* cr = cv.cr();
  const double cx = 22, cy = 17;
  // Order matters within a pass: fore wing, hind wing over it, then the eye spot on top. The body
  // follows the loop and hides the seam where the wings meet at cx.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx, cy - 2);
    // The wing ends 20 from cx, at x 2 and 42 on the 44-wide canvas, which leaves little margin
    // for the outline and the rim.
    cairo_curve_to(cr, cx + side * 8, cy - 16, cx + side * 22, cy - 14, cx + side * 20, cy - 2);
    cairo_curve_to(cr, cx + side * 19, cy + 4, cx + side * 10, cy + 2, cx, cy + 2);
    cairo_close_path(cr);
    // Running from cx outward by side keeps the pale end at the body on both wings: x 22 to 43 on
    // the right, 22 to 1 on the left.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, 0, cx + side * 21, 0);
    AddColourStop(p, 0, Hex(0xB8A8F0));
    AddColourStop(p, 1, Hex(0x5A3AA8));
    InkFillGradient(cr, p, 1.5);
    cairo_move_to(cr, cx, cy + 1);
    cairo_curve_to(cr, cx + side * 6, cy + 14, cx + side * 14, cy + 16, cx + side * 14, cy + 8);
    cairo_curve_to(cr, cx + side * 14, cy + 4, cx + side * 8, cy + 2, cx, cy + 1);
    cairo_close_path(cr);
    InkFill(cr, Hex(0x8A6AD8), 1.5);
    // Eye spot on each fore wing: a moon.
    cairo_arc(cr, cx + side * 12, cy - 6, 3.6, 0, 2 * Pi);
    InkFill(cr, pal::Moon, 1);
    cairo_arc(cr, cx + side * 12, cy - 6, 1.6, 0, 2 * Pi);
    SetColour(cr, pal::Rose);
    cairo_fill(cr);
  }
  EllipsePath(cr, cx, cy + 2, 3.2, 9);
  InkFill(cr, Hex(0xF0E8FF), 1.4);
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx + side * 1, cy - 6);
    cairo_curve_to(cr, cx + side * 3, cy - 12, cx + side * 6, cy - 14, cx + side * 8, cy - 14);
    SetColour(cr, pal::Ink);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
}

void ThreadSpider(Canvas& cv) {
  cairo_t* cr = cv.cr();
  const double cx = 18, cy = 27;
  // The thread it hangs from.
  cairo_move_to(cr, cx, 0);
  // The thread stops at y 19, below the head's top edge at 17.5, so the head painted later covers
  // its end.
  cairo_line_to(cr, cx, cy - 8);
  InkLine(cr, pal::Moon, 2.6, 1.1);
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i) {
      // The angles are −0.9, −0.35, 0.2 and 0.75 radians. For the first leg the sine is about
      // −0.78, which puts the knee near y 15 and the foot near y 21; for the last they are near 30
      // and 40. The foot stays below the knee in all four, which gives the bent look.
      const double a = -0.9 + i * 0.55;
      const double kx = cx + side * (9 + 3 * std::cos(a)), ky = cy + 10 * std::sin(a) - 4;
      const double fx = cx + side * 16.5, fy = cy + 13 * std::sin(a) + 4;
      // Roots start 4 from the centre line, inside the circle of the abdomen, which is painted
      // afterwards and hides them.
      cairo_move_to(cr, cx + side * 4, cy + i - 1.5);
      cairo_line_to(cr, kx, ky);
      cairo_line_to(cr, fx, fy);
      InkLine(cr, Hex(0xA888E0), 2.6, 1.3);
    }
  cairo_arc(cr, cx, cy + 4, 8, 0, 2 * Pi);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 3, cy + 1, 1, cx, cy + 4, 8);
  AddColourStop(p, 0, Hex(0xD0B8F8));
  AddColourStop(p, 1, Hex(0x5A3A90));
  InkFillGradient(cr, p, 1.5);
  cairo_arc(cr, cx, cy - 4, 5.5, 0, 2 * Pi);
  InkFill(cr, Hex(0x7A58B0), 1.5);
  for (int i = 0; i < 4; ++i) {
    // The eyes stand at −2.4, −0.8, 0.8 and 2.4 from cx, with the middle two 1.2 higher than the
    // outer two, so the row arches.
    cairo_arc(cr, cx - 2.4 + i * 1.6, cy - 4.5 + (i == 1 || i == 2 ? -0.8 : 0.4), 0.95, 0, 2 * Pi);
    SetColour(cr, Hex(0xFF4A5A));
    cairo_fill(cr);
  }
  // A gold hourglass mark on the back.
  StarPath(cr, cx, cy + 5, 2, 3.6, 1.2, 0);
  SetColour(cr, pal::Thread);
  cairo_fill(cr);
}

void SpindleDrone(Canvas& cv) {
  cairo_t* cr = cv.cr();
  const double cx = 17;
  // Little wings.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx + side * 6, 16);
    cairo_curve_to(cr, cx + side * 14, 6, cx + side * 17, 10, cx + side * 16, 18);
    cairo_curve_to(cr, cx + side * 13, 20, cx + side * 9, 20, cx + side * 6, 19);
    cairo_close_path(cr);
    InkFill(cr, Hex(0xD8F4FF), 1.3);
  }
  // Spindle: pointed ends of wood, a fat middle of wound thread.
  cairo_move_to(cr, cx, 1.5);
  cairo_line_to(cr, cx + 3, 9);
  cairo_line_to(cr, cx - 3, 9);
  cairo_close_path(cr);
  InkFill(cr, Hex(0xC89058), 1.3);
  cairo_move_to(cr, cx, 38.5);
  cairo_line_to(cr, cx + 3, 31);
  cairo_line_to(cr, cx - 3, 31);
  cairo_close_path(cr);
  InkFill(cr, Hex(0xC89058), 1.3);
  // The ellipse runs from y 8 to 32 and the wooden ends have their bases at 9 and 31, so it must
  // be painted after them to cover the joins.
  EllipsePath(cr, cx, 20, 9, 12);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - 9, 0, cx + 9, 0);
  AddColourStop(p, 0, Hex(0x1E8A96));
  AddColourStop(p, 0.4, Hex(0x8AF4F0));
  AddColourStop(p, 1, Hex(0x146070));
  InkFillGradient(cr, p, 1.5);
  cairo_save(cr);
  cairo_translate(cr, cx, 20);
  cairo_scale(cr, 9, 12);
  // A unit circle under the scale becomes an ellipse of about 8.4 by 11.2, slightly inside the
  // body, so the winding stops short of its edge. Cairo keeps path points already transformed, so
  // the scale can be restored before clipping.
  cairo_arc(cr, 0, 0, 0.93, 0, 2 * Pi);
  cairo_restore(cr);
  cairo_clip(cr);
  // Eleven slanted lines, centred from y 8 to 32, overshoot the body on both sides and rely on the
  // clip to trim them. One stroke for the whole set keeps the translucent ink even.
  for (int i = -5; i <= 5; ++i) {
    cairo_move_to(cr, cx - 10, 20 + i * 2.4 - 2);
    cairo_line_to(cr, cx + 10, 20 + i * 2.4 + 2);
  }
  SetColour(cr, Hex(0x0E5060), 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // This lifts all clipping on the context, not just the ellipse above, so later drawing on the
  // canvas is unrestricted.
  cairo_reset_clip(cr);
  // One glowing eye.
  cairo_arc(cr, cx, 19, 3.6, 0, 2 * Pi);
  InkFill(cr, pal::White, 1.2);
  cairo_arc(cr, cx, 19, 2, 0, 2 * Pi);
  SetColour(cr, Hex(0xFF5A4A));
  cairo_fill(cr);
}

void LanternJelly(Canvas& cv) {
  cairo_t* cr = cv.cr();
  const double cx = 20;
  // Trailing threads.
  for (int i = 0; i < 5; ++i) {
    // Threads hang at x 10 to 30 and fan outward at the bottom: the shift of (i − 2) · 1.5 puts
    // their ends at 7, 13.5, 20, 26.5 and 33. Their tops at y 24 are covered by the bell's
    // scallops.
    const double x = cx - 10 + i * 5;
    cairo_move_to(cr, x, 24);
    cairo_curve_to(cr, x - 3, 31, x + 3, 37, x + (i - 2) * 1.5, 44);
    InkLine(cr, i % 2 ? pal::Thread : pal::Teal, 3, 1.4);
  }
  // Bell.
  cairo_move_to(cr, cx - 17, 24);
  cairo_curve_to(cr, cx - 19, 4, cx + 19, 4, cx + 17, 24);
  for (int i = 0; i < 4; ++i) {
    // Scallops run right to left, continuing from the dome's end at x 37. Four of 8.5 make 34, the
    // bell's full width, so the last one ends at the starting point, x 3.
    const double x0 = cx + 17 - i * 8.5, x1 = x0 - 8.5;
    cairo_curve_to(cr, x0 - 2, 28, x1 + 2, 28, x1, 24);
  }
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 4, 10, 1, cx, 16, 20);
  AddColourStop(p, 0, Hex(0xF0FFFF));
  AddColourStop(p, 0.5, Hex(0x7AE8E0));
  AddColourStop(p, 1, Hex(0x2A8AA0));
  InkFillGradient(cr, p, 1.6);
  // The lantern flame inside.
  cairo_move_to(cr, cx, 9);
  cairo_curve_to(cr, cx + 5, 14, cx + 4, 20, cx, 21);
  cairo_curve_to(cr, cx - 4, 20, cx - 5, 14, cx, 9);
  cairo_close_path(cr);
  cairo_pattern_t* f = cairo_pattern_create_linear(0, 9, 0, 21);
  AddColourStop(f, 0, Hex(0xFFF6C0));
  AddColourStop(f, 1, Hex(0xFF9A30));
  cairo_set_source(cr, f);
  cairo_fill(cr);
  // The context holds its own reference to the source, so this releases just the one made here.
  cairo_pattern_destroy(f);
  Eyes(cr, cx, 17, 7, 1.8, pal::Ink);
}

}  // namespace

void AddEnemies(PictureSet& out) {
  // A row's position becomes the picture's name, so reordering or inserting rows renames the
  // creatures after it. The draw functions use fixed coordinates, so changing a size here does not
  // rescale the drawing.
  const struct {
    int w, h;
    void (*draw)(Canvas&);
  } kinds[] = {{32, 32, StarWisp},
               {44, 34, MoonMoth},
               {36, 44, ThreadSpider},
               {34, 40, SpindleDrone},
               {40, 46, LanternJelly}};
  // The bound must match the number of rows in kinds.
  for (int i = 0; i < 5; ++i) {
    Canvas cv(kinds[i].w, kinds[i].h);
    kinds[i].draw(cv);
    // The rim goes on once the figure is complete and before the canvas is turned into a picture.
    AddRim(cv, Hex(0xB8C8F0), 1.6);
    out.push_back(ToPicture(cv, "Graphic/Enemy/small", std::to_string(i), keys::Cut(keys::White, 110)));
  }
}
