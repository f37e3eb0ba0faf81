// Interface building blocks.
#include "UiKit.h"

#include <algorithm>
#include <cmath>

// Layout is measured on the Japanese text, and only a fitted width reacts to the language drawn.
// With a Japanese width of 90 and an englishRoom of 200, English needing 150 gets 150, while
// English needing 240 gets 200 and FitStyle has to make it fit.
Picture TextPicture(const std::string& folder, const std::string& name, const std::string& text,
                    const TextStyle& style, const KeySpec& key, int width, int height, double padX,
                    int englishRoom) {
  const TextExtents box = MeasureJapanese(text, style);
  // Glow and outline reach past the glyphs, so each side reserves this much besides padX.
  // TitleStyle(30) gives 2.1 + 6.6 * 1.5 = 12.
  const double margin = style.outlineWidth + style.glowRadius * 1.5;
  int room = width;
  if (width == 0) {
    width = TextPictureWidth(text, style, padX);
    // The Japanese width can exceed englishRoom; taking the larger keeps the clamp's upper bound
    // from falling below its lower one, which std::clamp requires.
    room = std::max(width, englishRoom);
    if (DrawingEnglish()) width = std::clamp(ShownTextPictureWidth(text, style, padX), width, room);
  }
  if (height == 0) height = int(std::ceil(box.inkHeight + 2 * margin + 6));
  Canvas cv(width, height);
  const TextStyle fitted = FitStyle(text, style, width - 2 * (padX + margin));
  const TextExtents e = MeasureText(text, fitted);
  // Centres the ink rather than the line box: height 34, inkY 5 and inkHeight 18 give y = 3, so
  // the ink spans 8 to 26.
  const double y = height / 2.0 - e.inkY - e.inkHeight / 2;
  DrawText(cv, text, padX + margin, y, fitted);
  Picture picture = ToPicture(cv, folder, name, key);
  picture.room = room;
  return picture;
}

// The margin and rounding here must stay in step with TextPicture, which takes its fitted width
// from this function.
int TextPictureWidth(const std::string& japanese, const TextStyle& style, double padX) {
  const double margin = style.outlineWidth + style.glowRadius * 1.5;
  return int(std::ceil(MeasureJapanese(japanese, style).width + 2 * padX + 2 * margin));
}

int ShownTextPictureWidth(const std::string& text, const TextStyle& style, double padX) {
  const double margin = style.outlineWidth + style.glowRadius * 1.5;
  return int(std::ceil(MeasureText(text, style).width + 2 * padX + 2 * margin));
}

void ThreadPanel(Canvas& cv, double x, double y, double w, double h, double radius, Rgb top, Rgb bottom) {
  cairo_t* cr = cv.cr();
  // A stroke straddles its path, so the 1.5 inset keeps the 3-wide ink edge inside the given
  // rectangle.
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, radius);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddColourStop(p, 0, top);
  AddColourStop(p, 1, bottom);
  FillAndOutline(cr, p, pal::Ink, 3);
  RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, radius - 1.5);
  SetColour(cr, pal::Thread);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The floor keeps the corner radius from reaching zero or below when the panel's radius is 4 or
  // less.
  RoundedRect(cr, x + 6.5, y + 6.5, w - 13, h - 13, std::max(1.0, radius - 4));
  SetColour(cr, pal::MoonBlue, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void WebCorner(cairo_t* cr, double x, double y, double size, int quadrant, Rgb c, double alpha) {
  cairo_save(cr);
  SetColour(cr, c, alpha);
  cairo_set_line_width(cr, 1);
  // Corner at (x, y); the web opens into the panel.
  const double dirs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  const double sx = dirs[quadrant][0], sy = dirs[quadrant][1];
  const int spokes = 5;
  for (int i = 0; i < spokes; ++i) {
    const double a = (Pi / 2) * i / (spokes - 1);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + sx * size * std::cos(a), y + sy * size * std::sin(a));
  }
  cairo_stroke(cr);
  for (int ring = 1; ring <= 4; ++ring) {
    // Dividing by 4.6 leaves the spoke tips beyond the last ring: size 46 puts the rings at 10,
    // 20, 30 and 40.
    const double r = size * ring / 4.6;
    for (int i = 0; i < spokes - 1; ++i) {
      const double a = (Pi / 2) * i / (spokes - 1), b = (Pi / 2) * (i + 1) / (spokes - 1);
      // Both control points share this spot, nearer the corner than the ring's radius, so each
      // thread sags inwards between its spokes.
      const double m = (a + b) / 2, sag = r * 0.82;
      cairo_move_to(cr, x + sx * r * std::cos(a), y + sy * r * std::sin(a));
      cairo_curve_to(cr, x + sx * sag * std::cos(m), y + sy * sag * std::sin(m), x + sx * sag * std::cos(m),
                     y + sy * sag * std::sin(m), x + sx * r * std::cos(b), y + sy * r * std::sin(b));
    }
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

TextStyle LabelStyle(double size) {
  TextStyle s;
  s.size = size;
  s.top = Hex(0xFFF6DA);
  s.bottom = pal::Thread;
  s.outline = pal::Ink;
  // The floor takes over below about size 13.3; size 20 gives 1.8.
  s.outlineWidth = std::max(1.2, size * 0.09);
  s.emphasise = true;
  return s;
}

TextStyle MenuStyle(double size) {
  TextStyle s;
  s.size = size;
  s.top = pal::White;
  s.bottom = pal::MoonBlue;
  s.glow = Hex(0x4A6AE0);
  s.glowRadius = 4;
  s.glowStrength = 1.2;
  s.emphasise = true;
  return s;
}

TextStyle TitleStyle(double size, Rgb top, Rgb bottom, Rgb glow) {
  TextStyle s;
  s.size = size;
  s.top = top;
  s.bottom = bottom;
  s.outline = pal::Ink;
  s.outlineWidth = std::max(1.5, size * 0.07);
  s.glow = glow;
  s.glowRadius = size * 0.22;
  s.glowStrength = 1.5;
  s.emphasise = true;
  return s;
}
