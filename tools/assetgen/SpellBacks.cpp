// Back 40–59: seamless spell-card backgrounds (256 tiles stored as 512 × 512, as the stage
// layers), four per boss in the boss's colours:
//   40–43 Rumi (gold)      web rings, fireflies, star kaleidoscope, plaid
//   44–47 Shizuku (cyan)   ripples, glass rain, web rings, snow kaleidoscope
//   48–51 Kurogane (rust)  gears, honeycomb, plaid, ripples
//   52–55 Tsuzure (crimson) web rings, honeycomb, thread rain, blood moons
//   56–59 Orihime (violet) cosmos, loom plaid, star kaleidoscope, web rings
#include <algorithm>
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Generators.h"
#include "Sky.h"

namespace {

// Paints twenty 256 × 256 tiles, each a dark ground with a pattern over it, and appends them to a
// PictureSet. AddSpellBacks pairs a picture number with a painter, a palette and a seed; its emit
// runs the painter, veils the result with ink and stores it four times over. Painters work pixel
// by pixel through FillPixels or draw shapes through Wrapped, and FillPixels has to come first
// because it overwrites the whole tile. The rule they share is the seam: a pattern's period must
// divide 256, or its distances must wrap round the tile, so that opposite edges meet.
constexpr int T = 256;
constexpr double SpellBackDim = 0.32;

// Runs from ground to highlight: deep and mid make the ground, bright draws lines, accent marks
// the hottest spots. Painters take their colours from here, so one pattern can serve several
// bosses.
struct Tones {
  Rgb deep, mid, bright, accent;
};

const Tones Gold{Hex(0x1A0C04), Hex(0x7A4410), Hex(0xFFC850), Hex(0xFFF4C8)};
const Tones Cyan{Hex(0x02101E), Hex(0x14507E), Hex(0x6AE0F0), Hex(0xE0FFFF)};
const Tones Rust{Hex(0x140806), Hex(0x62260E), Hex(0xF08440), Hex(0xFFD8A8)};
const Tones Crimson{Hex(0x100208), Hex(0x560A24), Hex(0xE8304C), Hex(0xFFC8D8)};
const Tones Cosmos{Hex(0x0A0418), Hex(0x38187A), Hex(0xB080FF), Hex(0xFFE8A0)};

Rgb Base(const Tones& t, double x, double y, uint32_t seed) {
  return Mix(t.deep, t.mid, 0.55 * TileFbm(x / T, y / T, 3, 4, seed));
}

// Gaussian profile of a soft line: 1 on the line, about 0.37 at one width away, about 0.02 at two.
// The distance is squared, so callers may pass a signed one; width must not be zero.
double Line(double distance, double width) {
  return std::exp(-(distance * distance) / (width * width));
}

void WebRings(Canvas& cv, const Tones& t, uint32_t seed) {
  FillPixels(cv, [&](double x, double y) {
    // The centre is the middle of the tile, so pixels facing each other across a seam have equal
    // distances and mirrored angles, and both rings and spokes meet there.
    const double dx = WrapDelta(128, x, T), dy = WrapDelta(128, y, T);
    const double d = std::hypot(dx, dy), a = std::atan2(dy, dx);
    // The sine is zero at every multiple of 18, and the factor 18 / Pi turns its value near a zero
    // into pixels. At d = 19 it gives 0.995, close to the true distance of 1 from the ring at 18,
    // and Line returns about 0.44.
    const double ring = Line(std::fabs(std::sin(Pi * d / 18)) * 18 / Pi, 1.1);
    // Distance to the nearest of twelve spokes is about d·|sin 6a| / 6.
    const double spoke = Line(d * std::fabs(std::sin(6 * a)) / 6, 1.0) * std::min(1.0, d / 10);
    // Falls from 1 at the centre to about 0.16 at d = 128, so the web is brightest in the middle
    // of the tile and fades towards the seams.
    const double glow = std::exp(-d / 70);
    Rgb c = Mix(Base(t, x, y, seed), t.mid, glow * 0.6);
    c = Mix(c, t.bright, std::max(ring, spoke) * (0.45 + 0.55 * glow));
    return Mix(c, t.accent, std::max(ring, spoke) * glow * 0.6);
  });
}

void Plaid(Canvas& cv, const Tones& t, uint32_t seed) {
  FillPixels(cv, [&](double x, double y) {
    // Weight of a thread across one 64-pixel repeat: a wide stripe of 12 pixels, one of 4 and one
    // of 2. Four repeats fill the tile exactly, so the stripes continue over the seam.
    auto band = [](double v) {
      const double m = std::fmod(v, 64.0);
      return (m < 12 ? 1.0 : 0.0) + (m > 28 && m < 32 ? 0.6 : 0.0) + (m > 44 && m < 46 ? 0.4 : 0.0);
    };
    // Diagonal ribs, two pixels light and two darker. Their period of 4 divides 256, so they also
    // run on across the edges.
    const double twill = std::fmod(x + y, 4.0) < 2 ? 1.0 : 0.75;
    const double warp = band(x), weft = band(y);
    Rgb c = Base(t, x, y, seed);
    c = Mix(c, t.mid, std::min(1.0, (warp + weft) * 0.5) * twill);
    // The product is non-zero just where two stripes cross, so bright appears at the crossings: 1
    // × 1 × 0.7 = 0.7 where two wide stripes meet, 0.6 × 0.4 × 0.7 = 0.17 where a medium one meets
    // a thin one, before the twill.
    return Mix(c, t.bright, warp * weft * 0.7 * twill);
  });
}

void Kaleido(Canvas& cv, const Tones& t, uint32_t seed, int points) {
  FillPixels(cv, [&](double x, double y) {
    // Centre of the 64-pixel cell that holds this pixel: x = 100.5 falls in cell 1, whose centre
    // is 96.
    const double cx = std::floor(x / 64) * 64 + 32, cy = std::floor(y / 64) * 64 + 32;
    // Checkerboard choice of cells. Four cells across is an even count, so the alternation also
    // holds between the last cell and the first one of the next tile.
    const bool turn = (int(x / 64) + int(y / 64)) % 2 == 1;
    const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
    // Half a point's angle flips the sign of the cosine below, so turned cells have tips where
    // their neighbours have notches. The jump of atan2 from Pi to −Pi stays invisible because
    // points is a whole number.
    const double a = std::atan2(dy, dx) + (turn ? Pi / points : 0);
    // Outline radius of the star in direction a: 22 at a tip, 2.2 in a notch.
    const double edge = 22 * (0.55 + 0.45 * std::cos(points * a));
    const double inside = std::clamp((edge - d) / 1.5, 0.0, 1.0);
    const double rim = Line(d - edge, 1.0);
    // A thin circle at 29 inside the cell's half width of 32. It has faded to almost nothing at
    // the cell border, so neighbouring cells meet on plain ground; a larger radius would show cut
    // circles.
    const double ring = Line(d - 29, 0.8);
    Rgb c = Base(t, x, y, seed);
    c = Mix(c, t.mid, inside * 0.8);
    c = Mix(c, t.bright, std::max(rim, ring * 0.6));
    return Mix(c, t.accent, inside * std::exp(-d / 6));
  });
}

void Ripples(Canvas& cv, const Tones& t, uint32_t seed) {
  const double sources[][2] = {{64, 64}, {192, 160}};
  FillPixels(cv, [&](double x, double y) {
    double w = 0;
    // Sums two circular waves, 32 pixels from crest to crest. WrapDelta measures to the nearest
    // copy of a source, which makes the waves continue across the edges.
    for (const auto& s : sources)
      w += std::cos(2 * Pi * std::hypot(WrapDelta(s[0], x, T), WrapDelta(s[1], y, T)) / 32);
    // Troughs are cut to zero and crests sharpened. Two crests together give w = 2 and k = 1; a
    // sum of 1 gives k = 0.25, and its cube of about 0.016 leaves bright to the strongest
    // crossings.
    const double k = std::pow(std::max(0.0, w / 2), 2);
    return Mix(Mix(Base(t, x, y, seed), t.mid, k), t.bright, std::pow(k, 3));
  });
}

void Fireflies(Canvas& cv, const Tones& t, uint32_t seed, bool moons) {
  FillPixels(cv, [&](double x, double y) { return Base(t, x, y, seed); });
  Rng rng(seed + 7);
  for (int i = 0; i < (moons ? 9 : 30); ++i) {
    // The random values are drawn outside Wrapped, because its nine runs must repeat the same
    // shape; drawn inside, the parts on opposite edges would not match. Changing the order of the
    // draws changes the picture.
    const double x = rng.Range(0, T), y = rng.Range(0, T);
    const double r = moons ? rng.Range(10, 22) : rng.Range(3, 9);
    const Rgb c = rng.Uniform() < 0.3 ? t.accent : t.bright;
    Wrapped(cv, [&](cairo_t* cr) {
      RadialGlow(cr, x, y, r * 2.5, c, 0.45);
      cairo_arc(cr, x, y, r, 0, 2 * Pi);
      SetColour(cr, c, moons ? 0.75 : 0.55);
      cairo_fill(cr);
      if (moons) {
        // A disc of the deep colour covers the upper right of the moon. It is 0.85 r wide in
        // radius and shifted by about 0.4 r, which leaves a crescent up to about 0.55 r thick at
        // the lower left.
        cairo_arc(cr, x + r * 0.35, y - r * 0.2, r * 0.85, 0, 2 * Pi);
        SetColour(cr, t.deep, 0.8);
        cairo_fill(cr);
      }
    });
  }
}

void Rain(Canvas& cv, const Tones& t, uint32_t seed) {
  FillPixels(cv, [&](double x, double y) { return Base(t, x, y, seed); });
  // Lines from (x0, 0) to (x0 + 128, 256), 16 px apart: shifting by a tile maps the set onto itself.
  Rng rng(seed + 3);
  // Starting at −256 matters because the lines lean right by 128 on the way down; starting at 0
  // would leave the lower left to the shifted copies alone.
  Wrapped(cv, [&](cairo_t* cr) {
    for (int i = -16; i < 16; ++i) {
      const double x0 = i * 16;
      cairo_move_to(cr, x0, 0);
      cairo_line_to(cr, x0 + 128, T);
    }
    SetColour(cr, t.mid, 0.8);
    cairo_set_line_width(cr, 3);
    // Keeping the path lets the same lines take a wide dark stroke first and a thin bright core on
    // top.
    cairo_stroke_preserve(cr);
    SetColour(cr, t.bright, 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  });
  for (int i = 0; i < 14; ++i) {
    const double s = rng.Range(0, T), line = double(rng.Int(0, 15)) * 16;
    // Puts the drop on a thread: a line moves half a pixel right per pixel down. With line = 240
    // and s = 100, x = 290 wraps to 34, which is where the thread starting at −16 has got to at y
    // = 100.
    const double x = std::fmod(line + s * 0.5, T), y = s;
    Wrapped(cv, [&](cairo_t* cr) { RadialGlow(cr, x, y, 6, t.accent, 0.9); });
  }
}

void Honeycomb(Canvas& cv, const Tones& t, uint32_t seed) {
  FillPixels(cv, [&](double x, double y) { return Base(t, x, y, seed); });
  Wrapped(cv, [&](cairo_t* cr) {
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        // Odd rows shift by half a cell. Eight rows of 32 fill the tile, and the even number keeps
        // the shift alternating across the horizontal seam.
        const double cx = col * 32 + (row % 2) * 16, cy = row * 32;
        for (int k = 0; k < 6; ++k) {
          // Corners start at 30°, so the cells stand on a point. The half width 18.5 × cos 30° is
          // about 16, which lets neighbours in a row share their upright sides at a pitch of 32.
          const double a = Pi / 6 + k * Pi / 3, b = a + Pi / 3, r = 18.5;
          if (k == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * 0.866 * std::sin(a));
          cairo_line_to(cr, cx + r * std::cos(b), cy + r * 0.866 * std::sin(b));
        }
        cairo_close_path(cr);
      }
    SetColour(cr, t.mid, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    SetColour(cr, t.bright, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  for (int row = 0; row < 8; row += 2)
    for (int col = 0; col < 8; col += 3) {
      // Sets a glow on the top corner of a cell in the odd row below: row 0, col 0 gives (16, 16),
      // and the cell of row 1 centred on (16, 32) has its tip 16 higher.
      const double x = col * 32 + 16 + (row % 2) * 16, y = row * 32 + 16;
      Wrapped(cv, [&](cairo_t* cr) { RadialGlow(cr, x, y, 12, t.accent, 0.35); });
    }
}

void Gears(Canvas& cv, const Tones& t, uint32_t seed) {
  FillPixels(cv, [&](double x, double y) { return Base(t, x, y, seed); });
  const double gears[][3] = {{64, 64, 46}, {192, 64, 30}, {192, 170, 48}, {64, 190, 34}, {128, 128, 18}};
  for (const auto& g : gears)
    Wrapped(cv, [&](cairo_t* cr) {
      const double x = g[0], y = g[1], r = g[2];
      // Larger gears get more teeth, so tooth size stays similar: radius 46 gives 11, radius 18
      // gives 4.
      const int teeth = int(r / 4);
      cairo_new_sub_path(cr);
      for (int i = 0; i < teeth * 2; ++i) {
        // Even steps run at the full radius and odd ones at 0.86 of it. A step adds its start and
        // end point at one radius, and the next begins at the same angle, which makes the tooth
        // flanks radial.
        const double a = i * Pi / teeth, rad = (i % 2 == 0) ? r : r * 0.86;
        cairo_line_to(cr, x + rad * std::cos(a - 0.08), y + rad * std::sin(a - 0.08));
        cairo_line_to(cr, x + rad * std::cos(a + Pi / teeth - 0.08),
                      y + rad * std::sin(a + Pi / teeth - 0.08));
      }
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      // Traced against the direction of the outline, so under cairo's default winding rule the two
      // cancel and the fill leaves a hole. The new sub-path before it prevents a connecting line
      // from the outline to the circle.
      cairo_arc_negative(cr, x, y, r * 0.55, 2 * Pi, 0);
      SetColour(cr, t.mid, 0.85);
      cairo_fill_preserve(cr);
      SetColour(cr, t.bright, 0.8);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      cairo_arc(cr, x, y, r * 0.2, 0, 2 * Pi);
      SetColour(cr, t.accent, 0.7);
      cairo_fill(cr);
    });
}

void CosmosTile(Canvas& cv, const Tones& t, uint32_t seed) {
  FillPixels(cv, [&](double x, double y) {
    // A diagonal ribbon that peaks where x + y is 64 or 320. One step of 256 in x or y is a full
    // turn of the sine, so it tiles, and the fourth power narrows it.
    const double band = std::pow(0.5 + 0.5 * std::sin(2 * Pi * (x + y) / T), 4);
    const double n = TileFbm(x / T, y / T, 4, 5, seed);
    return Mix(Mix(t.deep, t.mid, n * 0.8), t.bright, band * n * 0.7);
  });
  Stars(cv, seed + 1, 90, 0.4, 1.6, true, 0.1);
}

}  // namespace

void AddSpellBacks(PictureSet& out) {
  // Painting, veiling and repeating must stay in this order: the veil goes over the finished tile,
  // and the copies are made from the veiled one. Seeds below are the picture number times 100 plus
  // 1, which leaves room for the small offsets the painters add.
  auto emit = [&](int number, const std::function<void(Canvas&)>& paint) {
    Canvas cv(T, T);
    paint(cv);
    // Bullets fly over these: dimmed by a third, so the brightest lines stay well below a
    // bullet's core and the darkest parts still set off a bullet's glow.
    SetColour(cv.cr(), pal::Ink, SpellBackDim);
    cairo_paint(cv.cr());
    // Four copies: a layer of a 256 picture leaves strips of the field uncovered.
    Canvas stored(2 * T, 2 * T);
    stored.PaintRepeated(cv);
    out.push_back(ToPicture(stored, "Graphic/Back", std::to_string(number), keys::Solid(keys::Magenta)));
  };
  emit(40, [](Canvas& c) { WebRings(c, Gold, 4001); });
  emit(41, [](Canvas& c) { Fireflies(c, Gold, 4101, false); });
  emit(42, [](Canvas& c) { Kaleido(c, Gold, 4201, 5); });
  emit(43, [](Canvas& c) { Plaid(c, Gold, 4301); });
  emit(44, [](Canvas& c) { Ripples(c, Cyan, 4401); });
  emit(45, [](Canvas& c) { Rain(c, Cyan, 4501); });
  emit(46, [](Canvas& c) { WebRings(c, Cyan, 4601); });
  emit(47, [](Canvas& c) { Kaleido(c, Cyan, 4701, 6); });
  emit(48, [](Canvas& c) { Gears(c, Rust, 4801); });
  emit(49, [](Canvas& c) { Honeycomb(c, Rust, 4901); });
  emit(50, [](Canvas& c) { Plaid(c, Rust, 5001); });
  emit(51, [](Canvas& c) { Ripples(c, Rust, 5101); });
  emit(52, [](Canvas& c) { WebRings(c, Crimson, 5201); });
  emit(53, [](Canvas& c) { Honeycomb(c, Crimson, 5301); });
  emit(54, [](Canvas& c) { Rain(c, Crimson, 5401); });
  emit(55, [](Canvas& c) { Fireflies(c, Crimson, 5501, true); });
  emit(56, [](Canvas& c) { CosmosTile(c, Cosmos, 5601); });
  emit(57, [](Canvas& c) { Plaid(c, Cosmos, 5701); });
  emit(58, [](Canvas& c) { Kaleido(c, Cosmos, 5801, 5); });
  emit(59, [](Canvas& c) { WebRings(c, Cosmos, 5901); });
}
