// Review aid: composes a few whole screens (title, a busy play frame, a dialogue, the opening)
// from the generated pictures the way the game places them, so the look can be judged as a
// player sees it. Not part of the data.
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Generators.h"
#include "Random.h"
#include "Text.h"

namespace {

// Draws are painted straight onto one 640 × 480 canvas, so call order is depth order. Pictures are
// looked up by path and turned into cairo surfaces the first time they are needed.
class Screen {
 public:
  explicit Screen(const PictureSet& pictures) : canvas_(640, 480) {
    // The key has no ".bmp", unlike RelativePath(). Should two pictures share a path, the later
    // one wins. Only the address is kept, so the set must outlive the Screen and must not grow or
    // move meanwhile.
    for (const Picture& p : pictures) byPath_[p.folder + "/" + p.name] = &p;
    SetColour(canvas_.cr(), Hex(0x000000));
    cairo_paint(canvas_.cr());
  }
  ~Screen() {
    for (auto& [k, s] : surfaces_) cairo_surface_destroy(s);
  }

  // Draws picture `path` with its top-left at (x, y), scaled, with alpha; additive if asked.
  void Draw(const std::string& path, double x, double y, double alpha = 1, bool add = false, double scale = 1,
            double grey = 1) {
    // An unknown path draws nothing and raises no error, so a picture absent from the set shows up
    // only as a gap in the mock.
    cairo_surface_t* s = Surface(path);
    if (!s) return;
    cairo_t* cr = canvas_.cr();
    cairo_save(cr);
    // Translating before scaling keeps x and y in screen pixels; the other way round, a scale of
    // 0.6 would shrink the position too.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    if (add) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source_surface(cr, s, 0, 0);
    // A grey vertex colour on an additive draw scales what is added, like a lower alpha.
    if (add) alpha *= grey;
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }
  void DrawCentred(const std::string& path, double cx, double cy, double alpha = 1, bool add = false) {
    const Picture* p = Find(path);
    if (p) Draw(path, cx - p->width / 2.0, cy - p->height / 2.0, alpha, add);
  }
  // The origin moves to (cx, cy) and the picture is painted half its size up and left of it, so it
  // turns about its own middle. With y pointing down, positive degrees turn clockwise: -90 makes a
  // picture that points right point up.
  void DrawRotated(const std::string& path, double cx, double cy, double degrees, double alpha = 1,
                   bool add = false) {
    const Picture* p = Find(path);
    cairo_surface_t* s = Surface(path);
    if (!p || !s) return;
    cairo_t* cr = canvas_.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * Pi / 180);
    if (add) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source_surface(cr, s, -p->width / 2.0, -p->height / 2.0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }
  // One 48 × 48 cell of an 8 × 2 sheet, centred on (cx, cy), added to the screen.
  void DrawCell(const std::string& path, int cell, double cx, double cy) {
    cairo_surface_t* s = Surface(path);
    if (!s) return;
    cairo_t* cr = canvas_.cr();
    cairo_save(cr);
    // cairo_paint fills the whole clip region, so without this rectangle the neighbouring cells
    // would be added as well.
    cairo_rectangle(cr, cx - 24, cy - 24, 48, 48);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    // Shifts the whole sheet so that the wanted cell lands in the clip. Cell 12 is column 4, row
    // 1, so the sheet starts 192 pixels left of and 48 above the clip's corner.
    cairo_set_source_surface(cr, s, cx - 24 - (cell % 8) * 48, cy - 24 - (cell / 8) * 48);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // x is the right edge of the number, with 20 pixels per digit before scaling. 321 at x = 600 and
  // scale 0.6 puts its digits at 564, 576 and 588.
  void Number(double x, double y, double scale, long value) {
    const std::string text = std::to_string(value);
    const int n = int(text.size());
    for (int i = 0; i < n; ++i)
      Draw("Graphic/Else/" + std::string(1, text[size_t(i)]), x - scale * 20 * (n - i), y, 1, false, scale);
  }
  void Text(const std::string& s, double x, double y) {
    TextStyle st;
    st.size = 20;
    st.top = st.bottom = pal::White;
    DrawText(canvas_, s, x, y, st);
  }
  // Steps by 256 whatever the picture's size: three columns by two rows cover the screen, and the
  // canvas edge cuts off the rest. A smaller picture would leave gaps.
  void Tile(const std::string& path, double alpha) {
    for (int y = 0; y < 480; y += 256)
      for (int x = 0; x < 640; x += 256) Draw(path, x, y, alpha);
  }
  [[nodiscard]] const Picture* Find(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
  }
  void Save(const std::filesystem::path& file) {
    cairo_surface_flush(canvas_.surface());
    if (cairo_surface_write_to_png(canvas_.surface(), file.string().c_str()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write " + file.string());
  }

 private:
  // The returned surface stays owned by surfaces_ and is freed in the destructor, so callers must
  // not destroy it. A missing picture gives null and is not cached.
  cairo_surface_t* Surface(const std::string& path) {
    if (auto it = surfaces_.find(path); it != surfaces_.end()) return it->second;
    const Picture* p = Find(path);
    if (!p) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p->width, p->height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x) {
        const uint8_t* c = &p->rgb[(size_t(y) * p->width + x) * 3];
        // Only an exact match of all three bytes is transparent; a picture without a key is opaque
        // throughout.
        const bool keyed = p->key && c[0] == (*p->key)[0] && c[1] == (*p->key)[1] && c[2] == (*p->key)[2];
        // ARGB32 holds premultiplied colour in a native-endian word. Alpha here is either 0 or
        // 255, so the colour needs no multiplying, but a transparent pixel must be zero in every
        // channel.
        const uint32_t v = keyed ? 0u : (0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        std::memcpy(data + size_t(y) * stride + x * 4, &v, 4);
      }
    // Cairo has to be told that the pixels were written behind its back, or it may use stale
    // contents.
    cairo_surface_mark_dirty(s);
    surfaces_[path] = s;
    return s;
  }

  Canvas canvas_;
  // Borrowed pointers into the caller's PictureSet.
  std::map<std::string, const Picture*> byPath_;
  std::map<std::string, cairo_surface_t*> surfaces_;
};

void Title(const PictureSet& pics, const std::filesystem::path& dir) {
  Screen s(pics);
  s.Draw("Graphic/Back/0", 0, 0);
  s.Draw("Graphic/Other/12", 50, 50);
  const int items[] = {10, 11, 13, 15};
  // The first item is shown as selected, at full strength; the others are dimmed to 0x77 / 255,
  // about 0.47.
  for (int i = 0; i < 4; ++i)
    s.Draw("Graphic/Else/" + std::to_string(items[i]), 500, 200 + 30 * i, 1, true, 1,
           i == 0 ? 1 : 0x77 / 255.0);
  s.Save(dir / "mock_title.png");
}

void Play(const PictureSet& pics, const std::filesystem::path& dir) {
  Screen s(pics);
  s.Tile("Graphic/Back/4", 1);
  // Painted at full alpha, so the layer below shows only through this picture's key-coloured
  // pixels.
  s.Tile("Graphic/Back/19", 1);
  const double ox = 30, oy = 15;
  // Enemies with halos, the boss, bullets in rings of every kind, the ship and its shots.
  s.DrawRotated("Graphic/Effect/10", ox + 200, oy + 110, 20, 136 / 255.0, true);
  s.DrawCentred("Graphic/Enemy/boss/0", ox + 200, oy + 110);
  for (int i = 0; i < 5; ++i) {
    s.DrawRotated("Graphic/Effect/10", ox + 60 + i * 70, oy + 40 + (i % 2) * 30, i * 40, 136 / 255.0, true);
    s.DrawCentred("Graphic/Enemy/small/" + std::to_string(i), ox + 60 + i * 70, oy + 40 + (i % 2) * 30);
  }
  const int groups[] = {10, 20, 30, 50, 70, 80, 100, 60, 40};
  for (int g = 0; g < 9; ++g)
    for (int k = 0; k < 16; ++k) {
      // Sixteen bullets stand 22.5° apart. Each ring is 22 pixels wider than the last and turned a
      // further 0.2 radians, so bullets of neighbouring rings don't line up.
      const double a = k * 2 * Pi / 16 + g * 0.2, r = 40 + g * 22;
      const double x = ox + 200 + r * std::cos(a), y = oy + 110 + r * std::sin(a) * 0.9;
      if (y > oy + 445) continue;
      // The colour index wraps at ten: ring 1, bullet 9 gives picture 20. Groups 10 and 80 stay
      // upright, while the rest turn with their angle on the ring.
      s.DrawRotated("Graphic/Bullet/" + std::to_string(groups[g] + (k + g) % 10), x, y,
                    (groups[g] == 10 || groups[g] == 80) ? 0 : a * 180 / Pi);
    }
  for (int i = 0; i < 6; ++i) {
    s.DrawRotated("Graphic/Bullet/" + std::to_string(112 + (i % 2) * 10), ox + 340, oy + 200 + i * 8, 90, 1);
  }
  for (int i = 0; i < 5; ++i)
    s.DrawRotated("Graphic/Bullet/0", ox + 185 + i * 7, oy + 340 - i * 25, -90, 85 / 255.0);
  s.DrawCentred("Graphic/Player/1", ox + 200, oy + 400);
  // Same centre as the ship and drawn after it, so the marker's hit point stays visible on the
  // hull.
  s.DrawCentred("Graphic/Player/11", ox + 200, oy + 400);
  s.DrawCentred("Graphic/Else/21", ox + 120, oy + 300);
  s.DrawCentred("Graphic/Else/22", ox + 140, oy + 320);
  for (int i = 0; i < 3; ++i) s.DrawCell("Graphic/Effect/1", 2 + i * 5, ox + 80 + i * 120, oy + 250);
  // HUD.
  s.Draw("Graphic/Else/25", 0, 0);
  const struct {
    int label, y;
    long value;
  } rows[] = {{43, 40, 12500000}, {42, 60, 3456780}, {44, 90, 18034}, {39, 170, 321}};
  for (const auto& r : rows) {
    s.Draw("Graphic/Else/" + std::to_string(r.label), 430, r.y);
    s.Number(600, r.y, 0.6, r.value);
  }
  s.Draw("Graphic/Else/40", 430, 120);
  s.Draw("Graphic/Else/41", 430, 140);
  for (int i = 0; i < 2; ++i) s.Draw("Graphic/Else/31", 500 + 20 * i, 120);
  for (int i = 0; i < 3; ++i) s.Draw("Graphic/Else/32", 500 + 20 * i, 140);
  for (int i = 0; i < 4; ++i) s.Draw("Graphic/Else/29", 440 + 50 * i, 200);
  s.Draw("Graphic/Else/30", 50, 20, 1, false, 1);  // boss bar (unstretched here)
  s.Number(400, 50, 0.4, 2450000);
  // Two digits at 12 pixels each run from 26 to 50, ending where the boss bar begins.
  s.Number(50, 15, 0.6, 27);
  s.Draw("Graphic/Else/54", 170, 150, 0.6);
  s.Draw("Graphic/Else/55", 200, 250);
  s.Draw("Graphic/Else/66", 470, 300);
  s.Number(600, 450, 0.6, 6000);
  s.Save(dir / "mock_play.png");
}

void Dialogue(const PictureSet& pics, const std::filesystem::path& dir) {
  Screen s(pics);
  s.Tile("Graphic/Back/6", 1);
  s.Draw("Graphic/Else/25", 0, 0);
  s.Draw("Graphic/Enemy/boss/11", 0, 150);
  s.Draw("Graphic/Enemy/boss/26", 300, 150);
  // The 300-pixel portraits reach down to y = 450, so the box has to be drawn after them to lie
  // over their lower part.
  s.Draw("Graphic/Else/20", 30, 340);
  s.Text("ツヅレ「月の糸に触れた者は、もう帰れない。", 50, 360);
  s.Text("　　　　この天蓋ごと、あなたを織り込んであげる」", 50, 390);
  s.Save(dir / "mock_dialogue.png");

  Screen side(pics);
  side.Draw("Graphic/Back/25", 0, 0);
  side.Draw("Graphic/Back/31", 60, 0);
  side.Draw("Graphic/Back/35", 340, 0);
  side.Draw("Graphic/Else/20", 30, 340);
  side.Text("ツムギ「その糸、ほどかせてもらうよ！」", 50, 360);
  side.Save(dir / "mock_sideways.png");
}

void Menus(const PictureSet& pics, const std::filesystem::path& dir) {
  Screen s(pics);
  s.Draw("Graphic/Back/20", 0, 0);
  // Parallel arrays, one entry per title: four in the left column, three in the right. The third
  // is lit as the selected one.
  const int xs[] = {50, 50, 50, 50, 350, 350, 350}, ys[] = {100, 150, 200, 250, 100, 150, 200};
  for (int i = 0; i < 7; ++i)
    s.Draw("Graphic/Else/" + std::to_string(70 + i), xs[i], ys[i], 1, true, 1, i == 2 ? 1 : 0.47);
  s.Draw("Graphic/Else/20", 30, 340);
  s.Text("夜空を織る糸　作曲：織部響", 50, 360);
  s.Text("タイトルの曲。静かな夜に一本ずつ星の糸を張っていくような、", 50, 380);
  s.Save(dir / "mock_music.png");

  Screen o(pics);
  o.Draw("Graphic/Back/30", 0, 0);
  // The width is needed to centre the logo on x = 300, hence the lookup before drawing; without
  // the picture the background is saved alone.
  if (const Picture* logo = o.Find("Graphic/Other/9"))
    o.Draw("Graphic/Other/9", 300 - logo->width / 2.0, 200);
  o.Save(dir / "mock_opening.png");
}

// Every bullet group in its ten colours, and the ship's shots as the game draws them, over one
// stage layer or spell background at full strength: the hardest case for reading a bullet.
void Readability(const PictureSet& pics, const std::filesystem::path& dir) {
  // Backgrounds 2–19 and 40–59 give 38 images, each named after its background number.
  std::vector<int> backs;
  for (int n = 2; n <= 19; ++n) backs.push_back(n);
  for (int n = 40; n <= 59; ++n) backs.push_back(n);
  for (int back : backs) {
    Screen s(pics);
    s.Tile("Graphic/Back/" + std::to_string(back), 1);
    const int groups[] = {10, 20, 30, 40, 50, 60, 70, 80, 100};
    for (int g = 0; g < 9; ++g)
      for (int k = 0; k < 10; ++k) {
        // Odd rows shift by half a column. The grid ends at x = 420, which leaves the right side
        // free for the ship's shots.
        const double x = 40 + k * 40 + (g % 2) * 20, y = 30 + g * 42;
        s.DrawRotated("Graphic/Bullet/" + std::to_string(groups[g] + k), x, y, groups[g] == 80 ? 0 : -60);
      }
    for (int i = 0; i < 8; ++i)
      s.DrawRotated("Graphic/Bullet/0", 470 + (i % 2) * 14, 40 + i * 50, -90, 85 / 255.0);
    for (int i = 0; i < 6; ++i)
      s.DrawRotated("Graphic/Bullet/" + std::to_string(110 + i * 3), 560, 60 + i * 70, 90);
    s.Save(dir / ("readability_" + std::to_string(back) + ".png"));
  }
}

}  // namespace

void WriteMockScreens(const PictureSet& pictures, const std::filesystem::path& dir) {
  // Must come first, because Save opens its files in this directory and throws if it can't write,
  // which would end the run before the remaining screens.
  std::filesystem::create_directories(dir);
  WriteTunnelPreviews(pictures, dir);
  Title(pictures, dir);
  Play(pictures, dir);
  Dialogue(pictures, dir);
  Menus(pictures, dir);
  Readability(pictures, dir);
}
