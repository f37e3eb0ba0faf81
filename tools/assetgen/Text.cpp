// Pango set-up: a private fontconfig configuration holding only IPA P Gothic (and for the
// English set DejaVu Sans before it), so that the pictures never depend on which other fonts a
// machine has installed. Hinting is off so that glyph outlines are the same at any position.
#include "Text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/TextCatalogue.h"

namespace {

struct PangoSetup {
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;
  const char* family;

  explicit PangoSetup(bool latin) : family(latin ? "DejaVu Sans, IPAPGothic" : "IPAPGothic") {
    fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    FcConfig* config = FcConfigCreate();
    if (latin && !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(LatinFontPath)))
      std::fprintf(stderr, "assetgen: %s not found, the English set is drawn with IPA P Gothic\n",
                   LatinFontPath);
    if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(FontPath))) {
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    } else {
      std::fprintf(stderr, "assetgen: %s not found, using the system's fonts\n", FontPath);
    }
    FcConfigDestroy(config);
    context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72);
  }
};

const TextCatalogue* englishCatalogue = nullptr;
std::set<std::string> missingTexts;

PangoSetup& Setup(bool latin) {
  static PangoSetup japanese(false);
  if (!latin) return japanese;
  static PangoSetup english(true);
  return english;
}

// The text is given as it is to be shown (already looked up).
PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, const TextStyle& style, bool latin) {
  const PangoSetup& setup = Setup(latin);
  PangoContext* context = setup.context;
  if (cr) pango_cairo_update_context(cr, context);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* desc = pango_font_description_from_string(setup.family);
  pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (style.letterSpacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(style.letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout, text.c_str(), int(text.size()));
  return layout;
}

TextExtents Measure(const std::string& shown, const TextStyle& style, bool latin) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  PangoLayout* layout = MakeLayout(cr, shown, style, latin);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  const double k = 1.0 / PANGO_SCALE;
  return {ink.x * k, ink.y * k, ink.width * k, ink.height * k, logical.width * k, logical.height * k};
}

// The room a text drawn at x has in a canvas of this width: the same margin on its right as on
// its left, within reason.
double RoomRight(const Canvas& canvas, double x) {
  return canvas.width() - x - std::min(std::max(x, 0.0), 12.0);
}

}  // namespace

void DrawInEnglish(const TextCatalogue* catalogue) {
  englishCatalogue = catalogue;
}

bool DrawingEnglish() {
  return englishCatalogue != nullptr;
}

bool HasJapanese(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      i += 1;
      continue;
    }
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    uint32_t code = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (int k = 1; k < length && i + size_t(k) < text.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
    // Hiragana, katakana, CJK ideographs, half-width katakana.
    if ((code >= 0x3040 && code <= 0x30FF) || (code >= 0x4E00 && code <= 0x9FFF) ||
        (code >= 0xFF66 && code <= 0xFF9F))
      return true;
    i += size_t(length);
  }
  return false;
}

std::string Tr(const std::string& japanese) {
  if (!englishCatalogue || !HasJapanese(japanese)) return japanese;
  if (const std::string* found = englishCatalogue->Find(japanese)) return *found;
  missingTexts.insert(japanese);
  return japanese;
}

const std::set<std::string>& MissingTexts() {
  return missingTexts;
}

TextExtents MeasureJapanese(const std::string& text, const TextStyle& style) {
  return Measure(text, style, false);
}

// The English set sets its translations in the Latin face. Everything else keeps the Japanese
// set's face: figures and signs (the digits, a note) and the Latin lettering of the design (the
// logo's name, EASY … LUNATIC), so that those pictures are the same in both sets.
bool LatinFace(const std::string& text, const TextStyle& style) {
  return DrawingEnglish() && (style.translated || HasJapanese(text));
}

TextExtents MeasureText(const std::string& text, const TextStyle& style) {
  return Measure(Tr(text), style, LatinFace(text, style));
}

TextStyle FitStyle(const std::string& text, const TextStyle& style, double room) {
  TextStyle fitted = style;
  // Japanese pictures are drawn as designed; only words of the English set are made to fit.
  if (!LatinFace(text, style) || room <= 0) return fitted;
  for (int step = 0; step < 40; ++step) {
    const TextExtents e = MeasureText(text, fitted);
    if (e.inkWidth <= room) break;
    fitted.size *= std::max(0.5, std::min(0.97, room / e.inkWidth));
    fitted.letterSpacing = std::min(fitted.letterSpacing, 0.0);
  }
  return fitted;
}

void TextPath(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
  PangoLayout* layout = MakeLayout(cr, Tr(text), style, LatinFace(text, style));
  cairo_move_to(cr, x, y);
  pango_cairo_layout_path(cr, layout);
  g_object_unref(layout);
}

void DrawText(Canvas& canvas, const std::string& text, double x, double y, const TextStyle& given) {
  cairo_t* cr = canvas.cr();
  const TextStyle style = FitStyle(text, given, RoomRight(canvas, x));
  const TextExtents e = MeasureText(text, style);
  canvas.Texts.push_back({Tr(text), x + e.inkX, y + e.inkY, e.inkWidth, e.inkHeight});
  if (style.glowRadius > 0) {
    GlowShape(
        canvas,
        [&](cairo_t* c) {
          TextPath(c, text, x, y, style);
          cairo_set_line_width(c, std::max(2.0, style.outlineWidth * 2));
          cairo_stroke_preserve(c);
          cairo_fill(c);
        },
        style.glow, style.glowRadius, style.glowStrength);
  }
  cairo_save(cr);
  cairo_new_path(cr);
  TextPath(cr, text, x, y, style);
  if (style.outlineWidth > 0) {
    SetColour(cr, style.outline);
    cairo_set_line_width(cr, style.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, y + e.inkY, 0, y + e.inkY + e.inkHeight);
  AddColourStop(fill, 0, style.top);
  AddColourStop(fill, 1, style.bottom);
  cairo_set_source(cr, fill);
  if (style.emphasise) {
    cairo_set_line_width(cr, std::max(0.6, style.size * 0.045));
    cairo_stroke_preserve(cr);
  }
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  cairo_restore(cr);
}

void DrawTextCentred(Canvas& canvas, const std::string& text, double cx, double cy, const TextStyle& given) {
  const double margin = given.outlineWidth + 2;
  const TextStyle style = FitStyle(text, given, 2 * std::min(cx, canvas.width() - cx) - 2 * margin);
  const TextExtents e = MeasureText(text, style);
  DrawText(canvas, text, cx - e.inkX - e.inkWidth / 2, cy - e.inkY - e.inkHeight / 2, style);
}

void DrawTextMiddleLeft(Canvas& canvas, const std::string& text, double x, double cy,
                        const TextStyle& given) {
  const TextStyle style = FitStyle(text, given, RoomRight(canvas, x));
  const TextExtents e = MeasureText(text, style);
  DrawText(canvas, text, x, cy - e.inkY - e.inkHeight / 2, style);
}
