// The contact sheet: every generated picture on one PNG, grouped by folder, labelled with its
// number, transparent (colour-keyed) pixels shown over a checkerboard.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "Canvas.h"
#include "Generators.h"
#include "Text.h"

namespace {

// Lays out all pictures first and draws them afterwards, because the sheet's height is known only
// once every row has been placed. WriteContactSheet groups and sorts the pictures, sizes them with
// ThumbScale and records each spot as a Placed. The drawing loop then turns each picture into a
// temporary surface through PictureSurface, paints it over the backdrop and adds its label.
constexpr int SheetWidth = 1800;
constexpr int Gap = 10;
constexpr int LabelHeight = 16;

// The picture as an ARGB surface with keyed pixels transparent.
cairo_surface_t* PictureSurface(const Picture& p) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* c = &p.rgb[(size_t(y) * p.width + x) * 3];
      const bool keyed = p.key && c[0] == (*p.key)[0] && c[1] == (*p.key)[1] && c[2] == (*p.key)[2];
      // Pixels are either fully clear or fully opaque, so the colour needs no premultiplying.
      uint32_t v = keyed ? 0u : (0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
      std::memcpy(data + size_t(y) * stride + x * 4, &v, 4);
    }
  cairo_surface_mark_dirty(s);
  return s;
}

// Small sprites are enlarged and big pictures shrunk to fit 320 × 320: 24 × 40 is tripled, 48 × 48
// doubled, and 640 × 480 halved.
double ThumbScale(const Picture& p) {
  if (p.width <= 24 && p.height <= 40) return 3;
  if (p.width <= 64 && p.height <= 100) return 2;
  return std::min({1.0, 320.0 / p.width, 320.0 / p.height});
}

// Points into the caller's set, which must outlive the layout. The size is that of the scaled
// picture, without label or padding.
struct Placed {
  const Picture* picture;
  double x, y, w, h;
};

}  // namespace

void WriteContactSheet(const PictureSet& pictures, const std::filesystem::path& png,
                       const std::string& backdrop, double zoom) {
  // Lay out: one section per folder, pictures in number order, flowing in rows.
  std::map<std::string, std::vector<const Picture*>> byFolder;
  for (const Picture& p : pictures) byFolder[p.folder].push_back(&p);
  std::vector<Placed> placed;
  std::vector<std::pair<std::string, double>> headers;
  double y = Gap;
  for (auto& [folder, list] : byFolder) {
    // Names starting with a digit come first, ordered by value so that 2 precedes 10. The others
    // compare as equal, and the stable sort leaves them in the set's order.
    std::stable_sort(list.begin(), list.end(), [](const Picture* a, const Picture* b) {
      const bool an = std::isdigit(uint8_t(a->name[0])), bn = std::isdigit(uint8_t(b->name[0]));
      if (an && bn) return std::stoi(a->name) < std::stoi(b->name);
      return an > bn;
    });
    headers.emplace_back(folder, y);
    y += 28;
    double x = Gap, rowHeight = 0;
    for (const Picture* p : list) {
      const double s = ThumbScale(*p) * zoom;
      // A cell is at least 96 wide to leave a small sprite's label some room.
      const double w = std::max(p->width * s, 96.0), h = p->height * s + LabelHeight;
      // At 320 wide, cells start at 10, 340, 670, 1000 and 1330; a sixth would end at 1980, past
      // 1790, and wraps.
      if (x + w > SheetWidth - Gap) {
        x = Gap;
        y += rowHeight + Gap;
        rowHeight = 0;
      }
      placed.push_back({p, x, y, p->width * s, p->height * s});
      x += w + Gap;
      rowHeight = std::max(rowHeight, h);
    }
    y += rowHeight + Gap * 2;
  }
  const int height = int(std::ceil(y));

  Canvas sheet(SheetWidth, height);
  cairo_t* cr = sheet.cr();
  SetColour(cr, Hex(0x202024));
  cairo_paint(cr);
  TextStyle header;
  header.size = 18;
  header.top = header.bottom = Hex(0xFFE9A8);
  for (const auto& [folder, hy] : headers) DrawText(sheet, folder, Gap, hy, header);
  TextStyle label;
  label.size = 12;
  label.top = label.bottom = Hex(0xC8D0E0);
  for (const Placed& pl : placed) {
    const Picture& p = *pl.picture;
    // Checkerboard behind the picture shows what the key makes transparent.
    cairo_save(cr);
    cairo_rectangle(cr, pl.x, pl.y, pl.w, pl.h);
    cairo_clip(cr);
    // Any other backdrop value gives the checkerboard, whose last squares are trimmed by the clip.
    if (backdrop == "dark" || backdrop == "light") {
      SetColour(cr, backdrop == "dark" ? pal::Night : Hex(0xD8E4F4));
      cairo_paint(cr);
    } else {
      for (int cy = 0; cy * 8 < pl.h; ++cy)
        for (int cx = 0; cx * 8 < pl.w; ++cx) {
          SetColour(cr, ((cx + cy) % 2) ? Hex(0x505058) : Hex(0x8A8A94));
          cairo_rectangle(cr, pl.x + cx * 8, pl.y + cy * 8, 8, 8);
          cairo_fill(cr);
        }
    }
    cairo_surface_t* s = PictureSurface(p);
    const double scale = pl.w / p.width;
    cairo_translate(cr, pl.x, pl.y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the source pattern, so it is set after the source. Nearest keeps
    // enlarged pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), scale >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    // Drops the clip and the scaling, so the label and the next picture use sheet coordinates
    // again.
    cairo_restore(cr);
    cairo_surface_destroy(s);
    // Keeps the part after the last slash; without one, rfind's npos + 1 wraps to 0 and the whole
    // name stays.
    const std::string folder = p.folder.substr(p.folder.rfind('/') + 1);
    DrawText(sheet, folder + "/" + p.name + " " + std::to_string(p.width) + "×" + std::to_string(p.height),
             pl.x, pl.y + pl.h + 1, label);
  }
  cairo_surface_flush(sheet.surface());
  if (cairo_surface_write_to_png(sheet.surface(), png.string().c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + png.string());
}
