// Japanese and Latin text drawn with IPA P Gothic through Pango, as filled glyph outlines so
// that text can take gradients, outlines and glows like any other shape. The English set is drawn
// by the same code with every text looked up in the English catalogue and set in a Latin face;
// a translation wider than the room its Japanese text has is drawn smaller until it fits.
#pragma once

#include <set>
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
  bool translated = false;   // an English text put together from translations: the Latin face
};

struct TextExtents {
  double inkX, inkY, inkWidth, inkHeight;  // bounds of the glyph outlines relative to the origin
  double width, height;                    // logical line box
};

// The font file the generator draws with; also copied into data/Font.
inline constexpr const char* FontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
// The Latin face of the English texts (DejaVu Sans: clear at small sizes, wide coverage), the
// game's runtime texts' too; copied into data/Font with its licence.
inline constexpr const char* LatinFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* LatinFontLicence = "/usr/share/doc/fonts-dejavu-core/copyright";

class TextCatalogue;
// The language the pictures are drawn in: null Japanese, else the English catalogue.
void DrawInEnglish(const TextCatalogue* catalogue);
[[nodiscard]] bool DrawingEnglish();
// A text as the pictures show it in the language drawn: the catalogue's entry in English. A
// Japanese text the catalogue lacks stays as it is and is listed in MissingTexts.
[[nodiscard]] std::string Tr(const std::string& japanese);
[[nodiscard]] const std::set<std::string>& MissingTexts();
// Whether a text holds kana or kanji (and so needs an entry in the catalogue).
[[nodiscard]] bool HasJapanese(const std::string& text);
// Measures the text as the Japanese set draws it, whatever language is drawn: the box a picture
// keeps in every language.
[[nodiscard]] TextExtents MeasureJapanese(const std::string& text, const TextStyle& style);
// The style at a size at which the text (in the language drawn) is at most `room` pixels wide
// in ink; the style itself when it fits.
[[nodiscard]] TextStyle FitStyle(const std::string& text, const TextStyle& style, double room);

[[nodiscard]] TextExtents MeasureText(const std::string& text, const TextStyle& style);
// Draws text with the top-left of its logical line box at (x, y).
void DrawText(Canvas& canvas, const std::string& text, double x, double y, const TextStyle& style);
// Adds the glyph outlines to the current path of cr with the line box top-left at (x, y).
void TextPath(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
// Draws text so that its ink is centred on (cx, cy).
void DrawTextCentred(Canvas& canvas, const std::string& text, double cx, double cy, const TextStyle& style);
// Draws text with its ink's left edge region at x and its ink centred vertically on cy.
void DrawTextMiddleLeft(Canvas& canvas, const std::string& text, double x, double cy, const TextStyle& style);
