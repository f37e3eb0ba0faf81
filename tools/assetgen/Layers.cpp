// Back 2–19: seamless tiles for the scrolling stage layers, painted at 256 × 256 and stored
// as 512 × 512 (see Emit). Every pattern repeats exactly once per painted tile (noise lattices,
// waves and lines with whole periods; shapes drawn wrapped around the edges). Magenta key; only 19 has
// transparent parts.
//   2 sparse stars   3 dense stars   4 night clouds   5 moonlit clouds   6 violet nebula
//   7 night water    8 mist          9 thread lattice 10 glass tiles     11 iron plates
//  12 falling petals 13 aurora      14 star streaks  15 void weave      16 dawn clouds
//  17 crimson clouds 18 honeycomb web  19 stardust overlay (transparent between the stars)
#include <algorithm>
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Generators.h"
#include "Sky.h"

namespace {

constexpr int T = 256;

// A layer draws at most three tiles across and down around its wandering centre, so a picture
// narrower than the play field leaves uncovered strips in some scroll positions; four copies of
// the 256 tile make a 512 picture that covers the field (sideways too) wherever the centre is.
constexpr int Stored = 2 * T;

void Emit(PictureSet& out, const Canvas& cv, int number, const KeySpec& key = keys::Solid(keys::Magenta)) {
  Canvas stored(Stored, Stored);
  stored.PaintRepeated(cv);
  out.push_back(ToPicture(stored, "Graphic/Back", std::to_string(number), key));
}

// Cloud tile: two colours mixed by tileable fractal noise.
void Clouds(Canvas& cv, uint32_t seed, Rgb low, Rgb high, int period, double contrast, double gamma) {
  FillPixels(cv, [&](double x, double y) {
    double n = TileFbm(x / T, y / T, period, 5, seed);
    n = std::clamp((n - 0.5) * contrast + 0.5, 0.0, 1.0);
    return Mix(low, high, std::pow(n, gamma));
  });
}

void StarTile(PictureSet& out, int number, uint32_t seed, int count, double maxR, Rgb base) {
  Canvas cv(T, T);
  FillPixels(cv, [&](double, double) { return base; });
  Nebula(cv, seed, pal::Dusk, 0.5, 2);
  Stars(cv, seed + 1, count, 0.45, maxR, true, 0.06);
  Emit(out, cv, number);
}

void Water(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv, [](double x, double y) {
    const double u = 2 * Pi * x / T, v = 2 * Pi * y / T;
    // Caustics: crossing waves with whole periods per tile, sharpened.
    double w = std::sin(3 * u + 2 * std::sin(2 * v)) + std::sin(4 * v + 1.5 * std::sin(3 * u + 1)) +
               std::sin(2 * u - 5 * v + std::sin(u + v));
    w = std::pow(std::max(0.0, w / 3 + 0.2), 3);
    const double n = TileFbm(x / T, y / T, 4, 3, 71);
    return Mix(Mix(Hex(0x06182A), Hex(0x0E3A58), n), Hex(0x7AE0F0), std::min(1.0, w * 0.9));
  });
  Emit(out, cv, 7);
}

void ThreadLattice(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv, [](double x, double y) {
    const double n = TileFbm(x / T, y / T, 3, 3, 91);
    return Mix(pal::Void, pal::Night, n);
  });
  Wrapped(cv, [](cairo_t* cr) {
    for (int i = -8; i < 16; ++i) {
      cairo_move_to(cr, i * 32, 0);
      cairo_line_to(cr, i * 32 + T, T);
      cairo_move_to(cr, i * 32 + T, 0);
      cairo_line_to(cr, i * 32, T);
    }
    SetColour(cr, pal::MoonBlue, 0.16);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    SetColour(cr, pal::Moon, 0.5);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  });
  // Dew at the crossings.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      if ((i * 3 + j * 5) % 4 == 0) RadialGlow(cv.cr(), i * 32 + 16, j * 32, 4, pal::White, 0.7);
  Emit(out, cv, 9);
}

void GlassTiles(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv, [](double x, double y) {
    // Diamonds 64 px across; each facet lit by its own side.
    const double fx = std::fmod(x, 64.0) - 32, fy = std::fmod(y, 64.0) - 32;
    const double d = std::fabs(fx) + std::fabs(fy);
    const double lit = (fx < 0 ? 0.2 : 0) + (fy < 0 ? 0.25 : 0);
    const double cell = HashUnit(int(x / 64 + (d > 32 ? 7 : 0)), int(y / 64), 11);
    Rgb c = Mix(Hex(0x0E2A5A), Hex(0x2A7AB8), 0.3 + lit + cell * 0.3);
    const double edge = std::max(0.0, 1 - std::fabs(d - 32) / 1.5);
    return Mix(c, Hex(0xC8F4FF), edge * 0.8);
  });
  Stars(cv, 101, 12, 0.6, 1.4, true, 0.5);
  Emit(out, cv, 10);
}

void IronPlates(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv, [](double x, double y) {
    const int px = int(x) / 64, py = int(y) / 64;
    const double fx = std::fmod(x, 64.0), fy = std::fmod(y, 64.0);
    const double rust = TileFbm(x / T, y / T, 8, 4, 211);
    Rgb c = Mix(Hex(0x2A1C18), Hex(0x6A3A22), rust * (0.7 + 0.3 * HashUnit(px, py, 5)));
    if (fx < 2 || fy < 2)
      c = Hex(0x140C0A);
    else if (fx < 4 || fy < 4)
      c = Mix(c, Hex(0xC87A40), 0.35);
    return c;
  });
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (const auto& [rx, ry] : {std::pair{8, 8}, {56, 8}, {8, 56}, {56, 56}}) {
        const double x = i * 64 + rx, y = j * 64 + ry;
        cairo_arc(cv.cr(), x, y, 2.6, 0, 2 * Pi);
        cairo_pattern_t* p = cairo_pattern_create_radial(x - 1, y - 1, 0, x, y, 2.6);
        AddColourStop(p, 0, Hex(0xF0B070));
        AddColourStop(p, 1, Hex(0x4A2414));
        cairo_set_source(cv.cr(), p);
        cairo_fill(cv.cr());
        cairo_pattern_destroy(p);
      }
  Emit(out, cv, 11);
}

void Petals(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv, [](double x, double y) {
    return Mix(Hex(0x1A0E1E), Hex(0x3A1A2E), TileFbm(x / T, y / T, 3, 4, 311));
  });
  Rng rng(312);
  for (int i = 0; i < 26; ++i) {
    const double x = rng.Range(0, T), y = rng.Range(0, T), a = rng.Range(0, 2 * Pi), s = rng.Range(4, 9);
    const Rgb c = rng.Uniform() < 0.5 ? Hex(0xE87A5A) : Hex(0xF0B86A);
    Wrapped(cv, [&](cairo_t* cr) {
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, a);
      cairo_move_to(cr, -s, 0);
      cairo_curve_to(cr, -s * 0.3, -s * 0.7, s * 0.5, -s * 0.5, s, 0);
      cairo_curve_to(cr, s * 0.5, s * 0.5, -s * 0.3, s * 0.7, -s, 0);
      cairo_restore(cr);
      SetColour(cr, c, 0.85);
      cairo_fill(cr);
    });
  }
  Emit(out, cv, 12);
}

void Aurora(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv, [](double x, double y) {
    const double u = 2 * Pi * x / T, v = 2 * Pi * y / T;
    const double curtain = 0.5 + 0.5 * std::sin(2 * u + 1.3 * std::sin(v) + 0.8 * std::sin(3 * u + v));
    const double band = std::pow(0.5 + 0.5 * std::sin(v + 0.6 * std::sin(u)), 2);
    const double k = std::pow(curtain, 3) * band;
    Rgb c = Mix(pal::Void, Hex(0x0E2A3A), band * 0.6);
    c = Mix(c, Hex(0x5AF0B0), k * 0.75);
    return Mix(c, Hex(0xB070F0), std::pow(curtain, 6) * (1 - band) * 0.5);
  });
  Stars(cv, 401, 40, 0.4, 1.1, true);
  Emit(out, cv, 13);
}

void StarStreaks(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv, [](double, double) { return pal::Void; });
  Nebula(cv, 501, pal::Indigo, 0.8, 2);
  Rng rng(502);
  for (int i = 0; i < 22; ++i) {
    const double x = rng.Range(0, T), y = rng.Range(0, T), len = rng.Range(20, 60);
    const Rgb c = rng.Uniform() < 0.3 ? pal::Thread : pal::Moon;
    Wrapped(cv, [&](cairo_t* cr) {
      cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x - len * 0.5, y - len);
      AddColourStop(p, 0, c, 0.95);
      AddColourStop(p, 1, c, 0);
      cairo_set_source(cr, p);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x - len * 0.5, y - len);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
      cairo_pattern_destroy(p);
      RadialGlow(cr, x, y, 3, pal::White, 0.9);
    });
  }
  Emit(out, cv, 14);
}

void VoidWeave(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv, [](double x, double y) {
    // Basket weave: 32-px blocks alternate between warp (vertical) and weft (horizontal) threads.
    const int bx = int(x) / 32, by = int(y) / 32;
    const bool warp = (bx + by) % 2 == 0;
    const double f = warp ? std::fmod(x, 8.0) : std::fmod(y, 8.0);
    const double along = warp ? std::fmod(y, 32.0) : std::fmod(x, 32.0);
    const double thread = std::sin(Pi * f / 8);
    const double shade = 0.55 + 0.45 * std::sin(Pi * along / 32);
    const double n = TileFbm(x / T, y / T, 4, 3, 601);
    return Mix(Hex(0x0C0618), Mix(Hex(0x3A1A6A), Hex(0x8A5AD0), n), thread * shade);
  });
  Emit(out, cv, 15);
}

void Honeycomb(PictureSet& out) {
  Canvas cv(T, T);
  FillPixels(cv,
             [](double x, double y) { return Mix(pal::Void, pal::Night, TileFbm(x / T, y / T, 2, 3, 701)); });
  // Hex cells on the lattice (32, 0), (16, 32): rows 32 px apart, so 8 rows per tile.
  Wrapped(cv, [](cairo_t* cr) {
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const double cx = col * 32 + (row % 2) * 16, cy = row * 32;
        for (int k = 0; k < 6; ++k) {
          const double a = Pi / 6 + k * Pi / 3, b = a + Pi / 3;
          const double r = 18.5;
          if (k == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * 0.866 * std::sin(a));
          cairo_line_to(cr, cx + r * std::cos(b), cy + r * 0.866 * std::sin(b));
        }
        cairo_close_path(cr);
      }
    SetColour(cr, Hex(0xE05A7A), 0.18);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0xFFC0D0), 0.45);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  });
  Emit(out, cv, 18);
}

void StardustOverlay(PictureSet& out) {
  Canvas cv(T, T);
  Stars(cv, 901, 36, 0.8, 2.2, true, 0.25);
  Emit(out, cv, 19, keys::CutOnto(keys::Magenta, 0x0E1230, 70));
}

}  // namespace

void AddLayers(PictureSet& out) {
  StarTile(out, 2, 201, 45, 1.8, pal::Void);
  StarTile(out, 3, 301, 160, 1.2, Hex(0x0A0C24));
  const struct {
    int number;
    uint32_t seed;
    Rgb low, high;
    int period;
    double contrast, gamma;
  } clouds[] = {
      {4, 401, Hex(0x060818), Hex(0x2A3470), 3, 1.8, 1.4},
      {5, 501, Hex(0x1A2450), Hex(0xB8C8F0), 3, 2.0, 1.8},
      {6, 601, Hex(0x0A0618), Hex(0x8A3AA0), 2, 2.2, 1.6},
      {8, 801, Hex(0x3A4868), Hex(0x8A9AC0), 2, 1.2, 1.0},
      {16, 1601, Hex(0x5A2A5A), Hex(0xFFB88A), 3, 1.8, 1.2},
      {17, 1701, Hex(0x180408), Hex(0xC02A3A), 3, 2.0, 1.5},
  };
  for (const auto& c : clouds) {
    Canvas cv(T, T);
    Clouds(cv, c.seed, c.low, c.high, c.period, c.contrast, c.gamma);
    if (c.number == 6) Stars(cv, 602, 50, 0.4, 1.2, true);
    Emit(out, cv, c.number);
  }
  Water(out);
  ThreadLattice(out);
  GlassTiles(out);
  IronPlates(out);
  Petals(out);
  Aurora(out);
  StarStreaks(out);
  VoidWeave(out);
  Honeycomb(out);
  StardustOverlay(out);
  AddSpellBacks(out);
}
