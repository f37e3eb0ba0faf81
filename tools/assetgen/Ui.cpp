// Graphic/Else: digits, title and confirmation items, HUD labels, overlays over the play field,
// the dialogue window and adventure panel, items and icons, and the spell-card result texts.
// Magenta key. Items the title adds to the screen are light on black; everything else is drawn
// with an ink outline so it reads over any background.
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Generators.h"
#include "UiKit.h"

namespace {

const char* Folder = "Graphic/Else";
constexpr int TitleItemRoom = 130;

// Shared by the menu, difficulty and option texts, so a change here alters all three groups
// together.
KeySpec Additive() {
  return keys::Add(keys::Magenta);
}
// Shared by the HUD labels and the spell-card result texts. The ink matte matches the dark outline
// those texts carry at their edges.
KeySpec Outlined() {
  return keys::CutOnto(keys::Magenta, InkMatte, 60);
}

void Digits(PictureSet& out) {
  TextStyle s;
  s.size = 32;
  s.top = pal::White;
  s.bottom = Hex(0xB8CCFF);
  s.outline = pal::Ink;
  s.outlineWidth = 1.8;
  s.emphasise = true;
  for (int d = 0; d < 10; ++d) {
    // Every digit gets the same cell and is centred by its ink, so a narrow 1 sits in the middle
    // and a number does not shift when its digits change.
    Canvas cv(20, 28);
    DrawTextCentred(cv, std::to_string(d), 10, 14, s);
    out.push_back(ToPicture(cv, Folder, std::to_string(d), keys::Cut(keys::Magenta, 100)));
  }
}

void MenuItems(PictureSet& out) {
  const struct {
    int number;
    const char* text;
    double size;
  } items[] = {
      {10, "ゲーム開始", 20}, {11, "エクストラ", 20}, {13, "その他", 20}, {15, "終了", 20},
      {12, "音楽室", 22},     {35, "はじめる", 22},   {36, "もどる", 22},
  };
  // The title's four items stand at x 500: at most 130 wide.
  for (const auto& item : items)
    out.push_back(TextPicture(Folder, std::to_string(item.number), item.text, MenuStyle(item.size),
                              Additive(), 0, 34, 4,
                              item.number == 12 || item.number > 15 ? EnglishRoom : TitleItemRoom));
  // 34: the extra-stage question, two lines.
  Canvas cv(330, 70);
  DrawText(cv, "エクストラステージに挑みますか？", 8, 6, MenuStyle(19));
  TextStyle hint = MenuStyle(14);
  hint.bottom = pal::Thread;
  DrawText(cv, "ショット：開始　　ボム：もどる", 28, 40, hint);
  out.push_back(ToPicture(cv, Folder, "34", Additive()));
}

// The difficulty row under the confirmations: 易 普 難 極, each a large character over its name,
// in the menu's moonlight (the title lights one and greys the others); 28 the caption above.
void DifficultyItems(PictureSet& out) {
  const struct {
    int number;
    const char* mark;
    const char* name;
  } items[] = {{23, "易", "EASY"}, {24, "普", "NORMAL"}, {26, "難", "HARD"}, {27, "極", "LUNATIC"}};
  TextStyle name = MenuStyle(12);
  name.letterSpacing = 1;
  for (const auto& item : items) {
    Canvas cv(80, 62);
    DrawTextCentred(cv, item.mark, 40, 22, MenuStyle(30));
    DrawTextCentred(cv, item.name, 40, 50, name);
    out.push_back(ToPicture(cv, Folder, std::to_string(item.number), Additive()));
  }
  out.push_back(TextPicture(Folder, "28", "難易度", MenuStyle(18), Additive(), 0, 30, 4, TitleItemRoom));
}

// 81–99: the options screen and its pages, in the menu's moonlight like the title's items: the
// sub-menu's item, the page captions, the options' labels and the actions of the key settings.
void OptionItems(PictureSet& out) {
  const struct {
    int number;
    const char* text;
  } items[] = {{81, "オプション"},     {82, "BGM音量"},         {83, "効果音量"}, {84, "画面の倍率"},
               {85, "フルスクリーン"}, {86, "なめらかに拡大"},  {87, "FPS表示"},  {88, "キー設定"},
               {89, "記録"},           {90, "初期設定に戻す"},  {91, "もどる"},   {95, "ショット"},
               {96, "ボム"},           {97, "低速移動"},        {98, "ポーズ"},   {99, "終了"},
               {113, "スペル名表示"},  {114, "言語 / Language"}};
  for (const auto& item : items)
    out.push_back(
        TextPicture(Folder, std::to_string(item.number), item.text, MenuStyle(20), Additive(), 0, 30, 4));
  const struct {
    int number;
    const char* text;
  } captions[] = {{92, "オプション"}, {93, "キー設定"}, {94, "記録"}};
  // The records' caption stands left of the difficulty marks (x 160).
  for (const auto& c : captions)
    out.push_back(TextPicture(Folder, std::to_string(c.number), c.text, MenuStyle(30), Additive(), 0, 44, 6,
                              c.number == 94 ? 100 : EnglishRoom));
}

void HudLabels(PictureSet& out) {
  // Small labels at size 14. グレイズ occurs again among the rows below at size 20, as its own picture
  // 52, because the two are drawn separately and not scaled from one another.
  const struct {
    int number;
    const char* text;
  } labels[] = {{43, "目標"}, {42, "スコア"}, {44, "時間"}, {40, "残機"}, {41, "ボム"}, {39, "グレイズ"}};
  for (const auto& l : labels)
    out.push_back(
        TextPicture(Folder, std::to_string(l.number), l.text, LabelStyle(14), Outlined(), 66, 18, 8));
  const struct {
    int number;
    const char* text;
  } rows[] = {{49, "クリアボーナス"}, {50, "プレイ時間"}, {52, "グレイズ"}, {53, "倍率"}};
  for (const auto& r : rows)
    out.push_back(
        TextPicture(Folder, std::to_string(r.number), r.text, LabelStyle(20), Outlined(), 200, 26, 4));
}

void SpellTexts(PictureSet& out) {
  // The three results share a size and a key and differ in text and colours. No box numbers are
  // passed, unlike for the HUD labels.
  out.push_back(TextPicture(Folder, "45", "ボーナス",
                            TitleStyle(30, pal::White, pal::Thread, pal::ThreadDeep), Outlined()));
  out.push_back(TextPicture(Folder, "46", "スペルカード取得！",
                            TitleStyle(30, Hex(0xFFF8D8), pal::Thread, pal::Rose), Outlined()));
  out.push_back(TextPicture(Folder, "47", "取得失敗……", TitleStyle(30, pal::Moon, Hex(0x7A8AC0), pal::Indigo),
                            Outlined()));
}

// 16, 17, 18: overlays over the whole play field, drawn at about half opacity.
void Overlay(PictureSet& out, int number, const char* caption, const char* hint, bool resultRows) {
  // The gradient is painted over the whole canvas before anything else, so no pixel is left empty
  // and the solid key at the end is enough.
  Canvas cv(400, 450);
  cairo_t* cr = cv.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 450);
  AddColourStop(p, 0, pal::Night);
  AddColourStop(p, 0.5, pal::Void);
  AddColourStop(p, 1, pal::Night);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // The webs sit in opposite corners; the corner number has to go with the coordinates, 0 at the
  // top left and 2 at the bottom right.
  WebCorner(cr, 0, 0, 150, 0, pal::MoonBlue, 0.35);
  WebCorner(cr, 400, 450, 150, 2, pal::MoonBlue, 0.35);
  cairo_rectangle(cr, 4, 4, 392, 442);
  SetColour(cr, pal::Thread, 0.7);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  const TextStyle big = TitleStyle(36, pal::White, pal::Thread, pal::Rose);
  // With result rows the caption moves up to y = 42 and the hint down to 400, which frees the
  // middle for rows and total. Without them both stay near the centre.
  if (resultRows) {
    DrawTextCentred(cv, caption, 200, 42, big);
    // Guides under the four result rows (screen y 100–220) and the total (y 300).
    for (int row = 0; row < 4; ++row) {
      // Gives guides at 111, 151, 191 and 231. The step of 40 follows the spacing of the rows on
      // screen, so both have to change together, and the last guide must stay above the total line
      // at 274.
      const double y = 100 - 15 + 26 + row * 40;
      cairo_move_to(cr, 12, y);
      cairo_line_to(cr, 388, y);
      SetColour(cr, pal::MoonBlue, 0.5);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    cairo_move_to(cr, 12, 274);
    cairo_line_to(cr, 388, 274);
    SetColour(cr, pal::Thread, 0.9);
    // Thicker and less transparent than the row guides, to set the total apart from the rows it
    // adds up.
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    DrawText(cv, "合計", 14, 282, LabelStyle(24));
  } else {
    DrawTextCentred(cv, caption, 200, 200, big);
  }
  TextStyle small = LabelStyle(16);
  small.top = pal::Moon;
  small.bottom = pal::MoonBlue;
  DrawTextCentred(cv, hint, 200, resultRows ? 400 : 250, small);
  out.push_back(ToPicture(cv, Folder, std::to_string(number), keys::Solid(keys::Magenta)));
}

void Windows(PictureSet& out) {
  {
    // The web corners sit 8 pixels inside the panel, so 572 and 122 come from 580 − 8 and 130 − 8.
    // Resizing the canvas means changing the panel and these points as well.
    Canvas cv(580, 130);
    ThreadPanel(cv, 0, 0, 580, 130, 10, Hex(0x1E2660), Hex(0x0C1030));
    WebCorner(cv.cr(), 8, 8, 46, 0, pal::MoonBlue, 0.35);
    WebCorner(cv.cr(), 572, 122, 46, 2, pal::MoonBlue, 0.35);
    out.push_back(ToPicture(cv, Folder, "20", keys::Cut(keys::Magenta, 110)));
  }
  {
    // Follows the same inset: 532 and 412 are 540 − 8 and 420 − 8.
    Canvas cv(540, 420);
    ThreadPanel(cv, 0, 0, 540, 420, 12, Hex(0x28306C), Hex(0x0C1030));
    WebCorner(cv.cr(), 8, 8, 90, 0, pal::MoonBlue, 0.4);
    WebCorner(cv.cr(), 532, 412, 90, 2, pal::MoonBlue, 0.4);
    out.push_back(ToPicture(cv, Folder, "19", keys::Cut(keys::Magenta, 110)));
  }
}

// A 16 × 16 token: a rounded gem with a glyph.
void Token(PictureSet& out, int number, Rgb top, Rgb bottom, const char* glyph) {
  Canvas cv(16, 16);
  cairo_t* cr = cv.cr();
  // The margin of 1 pixel makes room for the ink outline. At 1.2 wide it reaches 0.6 beyond the
  // shape, which leaves 0.4 to the picture's edge.
  RoundedRect(cr, 1, 1, 14, 14, 4);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, 15);
  AddColourStop(p, 0, top);
  AddColourStop(p, 1, bottom);
  FillAndOutline(cr, p, pal::Ink, 1.2);
  // An inner line set 1.2 further in on all sides, with a corner radius smaller by 1 so that it
  // follows the gem's shape.
  RoundedRect(cr, 2.2, 2.2, 11.6, 11.6, 3);
  SetColour(cr, pal::Thread);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  TextStyle s;
  s.size = 11;
  s.top = s.bottom = pal::White;
  // Half the gem's lower colour, so the glyph's edge is a darker shade of the gem itself and not
  // plain ink.
  s.outline = Scale(bottom, 0.5);
  s.outlineWidth = 0.8;
  s.emphasise = true;
  DrawTextCentred(cv, glyph, 8, 8, s);
  out.push_back(ToPicture(cv, Folder, std::to_string(number), keys::Cut(keys::Magenta, 110)));
}

void Icons(PictureSet& out) {
  Token(out, 21, Hex(0xFF7A8A), Hex(0xB01830), "P");
  Token(out, 22, Hex(0x8AC8FF), Hex(0x2848B0), "★");
  // 31: a life — a tiny star shuttle.
  {
    Canvas cv(16, 16);
    cairo_t* cr = cv.cr();
    // Body and two wings are three closed sub-paths, filled together so that one gradient runs
    // over them all. The shape mirrors about x = 8: paired x values add up to 16, as 10.5 and 5.5
    // or 14.5 and 1.5, and an edit to one side needs its partner.
    cairo_move_to(cr, 8, 1);
    cairo_curve_to(cr, 10.5, 4, 11, 9, 10, 14);
    cairo_line_to(cr, 6, 14);
    cairo_curve_to(cr, 5, 9, 5.5, 4, 8, 1);
    cairo_close_path(cr);
    cairo_move_to(cr, 6.5, 7);
    cairo_line_to(cr, 1.5, 12.5);
    cairo_line_to(cr, 6, 11.5);
    cairo_close_path(cr);
    cairo_move_to(cr, 9.5, 7);
    cairo_line_to(cr, 14.5, 12.5);
    cairo_line_to(cr, 10, 11.5);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, 14);
    AddColourStop(p, 0, pal::White);
    AddColourStop(p, 1, Hex(0xFF8AB0));
    FillAndOutline(cr, p, pal::Ink, 1.1);
    out.push_back(ToPicture(cv, Folder, "31", keys::Cut(keys::Magenta, 110)));
  }
  // 32: a bomb — a golden star.
  {
    Canvas cv(16, 16);
    cairo_t* cr = cv.cr();
    StarPath(cr, 8, 8.6, 5, 7.2, 3.2, 0);
    // The inner circle is shifted to (7, 7) against the outer one at (8, 8), which moves the
    // highlight to the upper left.
    cairo_pattern_t* p = cairo_pattern_create_radial(7, 7, 0, 8, 8, 7.5);
    AddColourStop(p, 0, pal::White);
    AddColourStop(p, 0.5, pal::Thread);
    AddColourStop(p, 1, pal::ThreadDeep);
    FillAndOutline(cr, p, pal::Ink, 1.1);
    out.push_back(ToPicture(cv, Folder, "32", keys::Cut(keys::Magenta, 110)));
  }
  // 29: a shield pip, 5 pixels high; 30: the boss life bar, stretched to 350 × 2.
  {
    Canvas cv(44, 5);
    cairo_t* cr = cv.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 5);
    AddColourStop(p, 0, Hex(0xC8FFFF));
    AddColourStop(p, 0.5, pal::Teal);
    AddColourStop(p, 1, Hex(0x1A6A88));
    cairo_set_source(cr, p);
    // A radius of 2.5 is half the height, so the ends are full half circles.
    RoundedRect(cr, 0, 0, 44, 5, 2.5);
    cairo_fill(cr);
    out.push_back(ToPicture(cv, Folder, "29", keys::Cut(keys::Magenta, 110)));
  }
  {
    // Colour changes from top to bottom alone and all columns are alike, so stretching the bar
    // sideways shows no distortion. It has no outline or rounded ends, which would be pulled out
    // of shape.
    Canvas cv(16, 4);
    cairo_t* cr = cv.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 4);
    AddColourStop(p, 0, Hex(0xFFE0EA));
    AddColourStop(p, 0.5, pal::Rose);
    AddColourStop(p, 1, Hex(0xC02860));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    out.push_back(ToPicture(cv, Folder, "30", keys::Solid(keys::Magenta)));
  }
}

}  // namespace

// Takes a set that may already hold pictures and appends to it. The number in a helper becomes the
// picture's name, so a new item needs one not yet used in these tables; no duplicate check is made
// here.
void AddUi(PictureSet& out) {
  Digits(out);
  MenuItems(out);
  DifficultyItems(out);
  OptionItems(out);
  HudLabels(out);
  SpellTexts(out);
  Overlay(out, 16, "一時停止", "ショットで再開　／　Esc でタイトルへ", false);
  // The last argument turns on the guides and the total, which just this overlay needs because
  // results are shown over it.
  Overlay(out, 17, "ステージクリア", "ショットで次へ", true);
  Overlay(out, 18, "ゲームオーバー", "ショットでタイトルへ", false);
  Windows(out);
  Icons(out);
  AddSidePanel(out);
}
