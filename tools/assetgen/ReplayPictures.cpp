// Graphic/Else 100–114: the replay screens, in the title's style — the sub-menu item (100), the
// list's heading (101) and key hint (103), the note of an empty list (104), the save screen's
// question (102), its three actions (105 消す, 106 決定, 107 保存しない) and the name label (108).
// Light on black, added to the screen like the title's own items.
#include "Canvas.h"
#include "Generators.h"
#include "UiKit.h"

namespace {

const char* Folder = "Graphic/Else";

KeySpec Additive() {
  return keys::Add(keys::Magenta);
}

}  // namespace

void AddReplayPictures(PictureSet& out) {
  const struct {
    int number;
    const char* text;
    double size;
  } items[] = {
      {100, "リプレイ", 22}, {101, "リプレイ", 30}, {104, "保存されたリプレイはありません", 20},
      {105, "消す", 20},     {106, "決定", 20},     {107, "保存しない", 20},
      {108, "名前", 22},
  };
  for (const auto& item : items)
    out.push_back(TextPicture(Folder, std::to_string(item.number), item.text, MenuStyle(item.size),
                              Additive(), 0, int(item.size * 1.7), 4,
                              item.number == 104 ? 600 : EnglishRoom));
  // 102: the save screen's question and its keys, two lines.
  Canvas question(520, 70);
  DrawText(question, "このゲームをリプレイとして保存しますか？", 8, 6, MenuStyle(22));
  TextStyle hint = MenuStyle(14);
  hint.bottom = pal::Thread;
  DrawText(question, "ショット：文字を選ぶ　ボム：一文字消す　名前なしなら日付で保存", 12, 42, hint);
  out.push_back(ToPicture(question, Folder, "102", Additive()));
  // 103: the list's keys.
  out.push_back(TextPicture(Folder, "103",
                            "ショット：再生　ボム：もどる　再生中 F3〜F5：早送り　ポーズ：一時停止", hint,
                            Additive(), 0, 24, 4, 600));
}
