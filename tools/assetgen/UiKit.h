// Building blocks of the interface pictures: text pictures sized to their words, framed
// panels with thread borders, and the quarter-web ornament of the corners.
#pragma once

#include <string>

#include "Canvas.h"
#include "Text.h"

// Ink colour of every interface outline, as 0xRRGGBB for mattes.
inline constexpr uint32_t InkMatte = 0x141028;

// How wide an English text picture may grow where its Japanese one is narrower: the room the
// screens leave such a label (the options' and practice's labels before their values, the
// sub-menu's items before the screen's edge).
inline constexpr int EnglishRoom = 200;

// A picture holding one line of text. width/height 0 fit the text plus padding; the text is
// placed at padX from the left and centred vertically. A fitted width is the Japanese text's; in
// English it grows to the translation's, up to englishRoom, and a longer translation is set
// smaller. A given width is the same in both languages.
[[nodiscard]] Picture TextPicture(const std::string& folder, const std::string& name, const std::string& text,
                                  const TextStyle& style, const KeySpec& key, int width = 0, int height = 0,
                                  double padX = 6, int englishRoom = EnglishRoom);

// The width TextPicture gives a picture of this Japanese text (width 0), in every language.
[[nodiscard]] int TextPictureWidth(const std::string& japanese, const TextStyle& style, double padX = 6);
// The width a picture of this text needs as the language drawn shows it.
[[nodiscard]] int ShownTextPictureWidth(const std::string& text, const TextStyle& style, double padX = 6);

// A rounded panel: gradient fill, ink edge, gold thread border and an inner moonlit line.
void ThreadPanel(Canvas& cv, double x, double y, double w, double h, double radius, Rgb top, Rgb bottom);
// A quarter web in a corner: spokes and rings. quadrant: 0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left.
void WebCorner(cairo_t* cr, double x, double y, double size, int quadrant, Rgb c, double alpha);

// Text styles shared by the interface.
[[nodiscard]] TextStyle LabelStyle(double size);  // gold-white, ink outline (HUD, rows)
[[nodiscard]] TextStyle MenuStyle(double size);   // moonlight with a blue glow (added to the screen)
[[nodiscard]] TextStyle TitleStyle(double size, Rgb top, Rgb bottom, Rgb glow);  // big captions
