// Back 0, 1, 20, 30: the title backgrounds (0 by night, 1 at dawn once the game has been
// cleared), the sub-menu and music-room background (20) and the opening's background (30).
// All 640 × 480, opaque.
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Generators.h"
#include "Scenery.h"
#include "Sky.h"

namespace {

// The title: a moonlit sky, a great orb web strung between two grass stalks, fireflies.
// The logo sits top left (50, 50) and the menu on the right (500, 200–320), so the web's hub
// lies between them and the moon above the menu.
void TitleScene(Canvas& cv, bool dawn) {
  cairo_t* cr = cv.cr();
  if (dawn) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 480);
    AddColourStop(p, 0, Hex(0x22184E));
    AddColourStop(p, 0.45, Hex(0x7A4A8A));
    AddColourStop(p, 0.75, Hex(0xE08A8A));
    AddColourStop(p, 1, Hex(0xFFD08A));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    Nebula(cv, 1001, Hex(0xFFB0A0), 0.25, 3);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 640, 200);
    cairo_clip(cr);
    Stars(cv, 1002, 50, 0.4, 1.2, false);
    cairo_restore(cr);
    Moon(cr, 560, 92, 36, 0.4);
    RadialGlow(cr, 320, 500, 360, Hex(0xFFE0A0), 0.7);
  } else {
    SkyGradient(cr, 640, 480, pal::Void, Hex(0x2A2C70));
    Nebula(cv, 1003, pal::Violet, 0.5, 3);
    Nebula(cv, 1004, Hex(0x2A5AB0), 0.35, 2);
    Stars(cv, 1005, 260, 0.4, 1.8, false, 0.05);
    Moon(cr, 556, 96, 44, 1.0);
  }
  const Rgb thread = dawn ? Hex(0xFFF0C8) : pal::Moon;
  OrbWeb(cr, 360, 262, 250, 18, 14, 0.15, thread, dawn ? 0.55 : 0.38, 1006);
  // Anchor threads to the stalk tips.
  cairo_move_to(cr, 72, 236);
  cairo_line_to(cr, 190, 160);
  cairo_move_to(cr, 604, 150);
  cairo_line_to(cr, 620, 230);
  cairo_move_to(cr, 72, 236);
  cairo_line_to(cr, 180, 380);
  SetColour(cr, thread, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const Rgb ground = dawn ? Hex(0x2A1A3A) : Hex(0x05060F);
  Hills(cr, 640, 480, 420, 26, 1007, Mix(ground, dawn ? Hex(0x8A5A7A) : pal::Indigo, 0.35));
  Hills(cr, 640, 480, 448, 18, 1008, ground);
  Stalk(cr, 72, 480, 236, -0.1, ground);
  Stalk(cr, 604, 480, 150, 0.12, ground);
  Grass(cr, 640, 470, 1009, ground);
  Fireflies(cr, 640, 480, 1010, dawn ? Hex(0xFFF0C0) : Hex(0xFFE080), 24);
}

void LoomRoom(Canvas& cv) {
  cairo_t* cr = cv.cr();
  SkyGradient(cr, 640, 480, Hex(0x0C0E2C), Hex(0x1C1446));
  Nebula(cv, 2001, pal::Dusk, 0.6, 3);
  Stars(cv, 2002, 120, 0.4, 1.3, false);
  // Warp threads of a great loom, some of them lit.
  Rng rng(2003);
  for (int x = 8; x < 640; x += 16) {
    const double lit = rng.Uniform();
    cairo_move_to(cr, x + 0.5, 0);
    cairo_line_to(cr, x + 0.5, 480);
    SetColour(cr, lit > 0.85 ? pal::Thread : pal::MoonBlue, lit > 0.85 ? 0.35 : 0.1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // A band of woven cloth across the middle, fading at both ends.
  cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 640, 0);
  AddColourStop(band, 0, pal::Violet, 0);
  AddColourStop(band, 0.5, pal::Violet, 0.25);
  AddColourStop(band, 1, pal::Violet, 0);
  cairo_set_source(cr, band);
  cairo_rectangle(cr, 0, 296, 640, 30);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
  Weave(cr, 640, 480, 12, pal::MoonBlue, 0.04);
  OrbWeb(cr, 0, 480, 230, 12, 10, -1.6, pal::Moon, 0.25, 2004);
  Moon(cr, 590, 56, 26, 0.7);
}

void OpeningBack(Canvas& cv) {
  cairo_t* cr = cv.cr();
  // Flat in the middle, where the logo card turns (it shares this colour at its edges).
  SetColour(cr, OpeningBackdrop);
  cairo_paint(cr);
  cairo_pattern_t* v = cairo_pattern_create_radial(300, 300, 200, 300, 300, 460);
  AddColourStop(v, 0, pal::Void, 0);
  AddColourStop(v, 1, pal::Void, 1);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 640, 480);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 300, 300, 230, 2 * Pi, 0);
  cairo_clip(cr);
  Stars(cv, 3001, 90, 0.4, 1.3, false);
  cairo_restore(cr);
}

constexpr struct {
  int number;
  void (*paint)(Canvas&);
} ScreenPictures[] = {
    {0, [](Canvas& cv) { TitleScene(cv, false); }},
    {1, [](Canvas& cv) { TitleScene(cv, true); }},
    {20, LoomRoom},
    {30, OpeningBack},
};

}  // namespace

void AddScreens(PictureSet& out) {
  for (const auto& screen : ScreenPictures) {
    Canvas cv(640, 480);
    screen.paint(cv);
    out.push_back(ToPicture(cv, "Graphic/Back", std::to_string(screen.number), keys::Solid(keys::Magenta)));
  }
  AddScenes(out);
}
