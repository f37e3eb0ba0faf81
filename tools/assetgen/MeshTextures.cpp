// Graphic/SX/22tex.bmp and 97tex.bmp: the panel textures of the tunnel meshes, 256 × 256, white
// key (no white texel is used, so the tunnels are solid whatever the renderer does with the key).
// Each face of a mesh shows the whole picture, so the picture is one framed panel whose edges
// meet the next panel's.
//  22tex  stardust: deep indigo cloth woven with faint blue threads, a golden frame and a star
//         knot at the centre (the stage 1 corridor and the rolling tube of stage 4 and extra).
//  97tex  glass and brass: dark teal glass facets in a riveted brass frame (stages 2 and 3).
#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Generators.h"
#include "Sky.h"

namespace {

constexpr int T = 256;

void Frame(cairo_t* cr, Rgb c, Rgb shade) {
  cairo_rectangle(cr, 3, 3, T - 6, T - 6);
  SetColour(cr, shade);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_rectangle(cr, 4.5, 4.5, T - 9, T - 9);
  SetColour(cr, c);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void Stardust(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv, [](double x, double y) {
    const double n = TileFbm(x / T, y / T, 3, 4, 2201);
    const double weave = 0.5 + 0.5 * std::sin(2 * Pi * x / 16) * std::sin(2 * Pi * y / 16);
    return Mix(Hex(0x0C1034), Hex(0x283A88), 0.35 * n + 0.12 * weave);
  });
  cairo_t* cr = cv.cr();
  // Diagonal threads of a lattice, a knot of light at the centre.
  for (int i = -4; i <= 4; ++i) {
    cairo_move_to(cr, i * 64, 0);
    cairo_line_to(cr, i * 64 + T, T);
    cairo_move_to(cr, i * 64 + T, 0);
    cairo_line_to(cr, i * 64, T);
  }
  SetColour(cr, Hex(0x6A88E0), 0.45);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  Stars(cv, 2202, 40, 0.5, 1.6, true, 0.1);
  RadialGlow(cr, 128, 128, 40, Hex(0xFFD890), 0.5);
  StarPath(cr, 128, 128, 4, 22, 5, 0);
  SetColour(cr, Hex(0xFFE8B0));
  cairo_fill(cr);
  Frame(cr, Hex(0xE8B860), Hex(0x080A20));
  out.push_back(ToPicture(cv, "Graphic/SX", "22tex", keys::Solid(keys::White)));
}

void GlassAndBrass(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv, [](double x, double y) {
    // Four diamond facets per panel, each lit from the upper left.
    const double fx = std::fmod(x, 128.0) - 64, fy = std::fmod(y, 128.0) - 64;
    const double d = std::fabs(fx) + std::fabs(fy);
    const double lit = (fx < 0 ? 0.18 : 0) + (fy < 0 ? 0.22 : 0) + (d > 64 ? -0.12 : 0);
    const double n = TileFbm(x / T, y / T, 4, 3, 9701);
    Rgb c = Mix(Hex(0x06202C), Hex(0x1E7088), 0.3 + lit + 0.25 * n);
    const double edge = std::max(0.0, 1 - std::fabs(d - 64) / 1.6);
    return Mix(c, Hex(0xA8F0F0), edge * 0.7);
  });
  cairo_t* cr = cv.cr();
  Frame(cr, Hex(0xE0A848), Hex(0x3A200C));
  for (const auto& [x, y] : {std::pair{12.0, 12.0},
                             {244.0, 12.0},
                             {12.0, 244.0},
                             {244.0, 244.0},
                             {128.0, 12.0},
                             {128.0, 244.0},
                             {12.0, 128.0},
                             {244.0, 128.0}}) {
    cairo_arc(cr, x, y, 4, 0, 2 * Pi);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - 1.5, y - 1.5, 0, x, y, 4);
    AddColourStop(p, 0, Hex(0xFFE0A0));
    AddColourStop(p, 1, Hex(0x6A3A10));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  out.push_back(ToPicture(cv, "Graphic/SX", "97tex", keys::Solid(keys::White)));
}

}  // namespace

void AddMeshTextures(PictureSet& out) {
  Stardust(out);
  GlassAndBrass(out);
}
