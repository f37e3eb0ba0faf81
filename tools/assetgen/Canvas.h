// A Cairo ARGB drawing surface and the step that turns it into a colour-keyed picture.
// Sprites are drawn anti-aliased with real alpha; the colour key can only say "transparent" or
// "opaque", so ToPicture decides per pixel how the soft edge becomes 24-bit colour.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "Palette.h"
#include "Picture.h"

// How alpha becomes the key colour. Except for additive pictures, transparent specks of a few
// pixels enclosed by the drawing are filled in (they would show as pin-holes).
enum class Keying {
  Opaque,    // no transparency: composite onto the matte colour (kept off the key colour)
  Cutout,    // alpha below the threshold → key; the rest un-premultiplied (sprites, labels)
  Glow,      // composite onto black; faint pixels → key (black-keyed bullets: glows fade to dark)
  Additive,  // composite onto black, only empty pixels → key (pictures the game adds to the screen)
};

struct KeySpec {
  uint32_t key = 0xFF00FF;  // 0xRRGGBB
  Keying mode = Keying::Cutout;
  int threshold = 96;         // alpha 0–255
  uint32_t matte = 0x000000;  // Opaque; Cutout with onMatte
  bool onMatte = false;       // Cutout: composite visible pixels onto the matte instead of
                              // un-premultiplying (soft glows turn into dark halos)
};

namespace keys {
constexpr uint32_t Magenta = 0xFF00FF, White = 0xFFFFFF, Black = 0x000000;
inline KeySpec Cut(uint32_t key, int threshold = 96) {
  return {key, Keying::Cutout, threshold, 0};
}
inline KeySpec Add(uint32_t key) {
  return {key, Keying::Additive, 3, 0};
}
inline KeySpec Glow(int threshold = 20) {
  return {Black, Keying::Glow, threshold, 0};
}
inline KeySpec Solid(uint32_t key, uint32_t matte = 0) {
  return {key, Keying::Opaque, 0, matte};
}
inline KeySpec CutOnto(uint32_t key, uint32_t matte, int threshold = 40) {
  return {key, Keying::Cutout, threshold, matte, true};
}
}  // namespace keys

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  [[nodiscard]] cairo_t* cr() const { return cr_; }
  [[nodiscard]] cairo_surface_t* surface() const { return surface_; }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

  // Gaussian-like blur (three box passes) of the whole surface, radius in pixels.
  void Blur(double radius);
  // Paints another canvas onto this one at (x, y) with the given alpha and operator.
  void Paint(const Canvas& other, double x = 0, double y = 0, double alpha = 1,
             cairo_operator_t op = CAIRO_OPERATOR_OVER);

  // Fills this canvas with copies of a tile laid edge to edge from the top-left corner.
  void PaintRepeated(const Canvas& tile);

  // Sets pixel (x, y) to a premultiplied ARGB value.
  void SetPixel(int x, int y, uint32_t argbPremultiplied);

  // The texts drawn into this canvas (DrawText records them), handed on to its picture.
  std::vector<TextBox> Texts;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

[[nodiscard]] Picture ToPicture(const Canvas& canvas, std::string folder, std::string name,
                                const KeySpec& key);

// Small drawing helpers shared by every generator.
void SetColour(cairo_t* cr, Rgb c, double alpha = 1);
void AddColourStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotation);
// A soft radial glow: colour at the centre fading to nothing at radius.
void RadialGlow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha);
// Draws `shape` (which sets a path and fills or strokes it in any colour) blurred onto the
// canvas in the glow colour, so only its silhouette glows.
void GlowShape(Canvas& target, const std::function<void(cairo_t*)>& shape, Rgb glow, double radius,
               double strength = 1, cairo_operator_t op = CAIRO_OPERATOR_OVER);
// A soft rim of light behind everything drawn so far (the drawing's own silhouette, blurred),
// so dark figures stay readable against a dark sky.
void AddRim(Canvas& canvas, Rgb colour, double radius, double strength = 1.5);
// A four-pointed twinkle: two thin crossing spikes and a bright centre.
void Twinkle(cairo_t* cr, double cx, double cy, double size, Rgb c, double alpha);
// Fills the current path with `fill` (and destroys the pattern), then strokes its outline and
// clears it.
void FillAndOutline(cairo_t* cr, cairo_pattern_t* fill, Rgb line, double lineWidth, double lineAlpha = 1);
// Strokes the current path twice and clears it: a wide ink line, then `colour` down its middle,
// so a thin line keeps a dark edge on any background.
void InkLine(cairo_t* cr, Rgb colour, double inkWidth, double width);
// Sets the path of an ellipse centred on (cx, cy) with radii rx, ry, turned by `rotation`
// (radians).
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double rotation = 0);

constexpr double Pi = 3.14159265358979323846;
