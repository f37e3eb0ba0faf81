// Japanese and Latin text drawn with IPA P Gothic through Pango, as filled glyph outlines so
// that text can take gradients, outlines and glows like any other shape.
#pragma once

#include <string>

#include "Canvas.h"

struct TextStyle {
  double size = 20;      // pixel height of the em box
  Rgb top = pal::White;  // fill gradient, top to bottom of the line
  Rgb bottom = pal::Moon;
  Rgb outline = pal::Ink;
  double outlineWidth = 0;  // pixels of outline around the glyphs (0: none)
  Rgb glow = pal::MoonBlue;
  double glowRadius = 0;  // blur radius of a soft glow behind the text (0: none)
  double glowStrength = 1;
  double letterSpacing = 0;  // extra pixels between characters
  bool emphasise = false;    // thicken strokes slightly (the font has no bold face)
};

struct TextExtents {
  double inkX, inkY, inkWidth, inkHeight;  // bounds of the glyph outlines relative to the origin
  double width, height;                    // logical line box
};

// The font file the generator draws with; also copied into data/Font.
inline constexpr const char* FontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

[[nodiscard]] TextExtents MeasureText(const std::string& text, const TextStyle& style);
// Draws text with the top-left of its logical line box at (x, y).
void DrawText(Canvas& canvas, const std::string& text, double x, double y, const TextStyle& style);
// Adds the glyph outlines to the current path of cr with the line box top-left at (x, y).
void TextPath(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
// Draws text so that its ink is centred on (cx, cy).
void DrawTextCentred(Canvas& canvas, const std::string& text, double cx, double cy, const TextStyle& style);
