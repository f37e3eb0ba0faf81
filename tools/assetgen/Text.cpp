// Pango set-up: a private fontconfig configuration holding only IPA P Gothic, so that the
// pictures never depend on which other fonts a machine has installed. Hinting is off so that
// glyph outlines are the same at any position.
#include "Text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <cstdio>

namespace {

// Turns text into cairo outlines through Pango and paints them as glow, outline and gradient fill.
// Setup builds one font map and context on first use, and MakeLayout derives a fresh layout from
// that shared context for a piece of text. MeasureText reads a layout's extents, while TextPath
// adds its outlines to a path. DrawText combines both, since it needs the extents to place the
// gradient, and DrawTextCentred uses them to find the origin to hand to DrawText.
struct PangoSetup {
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;

  PangoSetup() {
    // The FreeType kind is requested because the fontconfig call below works on that family of
    // font maps.
    fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    FcConfig* config = FcConfigCreate();
    if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(FontPath))) {
      // Set only after the file has loaded. Otherwise the map keeps fontconfig's default
      // configuration, so text still appears but its shapes can differ between machines.
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    } else {
      std::fprintf(stderr, "assetgen: %s not found, using the system's fonts\n", FontPath);
    }
    // Releases just this function's reference; the font map holds its own on the configuration it
    // was given.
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

// Built at the first call and kept until the program ends, so the font file is loaded once.
PangoSetup& Setup() {
  static PangoSetup setup;
  return setup;
}

// The caller owns the returned layout and must release it with g_object_unref. The shared context
// is first matched to cr, so that the layout follows its transformation and surface.
PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
  PangoContext* context = Setup().context;
  if (cr) pango_cairo_update_context(cr, context);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* desc = pango_font_description_from_string("IPAPGothic");
  // An absolute size is in pixels, not points: size 20 becomes 20 × 1024 = 20480 Pango units.
  pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (style.letterSpacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(style.letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  // The length is in UTF-8 bytes, not characters, which is what Pango expects.
  pango_layout_set_text(layout, text.c_str(), int(text.size()));
  return layout;
}

}  // namespace

TextExtents MeasureText(const std::string& text, const TextStyle& style) {
  // The one-pixel surface merely supplies a cairo context; nothing is drawn on it.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  PangoLayout* layout = MakeLayout(cr, text, style);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  const double k = 1.0 / PANGO_SCALE;
  // Converts Pango units to pixels. The ink box covers the bare glyphs, without the outline or
  // glow that DrawText adds.
  return {ink.x * k, ink.y * k, ink.width * k, ink.height * k, logical.width * k, logical.height * k};
}

void TextPath(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
  PangoLayout* layout = MakeLayout(cr, text, style);
  cairo_move_to(cr, x, y);
  pango_cairo_layout_path(cr, layout);
  g_object_unref(layout);
}

void DrawText(Canvas& canvas, const std::string& text, double x, double y, const TextStyle& style) {
  cairo_t* cr = canvas.cr();
  const TextExtents e = MeasureText(text, style);
  if (style.glowRadius > 0) {
    GlowShape(
        canvas,
        [&](cairo_t* c) {
          TextPath(c, text, x, y, style);
          // The glow starts from the outlined shape, at least 1 pixel beyond the glyph, so that a
          // thick outline does not hide it.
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
    // A stroke is centred on the path, so it is drawn at double width and the fill then covers its
    // inner half. A width of 1.8 strokes 3.6 and leaves 1.8 outside.
    cairo_set_line_width(cr, style.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  // The gradient spans the ink rather than the line box, so the glyphs show the full range from
  // top to bottom colour.
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, y + e.inkY, 0, y + e.inkY + e.inkHeight);
  AddColourStop(fill, 0, style.top);
  AddColourStop(fill, 1, style.bottom);
  cairo_set_source(cr, fill);
  if (style.emphasise) {
    // Strokes with the fill's own gradient, half of it outside the glyph. At size 32 that is 1.44
    // wide, so 0.72 of the surrounding outline is covered.
    cairo_set_line_width(cr, std::max(0.6, style.size * 0.045));
    cairo_stroke_preserve(cr);
  }
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  cairo_restore(cr);
}

void DrawTextCentred(Canvas& canvas, const std::string& text, double cx, double cy, const TextStyle& style) {
  const TextExtents e = MeasureText(text, style);
  // Solves x + inkX + inkWidth / 2 = cx for the origin. With inkX = 2, inkWidth = 16 and cx = 10
  // the origin is 0 and the ink runs from 2 to 18.
  DrawText(canvas, text, cx - e.inkX - e.inkWidth / 2, cy - e.inkY - e.inkHeight / 2, style);
}
