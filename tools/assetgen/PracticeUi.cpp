// Graphic/Else 115–129 and 140–167: the practice screens, in the title's style — the sub-menu's two items,
// the rows of the stage practice menu, the card list's column captions (123 and 129), the keys' hints, and
// the caption, frame and fill of the bar shown while the game runs ahead to a practised card.
#include <string>

#include "Canvas.h"
#include "Generators.h"
#include "UiKit.h"

namespace {

const char* Folder = "Graphic/Else";

KeySpec Additive() {
  return keys::Add(keys::Magenta);
}

void Item(PictureSet& out, int number, const char* text, double size, int height = 34,
          int englishRoom = EnglishRoom) {
  out.push_back(TextPicture(Folder, std::to_string(number), text, MenuStyle(size), Additive(), 0, height, 4,
                            englishRoom));
}

// The room of a line across the screen (hints, messages).
constexpr int LineRoom = 600;
// The card list's columns: the captures' and attempts' figures are 70 apart.
constexpr int ColumnRoom = 64;

void Hint(PictureSet& out, int number, const char* text) {
  TextStyle hint = MenuStyle(14);
  hint.bottom = pal::Thread;
  out.push_back(TextPicture(Folder, std::to_string(number), text, hint, Additive(), 0, 24, 4, LineRoom));
}

// 121: the power row's decimal point, half a digit wide and a digit high, lit like the digits.
void DecimalPoint(PictureSet& out) {
  Canvas cv(10, 28);
  cairo_t* cr = cv.cr();
  cairo_arc(cr, 5, 21, 2.8, 0, 6.283185307179586);
  SetColour(cr, pal::White);
  cairo_fill(cr);
  out.push_back(ToPicture(cv, Folder, "121", Additive()));
}

// 125: the bar's frame, 404 × 16; 126: its fill, 400 × 12, stretched to the part done.
void SeekBar(PictureSet& out) {
  {
    Canvas cv(404, 16);
    cairo_t* cr = cv.cr();
    RoundedRect(cr, 1, 1, 402, 14, 4);
    SetColour(cr, Hex(0x0C1030), 0.85);
    cairo_fill_preserve(cr);
    SetColour(cr, pal::Thread, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    out.push_back(ToPicture(cv, Folder, "125", keys::Cut(keys::Magenta, 110)));
  }
  {
    Canvas cv(400, 12);
    cairo_t* cr = cv.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 12);
    AddColourStop(p, 0, Hex(0xE8F4FF));
    AddColourStop(p, 0.5, pal::MoonBlue);
    AddColourStop(p, 1, Hex(0x2848B0));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    out.push_back(ToPicture(cv, Folder, "126", keys::Solid(keys::Magenta)));
  }
}

}  // namespace

void AddPracticeUi(PictureSet& out) {
  Item(out, 115, "ステージ練習", 22);
  Item(out, 116, "スペルカード練習", 22);
  Item(out, 117, "ステージ", 20);
  Item(out, 118, "残機", 20);
  Item(out, 119, "ボム", 20);
  Item(out, 120, "パワー", 20);
  DecimalPoint(out);
  Item(out, 122, "EX", 18, 30);
  Item(out, 123, "取得", 16, 26, ColumnRoom);
  Item(out, 129, "挑戦", 16, 26, ColumnRoom);
  Item(out, 124, "スペルカードへ移動中……", 22, 34, LineRoom);
  SeekBar(out);
  Hint(out, 127, "↑↓：選ぶ　←→：変える　ショット：開始　ボム：もどる");
  Hint(out, 128, "↑↓：選ぶ　←→：ステージ　ショット：開始　ボム：もどる");
  // The pause's menu (its third item is the options' own 81).
  Item(out, 140, "再開", 22);
  Item(out, 141, "やり直す", 22);
  Item(out, 142, "タイトルへ", 22);
  // The stage practice's section row and what it offers: the whole stage, a wave (and its
  // number), the mid-boss, the boss.
  Item(out, 143, "区間", 20);
  Item(out, 144, "全体", 20);
  Item(out, 145, "道中", 20);
  Item(out, 146, "中ボス", 20);
  Item(out, 147, "ボス", 20);
  // The trainer's page: its item on the stage practice menu (and heading), its rows, on and off.
  Item(out, 149, "トレーナー", 20);
  Item(out, 150, "無敵", 20);
  Item(out, 151, "残機無限", 20);
  Item(out, 152, "ボム無限", 20);
  Item(out, 153, "パワー固定", 20);
  Item(out, 154, "速度", 20);
  Item(out, 155, "当たり判定表示", 20);
  Item(out, 156, "入力表示", 20);
  Item(out, 157, "被弾記録", 20);
  Item(out, 158, "オン", 20);
  Item(out, 159, "オフ", 20);
  Item(out, 160, "％", 20);
  Item(out, 161, "もどる", 20);
  // The mark of the trainer on the panel.
  Item(out, 163, "トレーナー使用中", 16, 26);
  Hint(out, 164, "↑↓：選ぶ　←→／ショット：変える　ボム：もどる");
  // The seek's captions for a replay's frame and a practised section.
  Item(out, 166, "リプレイを移動中……", 22);
  Item(out, 167, "区間へ移動中……", 22);
}
