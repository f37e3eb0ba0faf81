// Graphic/Else banners: the stage-title lines (54–65), the music-title banners a stage shows
// when it starts a piece (66–69, 77–80) and the music room's titles (70–76).
//
// Stage titles, two lines per stage: 54/55 stage 1, 56/57 stage 2, 58/59 stage 3, 60/61
// stage 4, 62/63 extra stage, 64/65 special script.
// Music banners: 66 piece 1 (stage 1), 67 piece 2 (stage 2), 68 piece 4 (stage 3), 69 piece 8
// (stage 4), 77 piece 9 (mid-boss), 78 piece 5 (boss), 79 piece 6 (final boss), 80 piece 10
// (extra stage).
#include <algorithm>
#include <string>

#include "Canvas.h"
#include "Generators.h"
#include "UiKit.h"
#include "screens/MusicCatalog.h"

namespace {

const char* Folder = "Graphic/Else";

std::string TitleOf(int piece) {
  for (const MusicPiece& p : MusicCatalog)
    if (p.number == piece) return std::string(p.title);
  return {};
}

void StageTitles(PictureSet& out) {
  const struct {
    const char* night;
    const char* name;
  } stages[] = {
      {"第一夜", "星屑の回廊を抜けて"}, {"第二夜", "硝子の風の迷宮"},   {"第三夜", "鉄の花咲く庭"},
      {"第四夜", "月下、大蜘蛛の天蓋"}, {"番外の夜", "虚空を織るもの"}, {"特別篇", "夢見の糸巻き"},
  };
  for (int i = 0; i < 6; ++i) {
    TextStyle first = TitleStyle(20, Hex(0xFFF2C8), pal::Thread, pal::ThreadDeep);
    first.letterSpacing = 4;
    out.push_back(TextPicture(Folder, std::to_string(54 + 2 * i), stages[i].night, first,
                              keys::CutOnto(keys::Magenta, InkMatte)));
    TextStyle second = TitleStyle(26, pal::White, pal::MoonBlue, Hex(0x4A5AD0));
    out.push_back(TextPicture(Folder, std::to_string(55 + 2 * i), stages[i].name, second,
                              keys::CutOnto(keys::Magenta, InkMatte)));
  }
}

void MusicBanner(PictureSet& out, int number, int piece) {
  const std::string title = TitleOf(piece);
  TextStyle s = LabelStyle(15);
  s.top = pal::White;
  s.bottom = pal::Moon;
  // As wide as the title needs, up to the 210 the banner has beside the play field.
  const TextExtents e = DrawingEnglish() ? MeasureText(title, s) : MeasureJapanese(title, s);
  const int width = std::min(210, int(e.width) + 44);
  Canvas cv(width, 28);
  cairo_t* cr = cv.cr();
  RoundedRect(cr, 1, 1, width - 2, 26, 13);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, width, 0);
  AddColourStop(p, 0, Hex(0x2A2E78));
  AddColourStop(p, 1, pal::Void);
  FillAndOutline(cr, p, pal::Thread, 1.2);
  TextStyle note = LabelStyle(17);
  DrawTextCentred(cv, "♪", 16, 14, note);
  DrawTextMiddleLeft(cv, title, 30, 14, s);
  Picture picture = ToPicture(cv, Folder, std::to_string(number), keys::Cut(keys::Magenta, 110));
  picture.room = 210;
  out.push_back(std::move(picture));
}

constexpr int MusicTitleRoom = 280;

void MusicRoom(PictureSet& out) {
  // The number is no word: only the title is looked up. An English title may take the room of its
  // column (the right one starts at x 350, the screen ends at 640); all seven share one size, the
  // size at which the longest fits.
  auto line = [](int piece, bool english) {
    const std::string number = "No." + std::to_string(piece);
    return english ? number + "  " + Tr(TitleOf(piece)) : number + "　" + TitleOf(piece);
  };
  TextStyle style = MenuStyle(20);
  if (DrawingEnglish()) {
    style.translated = true;
    double scale = 1;
    for (int piece = 1; piece <= 7; ++piece)
      scale = std::min(scale, double(MusicTitleRoom) / ShownTextPictureWidth(line(piece, true), style, 4));
    style.size *= scale;
  }
  for (int piece = 1; piece <= 7; ++piece) {
    const int japaneseWidth = TextPictureWidth(line(piece, false), MenuStyle(20), 4);
    int width = japaneseWidth;
    if (DrawingEnglish())
      width = std::clamp(ShownTextPictureWidth(line(piece, true), style, 4) + 1, japaneseWidth,
                         std::max(japaneseWidth, MusicTitleRoom));
    Picture picture = TextPicture(Folder, std::to_string(69 + piece), line(piece, DrawingEnglish()), style,
                                  keys::Add(keys::Magenta), width, 34, 4);
    picture.room = MusicTitleRoom;
    out.push_back(std::move(picture));
  }
}

}  // namespace

void AddBanners(PictureSet& out) {
  StageTitles(out);
  const int banners[][2] = {{66, 1}, {67, 2}, {68, 4}, {69, 8}, {77, 9}, {78, 5}, {79, 6}, {80, 10}};
  for (const auto& b : banners) MusicBanner(out, b[0], b[1]);
  MusicRoom(out);
}
