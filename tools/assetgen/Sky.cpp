// Night-sky painting shared by the backgrounds, panels and title pictures.
#include "Sky.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

void SkyGradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  AddColourStop(p, 0, top);
  AddColourStop(p, 1, bottom);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  // The context holds its own reference to its source, so the pattern can be released here.
  cairo_pattern_destroy(p);
}

// Builds the cloud in a layer of its own and then adds it, so it can only lighten what is already
// there. The noise spans whole periods on both axes, so the cloud itself tiles without a seam.
void Nebula(Canvas& cv, uint32_t seed, Rgb colour, double strength, int period, double contrast) {
  Canvas layer(cv.width(), cv.height());
  // cairo must finish pending drawing before the bytes are touched directly, and mark_dirty must
  // tell it of the change before the layer is used.
  cairo_surface_flush(layer.surface());
  unsigned char* data = cairo_image_surface_get_data(layer.surface());
  const int stride = cairo_image_surface_get_stride(layer.surface());
  for (int y = 0; y < cv.height(); ++y)
    for (int x = 0; x < cv.width(); ++x) {
      const double u = double(x) / cv.width(), v = double(y) / cv.height();
      double n = TileFbm(u, v, period, 5, seed);
      // Contrast stretches the noise about 0.5, and squaring thins the faint parts. Noise 0.7 with
      // contrast 1.3 and strength 0.9 gives 0.76, then 0.5776 · 0.9 ≈ 0.52, so an alpha of 133.
      n = std::clamp((n - 0.5) * contrast + 0.5, 0.0, 1.0);
      n = n * n * strength;
      const int a = std::clamp(int(std::lround(n * 255)), 0, 255);
      unsigned char* p = data + size_t(y) * stride + x * 4;
      // Blue, green, red, alpha is the little-endian byte order of cairo's 32-bit format, which
      // expects premultiplied colour; scaling by a instead of 255 provides that.
      p[0] = uint8_t(colour.b * a), p[1] = uint8_t(colour.g * a), p[2] = uint8_t(colour.r * a),
      p[3] = uint8_t(a);
    }
  cairo_surface_mark_dirty(layer.surface());
  cv.Paint(layer, 0, 0, 1, CAIRO_OPERATOR_ADD);
}

// Each star takes six draws whatever tile and twinkleShare are, so changing those keeps the
// positions, and raising count only adds stars after the existing ones.
void Stars(Canvas& cv, uint32_t seed, int count, double minR, double maxR, bool tile, double twinkleShare) {
  Rng rng(seed);
  cairo_t* cr = cv.cr();
  const double w = cv.width(), h = cv.height();
  const Rgb tints[] = {pal::White, pal::Moon, Hex(0xFFF0D0), Hex(0xD0E0FF), Hex(0xFFE0F0)};
  for (int i = 0; i < count; ++i) {
    const double x = rng.Range(0, w), y = rng.Range(0, h);
    const double t = rng.Uniform();
    // Cubing t makes small stars common: with radii 0.4–1.6, t = 0.5 gives 0.55 rather than 1.0.
    const double r = minR + (maxR - minR) * t * t * t;
    const Rgb c = tints[rng.Int(0, 4)];
    const double brightness = rng.Range(0.45, 1.0);
    const bool twinkle = rng.Uniform() < twinkleShare;
    // With tile set, copies lie one canvas apart, so a star cut by one edge continues at the
    // opposite one. Without it only the centre copy is drawn.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        if (!tile && (dx || dy)) continue;
        const double px = x + dx * w, py = y + dy * h;
        // Copies centred up to 20 pixels outside are kept because their glow can still reach into
        // the picture.
        if (px < -20 || px > w + 20 || py < -20 || py > h + 20) continue;
        RadialGlow(cr, px, py, r * 3.2, c, 0.35 * brightness);
        cairo_arc(cr, px, py, r, 0, 2 * Pi);
        SetColour(cr, c, brightness);
        cairo_fill(cr);
        if (twinkle) Twinkle(cr, px, py, r * 6 + 3, c, 0.8 * brightness);
      }
  }
}

// The glow factor scales only the two halos; the disc is painted at full strength whatever its
// value.
void Moon(cairo_t* cr, double cx, double cy, double r, double glow) {
  RadialGlow(cr, cx, cy, r * 3.2, Hex(0x7A90E0), 0.35 * glow);
  RadialGlow(cr, cx, cy, r * 1.8, pal::Moon, 0.35 * glow);
  cairo_arc(cr, cx, cy, r, 0, 2 * Pi);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
  AddColourStop(p, 0, Hex(0xFFFFF6));
  AddColourStop(p, 0.7, Hex(0xE8ECFF));
  AddColourStop(p, 1, Hex(0xB8C4EA));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Soft maria.
  const double spots[][3] = {{-0.3, -0.1, 0.28}, {0.2, 0.25, 0.22}, {0.25, -0.35, 0.15}, {-0.1, 0.4, 0.12}};
  for (const auto& s : spots) {
    cairo_arc(cr, cx + s[0] * r, cy + s[1] * r, s[2] * r, 0, 2 * Pi);
    SetColour(cr, Hex(0xA8B4DA), 0.35);
    cairo_fill(cr);
  }
}

void OrbWeb(cairo_t* cr, double cx, double cy, double radius, int spokes, int turns, double rotation, Rgb c,
            double alpha, uint32_t seed) {
  Rng rng(seed);
  std::vector<double> angle(static_cast<size_t>(spokes)), reach(static_cast<size_t>(spokes));
  for (int i = 0; i < spokes; ++i) {
    // Jitter of 0.18 of a slot each way leaves neighbours at least 0.64 of a slot apart, so the
    // angles stay in order; the wrap test in the spiral relies on that.
    angle[size_t(i)] = rotation + 2 * Pi * (i + rng.Range(-0.18, 0.18)) / spokes;
    reach[size_t(i)] = radius * rng.Range(0.88, 1.06);
  }
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, c, alpha);
  cairo_set_line_width(cr, std::max(0.8, radius * 0.006));
  for (int i = 0; i < spokes; ++i) {
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + reach[size_t(i)] * std::cos(angle[size_t(i)]),
                  cy + reach[size_t(i)] * std::sin(angle[size_t(i)]));
  }
  cairo_stroke(cr);
  // The capture spiral: each segment sags toward the hub between two spokes.
  const int steps = turns * spokes;
  cairo_set_line_width(cr, std::max(0.7, radius * 0.004));
  for (int s = 0; s < steps; ++s) {
    const int i = s % spokes, j = (s + 1) % spokes;
    // The fraction of the spoke grows from 0.12 to 0.98 over all the steps. One step's f1 and j
    // are the next one's f0 and i, so the segments join up.
    const double f0 = 0.12 + 0.86 * s / steps, f1 = 0.12 + 0.86 * (s + 1) / steps;
    const double r0 = f0 * reach[size_t(i)], r1 = f1 * reach[size_t(j)];
    double a0 = angle[size_t(i)], a1 = angle[size_t(j)];
    // Needed for the step from the last spoke back to the first. Without the added turn, 340° and
    // 0° would average to 170°, across the hub, instead of 350°.
    if (a1 < a0) a1 += 2 * Pi;
    const double am = (a0 + a1) / 2, rm = (r0 + r1) / 2 * 0.9;
    cairo_move_to(cr, cx + r0 * std::cos(a0), cy + r0 * std::sin(a0));
    cairo_curve_to(cr, cx + rm * std::cos(am), cy + rm * std::sin(am), cx + rm * std::cos(am),
                   cy + rm * std::sin(am), cx + r1 * std::cos(a1), cy + r1 * std::sin(a1));
  }
  cairo_stroke(cr);
  // Dew on a few crossings.
  for (int k = 0; k < spokes * 2; ++k) {
    // Drops sit on a random spoke, at a share of that spoke's own reach, so they stay on the
    // thread however long it is.
    const int i = rng.Int(0, spokes - 1);
    const double f = rng.Range(0.2, 0.95);
    const double x = cx + f * reach[size_t(i)] * std::cos(angle[size_t(i)]);
    const double y = cy + f * reach[size_t(i)] * std::sin(angle[size_t(i)]);
    RadialGlow(cr, x, y, std::max(2.0, radius * 0.018), pal::White, alpha * 1.2);
  }
  cairo_restore(cr);
}

void Weave(cairo_t* cr, double w, double h, double spacing, Rgb c, double alpha) {
  cairo_save(cr);
  SetColour(cr, c, alpha);
  cairo_set_line_width(cr, 1);
  // Starting at -h lets the falling lines cover the lower left corner. The spacing must be above 0
  // or the loop never ends.
  for (double d = -h; d < w + h; d += spacing) {
    cairo_move_to(cr, d, 0);
    cairo_line_to(cr, d + h, h);
    cairo_move_to(cr, d, h);
    cairo_line_to(cr, d + h, 0);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void FillPixels(Canvas& cv, const std::function<Rgb(double x, double y)>& colourAt) {
  cairo_surface_flush(cv.surface());
  unsigned char* data = cairo_image_surface_get_data(cv.surface());
  const int stride = cairo_image_surface_get_stride(cv.surface());
  for (int y = 0; y < cv.height(); ++y)
    for (int x = 0; x < cv.width(); ++x) {
      // Samples at the pixel's centre, hence the 0.5. The pixel is replaced outright with alpha
      // 255, so no premultiplying is needed.
      const Rgb c = colourAt(x + 0.5, y + 0.5);
      unsigned char* p = data + size_t(y) * stride + x * 4;
      p[0] = uint8_t(std::clamp(std::lround(c.b * 255), 0L, 255L));
      p[1] = uint8_t(std::clamp(std::lround(c.g * 255), 0L, 255L));
      p[2] = uint8_t(std::clamp(std::lround(c.r * 255), 0L, 255L));
      p[3] = 255;
    }
  cairo_surface_mark_dirty(cv.surface());
}

// Shapes that cross one edge come back in at the opposite one. The callback runs nine times and
// must paint the same each time; a random generator that advances between calls would break the
// match at the edges.
void Wrapped(Canvas& cv, const std::function<void(cairo_t*)>& draw) {
  cairo_t* cr = cv.cr();
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      cairo_save(cr);
      cairo_translate(cr, dx * cv.width(), dy * cv.height());
      draw(cr);
      cairo_restore(cr);
    }
}

// Gives the shortest signed step from a to b on a loop. fmod leaves a value within one period of
// 0, so a single correction is enough: a = 10, b = 630, period 640 gives 620, then -20.
double WrapDelta(double a, double b, double period) {
  double d = std::fmod(b - a, period);
  if (d > period / 2) d -= period;
  if (d < -period / 2) d += period;
  return d;
}
