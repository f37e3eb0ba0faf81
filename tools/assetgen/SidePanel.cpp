// Else 25: the side panel — the whole screen with a hole over the play field (30, 15)–(430, 465).
// The right column holds the score board (rows at y 40–200, labels at x 430, figures ending at
// x 600), the moon caught in a web, and the game's name; the frame-rate figure sits at the
// bottom right (y 450), so that corner is kept plain.
#include "Canvas.h"
#include "Generators.h"
#include "Sky.h"
#include "Text.h"
#include "UiKit.h"

void AddSidePanel(PictureSet& out) {
  Canvas cv(640, 480);
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, Hex(0x141A46), pal::Void);
  Nebula(cv, 2501, pal::Violet, 0.55, 4);
  Nebula(cv, 2502, Hex(0x2A4AA0), 0.35, 3);
  Weave(cr, 640, 480, 8, pal::MoonBlue, 0.05);
  Stars(cv, 2503, 110, 0.5, 1.6, false);
  // The moon behind a web, low in the right column.
  Moon(cr, 584, 292, 30, 1.0);
  cairo_save(cr);
  cairo_rectangle(cr, 432, 222, 208, 258);
  cairo_clip(cr);
  OrbWeb(cr, 560, 300, 120, 14, 9, 0.2, pal::Moon, 0.35, 2504);
  cairo_restore(cr);
  // Score board plate behind the HUD rows.
  RoundedRect(cr, 436, 30, 198, 186, 8);
  SetColour(cr, pal::Void, 0.72);
  cairo_fill_preserve(cr);
  SetColour(cr, pal::Thread, 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (const double y : {82.0, 112.0, 162.0, 192.0}) {
    cairo_move_to(cr, 446, y);
    cairo_line_to(cr, 624, y);
    SetColour(cr, pal::MoonBlue, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // The game's name.
  TextStyle name = TitleStyle(34, pal::White, pal::MoonBlue, Hex(0x4A6AE0));
  name.letterSpacing = 1;
  DrawTextCentred(cv, "Orbweave", 536, 386, name);
  TextStyle sub = LabelStyle(14);
  sub.top = pal::Moon;
  sub.bottom = pal::Thread;
  DrawTextCentred(cv, "夜空を織る糸", 536, 416, sub);
  // Frame around the play field: ink, gold thread, and stars at the corners.
  cairo_rectangle(cr, 26, 11, 408, 458);
  SetColour(cr, pal::Ink);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_rectangle(cr, 27.5, 12.5, 405, 455);
  SetColour(cr, pal::Thread);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (const auto& [x, y] : {std::pair{27.5, 12.5}, {432.5, 12.5}, {27.5, 467.5}, {432.5, 467.5}}) {
    StarPath(cr, x, y, 4, 7, 2.2, 0);
    SetColour(cr, pal::Thread);
    cairo_fill_preserve(cr);
    SetColour(cr, pal::Ink);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // The hole.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 30, 15, 400, 450);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  out.push_back(ToPicture(cv, "Graphic/Else", "25", keys::Cut(keys::Magenta, 128)));
}
