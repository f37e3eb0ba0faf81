// Cairo surfaces, blur, and the conversion of soft-edged drawings to colour-keyed pictures.
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Draws on in-memory ARGB surfaces and turns the result into plain RGB pixels with one key colour.
// Shapes go through the context a canvas owns, while blur and single-pixel writes touch the raw
// premultiplied bytes and so flush the surface first and mark it dirty afterwards. The glow and
// rim helpers build a recoloured silhouette on a second canvas, blur it and paint it back.
// ToPicture is the last step: it reduces soft alpha to key or no key, fills tiny enclosed holes
// and keeps visible pixels from equalling the key.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Replaces the pixel without blending. The value must be premultiplied, and x and y must lie
// inside the canvas because nothing is checked here.
void Canvas::SetPixel(int x, int y, uint32_t argb) {
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::memcpy(data + size_t(y) * stride + size_t(x) * 4, &argb, 4);
  cairo_surface_mark_dirty(surface_);
}

namespace {

// One box-blur pass over a line of `n` samples; outside the line counts as empty.
void BoxLine(float* line, int n, int r, std::vector<float>& tmp) {
  // The pass writes its result over `line`, so the window has to read the old samples from a copy.
  tmp.assign(line, line + n);
  const float inv = 1.0f / float(2 * r + 1);
  auto at = [&](int i) -> float { return (i < 0 || i >= n) ? 0.0f : tmp[size_t(i)]; };
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += at(i);
  for (int i = 0; i < n; ++i) {
    line[i] = sum * inv;
    sum += at(i + r + 1) - at(i - r);
  }
}

}  // namespace

// Blurs in place; a radius of 0.5 or less changes nothing. A radius of 2.5 gives r = lround(1.45)
// = 1, so three passes of a 3-pixel window spread the drawing 3 pixels outwards. Drawings need
// that much free margin or their glow is cut off at the canvas edge.
void Canvas::Blur(double radius) {
  if (radius <= 0.5) return;
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // Three box passes of radius r approximate a Gaussian of sigma ≈ r.
  const int r = std::max(1, int(std::lround(radius * 0.58)));
  // Floats hold the values between passes, so rounding to bytes happens once per channel and not
  // six times.
  std::vector<float> plane(size_t(width_) * height_), line, tmp;
  // The four channels can be blurred independently because colour is premultiplied: empty pixels
  // add no colour of their own to their neighbours.
  for (int c = 0; c < 4; ++c) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) plane[size_t(y) * width_ + x] = data[size_t(y) * stride + x * 4 + c];
    for (int pass = 0; pass < 3; ++pass) {
      for (int y = 0; y < height_; ++y) BoxLine(&plane[size_t(y) * width_], width_, r, tmp);
      line.resize(size_t(height_));
      for (int x = 0; x < width_; ++x) {
        for (int y = 0; y < height_; ++y) line[size_t(y)] = plane[size_t(y) * width_ + x];
        BoxLine(line.data(), height_, r, tmp);
        for (int y = 0; y < height_; ++y) plane[size_t(y) * width_ + x] = line[size_t(y)];
      }
    }
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        data[size_t(y) * stride + x * 4 + c] =
            uint8_t(std::clamp(std::lround(plane[size_t(y) * width_ + x]), 0L, 255L));
  }
  // Keep premultiplied colour within alpha after rounding.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      unsigned char* p = data + size_t(y) * stride + x * 4;
      p[0] = std::min(p[0], p[3]);
      p[1] = std::min(p[1], p[3]);
      p[2] = std::min(p[2], p[3]);
    }
  cairo_surface_mark_dirty(surface_);
}

// The operator and source are set between save and restore, so they do not leak into whatever is
// drawn on this canvas next.
void Canvas::Paint(const Canvas& other, double x, double y, double alpha, cairo_operator_t op) {
  cairo_save(cr_);
  cairo_set_operator(cr_, op);
  cairo_set_source_surface(cr_, other.surface(), x, y);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

void Canvas::PaintRepeated(const Canvas& tile) {
  // On a fresh (transparent) canvas OVER copies every pixel as it is, transparent ones included.
  for (int y = 0; y < height_; y += tile.height())
    for (int x = 0; x < width_; x += tile.width()) Paint(tile, x, y);
}

namespace {

// Transparent specks enclosed by the drawing (a gap of a pixel or two between two shapes, where
// anti-aliasing left little alpha) would show the background through the sprite as pin-holes.
// Such specks of up to this many pixels are filled with the colour around them.
constexpr int PinHoleMaxPixels = 5;

// Gathers each patch of transparent pixels joined by their sides, using an explicit stack. A patch
// that reaches the picture's border is open background and stays, as does one above the size
// limit. Other patches take the mean colour of their visible neighbours and lose their flag, so
// ToPicture does not write the key there.
void ClosePinHoles(std::vector<uint8_t>& transparent, std::vector<uint8_t>& rgb, int w, int h) {
  std::vector<int> seen(transparent.size(), 0), component, stack;
  for (int start = 0; start < w * h; ++start) {
    if (!transparent[size_t(start)] || seen[size_t(start)]) continue;
    component.clear();
    bool border = false;
    stack.push_back(start);
    // Marked when pushed, not when popped, so a pixel reached from two sides enters the stack
    // once.
    seen[size_t(start)] = 1;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      component.push_back(i);
      const int x = i % w, y = i / w;
      border |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        const int j = ny[k] * w + nx[k];
        if (transparent[size_t(j)] && !seen[size_t(j)]) {
          seen[size_t(j)] = 1;
          stack.push_back(j);
        }
      }
    }
    if (border || int(component.size()) > PinHoleMaxPixels) continue;
    for (int i : component) {
      const int x = i % w, y = i / w;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          // Needs no bounds check, since patches touching the border were skipped above. At least
          // one neighbour is visible too: if all eight were transparent, the patch would have nine
          // pixels and exceed the limit.
          const int j = (y + dy) * w + (x + dx);
          if (transparent[size_t(j)]) continue;
          for (int c = 0; c < 3; ++c) sum[c] += rgb[size_t(j) * 3 + c];
          ++n;
        }
      for (int c = 0; c < 3; ++c) rgb[size_t(i) * 3 + c] = uint8_t(n ? sum[c] / n : 0);
    }
    // Flags are cleared only once the whole patch has its colours; otherwise a pixel just filled
    // would count as a visible neighbour of the next one.
    for (int i : component) transparent[size_t(i)] = 0;
  }
}

}  // namespace

// Works in two passes. The first gives each pixel a colour and decides whether it is clear; the
// second writes the key. Pin-holes are closed in between, while the key colour is not yet in the
// pixels.
Picture ToPicture(const Canvas& canvas, std::string folder, std::string name, const KeySpec& keying) {
  cairo_surface_flush(canvas.surface());
  const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
  const int stride = cairo_image_surface_get_stride(canvas.surface());
  Picture pic;
  pic.folder = std::move(folder);
  pic.name = std::move(name);
  pic.width = canvas.width();
  pic.height = canvas.height();
  pic.texts = canvas.Texts;
  pic.rgb.resize(size_t(pic.width) * pic.height * 3);
  std::vector<uint8_t> transparent(size_t(pic.width) * pic.height, 0);
  const uint8_t kr = (keying.key >> 16) & 0xFF, kg = (keying.key >> 8) & 0xFF, kb = keying.key & 0xFF;
  if (keying.mode != Keying::Opaque) pic.key = std::array<uint8_t, 3>{kr, kg, kb};
  const int mr = (keying.matte >> 16) & 0xFF, mg = (keying.matte >> 8) & 0xFF, mb = keying.matte & 0xFF;

  for (int y = 0; y < pic.height; ++y) {
    for (int x = 0; x < pic.width; ++x) {
      const unsigned char* p = data + size_t(y) * stride + x * 4;  // B, G, R, A (little endian)
      const int a = p[3];
      int r = p[2], g = p[1], b = p[0];
      bool clear = false;
      switch (keying.mode) {
        case Keying::Opaque:
          // The colour is already multiplied by alpha, so only the matte's share is added: r = 64
          // at a = 128 over a matte of 200 gives 64 + 99 = 163.
          r += (255 - a) * mr / 255;
          g += (255 - a) * mg / 255;
          b += (255 - a) * mb / 255;
          break;
        case Keying::Cutout:
          if (a < keying.threshold) {
            clear = true;
          } else if (keying.onMatte) {
            r += (255 - a) * mr / 255;
            g += (255 - a) * mg / 255;
            b += (255 - a) * mb / 255;
          } else {
            // Undoes the premultiplication, with a / 2 added for rounding: r = 64 at a = 128 gives
            // 128. This divides by a, so the threshold must be at least 1 to keep a = 0 out of
            // this branch.
            r = std::min(255, (r * 255 + a / 2) / a);
            g = std::min(255, (g * 255 + a / 2) / a);
            b = std::min(255, (b * 255 + a / 2) / a);
          }
          break;
        case Keying::Glow:
          // The colour stays premultiplied, which is how it looks over black, so a glow darkens
          // smoothly towards its edge.
          clear = a < keying.threshold;
          break;
        case Keying::Additive:
          // Low alpha alone does not clear a pixel here; its light must also be nearly black, so
          // faint but visible light is kept.
          clear = a < keying.threshold && r < 3 && g < 3 && b < 3;
          break;
      }
      const size_t i = size_t(y) * pic.width + x;
      transparent[i] = clear && pic.key;
      uint8_t* out = &pic.rgb[i * 3];
      out[0] = uint8_t(std::clamp(r, 0, 255)), out[1] = uint8_t(std::clamp(g, 0, 255)),
      out[2] = uint8_t(std::clamp(b, 0, 255));
    }
  }
  // Light added to the screen shows nothing where it is black, so additive pictures keep theirs.
  if (pic.key && keying.mode != Keying::Additive) ClosePinHoles(transparent, pic.rgb, pic.width, pic.height);
  // For visible pixels that match the key, green moves by one: a key of FF00FF gives FF01FF, and
  // FFFFFF gives FFFEFF.
  for (size_t i = 0; i < transparent.size(); ++i) {
    uint8_t* out = &pic.rgb[i * 3];
    if (transparent[i]) {
      out[0] = kr, out[1] = kg, out[2] = kb;
    } else if (out[0] == kr && out[1] == kg && out[2] == kb) {
      // A visible pixel may never equal the key: nudge it by one level.
      if (keying.key == keys::Black)
        out[0] = out[1] = out[2] = 1;
      else if (out[1] < 255)
        out[1] += 1;
      else
        out[1] -= 1;
    }
  }
  return pic;
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddColourStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius so that opposite corners cannot overlap: a 20 by 10 box asked for 8 gets 5,
  // and its short sides become half circles.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -Pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, Pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, Pi / 2, Pi);
  cairo_arc(cr, x + r, y + r, r, Pi, 1.5 * Pi);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Minus a quarter turn puts the first outer point straight up when rotation is 0. Five points
    // give ten corners 36 degrees apart, alternating outer and inner.
    const double a = rotation - Pi / 2 + i * Pi / points;
    const double rad = (i % 2 == 0) ? outer : inner;
    if (i == 0)
      cairo_move_to(cr, cx + rad * std::cos(a), cy + rad * std::sin(a));
    else
      cairo_line_to(cr, cx + rad * std::cos(a), cy + rad * std::sin(a));
  }
  cairo_close_path(cr);
}

void RadialGlow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  AddColourStop(p, 0, c, alpha);
  AddColourStop(p, 0.35, c, alpha * 0.45);
  AddColourStop(p, 1, c, 0);
  cairo_save(cr);
  cairo_set_source(cr, p);
  // No new path is begun, so the caller must have none pending: the arc would join on to it, and
  // the fill would use it up.
  cairo_arc(cr, cx, cy, radius, 0, 2 * Pi);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

// `shape` must fill or stroke by itself, not just set a path. Its colour does not matter, since
// only its alpha is used.
void GlowShape(Canvas& target, const std::function<void(cairo_t*)>& shape, Rgb glow, double radius,
               double strength, cairo_operator_t op) {
  Canvas layer(target.width(), target.height());
  cairo_t* cr = layer.cr();
  cairo_matrix_t m;
  cairo_get_matrix(target.cr(), &m);
  cairo_set_matrix(cr, &m);
  shape(cr);
  cairo_identity_matrix(cr);
  // Recolour the silhouette, keeping its alpha.
  cairo_set_operator(cr, CAIRO_OPERATOR_IN);
  SetColour(cr, glow);
  cairo_paint(cr);
  layer.Blur(radius);
  double left = strength;
  // One paint cannot exceed full alpha, so a strength of 1.6 paints the layer once at 1 and again
  // at 0.6.
  while (left > 0) {
    target.Paint(layer, 0, 0, std::min(1.0, left), op);
    left -= 1;
  }
}

// Call this when the drawing is finished. The rim is made from the canvas as it stands and goes
// underneath, so it shows only where the drawing is not opaque.
void AddRim(Canvas& canvas, Rgb colour, double radius, double strength) {
  Canvas rim(canvas.width(), canvas.height());
  rim.Paint(canvas);
  cairo_set_operator(rim.cr(), CAIRO_OPERATOR_IN);
  SetColour(rim.cr(), colour);
  cairo_paint(rim.cr());
  rim.Blur(radius);
  for (double left = strength; left > 0; left -= 1)
    canvas.Paint(rim, 0, 0, std::min(1.0, left), CAIRO_OPERATOR_DEST_OVER);
}

void Twinkle(cairo_t* cr, double cx, double cy, double size, Rgb c, double alpha) {
  cairo_save(cr);
  for (int i = 0; i < 2; ++i) {
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - size, cy, cx + size, cy);
    if (i == 1) {
      // The vertical ray needs its own gradient, so the horizontal one is released first and one
      // pattern is left to destroy after the fill.
      cairo_pattern_destroy(p);
      p = cairo_pattern_create_linear(cx, cy - size, cx, cy + size);
    }
    AddColourStop(p, 0, c, 0);
    AddColourStop(p, 0.5, c, alpha);
    AddColourStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    // Half the ray's thickness at the centre: size 10 gives 0.9, while size 5 would give 0.45 and
    // is held at 0.6.
    const double t = std::max(0.6, size * 0.09);
    if (i == 0) {
      cairo_move_to(cr, cx - size, cy);
      cairo_curve_to(cr, cx - t, cy - t, cx - t, cy - t, cx, cy - t);
      cairo_curve_to(cr, cx + t, cy - t, cx + t, cy - t, cx + size, cy);
      cairo_curve_to(cr, cx + t, cy + t, cx + t, cy + t, cx, cy + t);
      cairo_curve_to(cr, cx - t, cy + t, cx - t, cy + t, cx - size, cy);
    } else {
      cairo_move_to(cr, cx, cy - size);
      cairo_curve_to(cr, cx + t, cy - t, cx + t, cy - t, cx + t, cy);
      cairo_curve_to(cr, cx + t, cy + t, cx + t, cy + t, cx, cy + size);
      cairo_curve_to(cr, cx - t, cy + t, cx - t, cy + t, cx - t, cy);
      cairo_curve_to(cr, cx - t, cy - t, cx - t, cy - t, cx, cy - size);
    }
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  RadialGlow(cr, cx, cy, size * 0.35, c, alpha);
  cairo_restore(cr);
}

// Takes over `fill` and releases it, so the caller must neither use nor destroy the pattern
// afterwards. The current path is used up as well.
void FillAndOutline(cairo_t* cr, cairo_pattern_t* fill, Rgb line, double lineWidth, double lineAlpha) {
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  SetColour(cr, line, lineAlpha);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

// Strokes one path twice, so inkWidth must be the larger: widths 4 and 2 leave 1 pixel of ink on
// each side.
void InkLine(cairo_t* cr, Rgb colour, double inkWidth, double width) {
  SetColour(cr, pal::Ink);
  cairo_set_line_width(cr, inkWidth);
  cairo_stroke_preserve(cr);
  SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// The scaling is undone before the caller strokes, so the outline keeps an even width; the path
// itself survives the restore. Neither radius may be 0, because cairo rejects such a scale and
// puts the context into an error state. Unlike RoundedRect, this starts no new sub-path, so a
// pending current point gets joined to the ellipse by a line.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double rotation) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, rotation);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
  cairo_restore(cr);
}
