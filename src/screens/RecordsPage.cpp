// The rankings and the running time, drawn as text rows under the difficulty marks.
#include "screens/RecordsPage.h"

#include <algorithm>
#include <cstdio>

#include "core/GameValues.h"
#include "platform/Input.h"
#include "screens/MenuCanvas.h"

namespace {

// Turns saved rankings into labelled rows, formats the running time, and draws both on a page that
// the left and right keys switch between difficulties. Update reads the keys, changes the page's
// one piece of state, the difficulty, and then calls draw, which builds its rows afresh through
// RecordRows on each call. Leaving is reported to the caller in the returned result, together with
// the key cooldown.
constexpr int Caption = 94;
constexpr int DifficultyMarks[RankCount] = {23, 24, 26, 27};  // 易 普 難 極, as the title's row
constexpr int KeyCooldown = 15;

constexpr int CaptionX = 60, CaptionY = 20;
// The marks stay left of the background's moon.
constexpr int FirstMarkX = 160, MarkStep = 85, MarkY = 14;
constexpr int LabelX = 40, FirstPlaceRight = 260, PlaceStep = 115, HeadingY = 84, FirstRowY = 110,
              RowStep = 30;
constexpr int TimeY = 410;

// The ranking rows of the original file in its order: main stages, the group never ranked, the
// extra stage. Index of the row's first value, label.
struct NormalRow {
  int first;
  const char* label;
};
// The first five entries must stay in the order of game types 1 to 5, because RecordRows takes the
// label of a type from index type - 1: type 5 gives index 4, the extra stage, although its values
// start at 32.
constexpr NormalRow NormalRows[] = {{0, "ステージ1"},  {4, "ステージ2"},   {8, "ステージ3"},
                                    {12, "ステージ4"}, {32, "エクストラ"}, {16, "予備1"},
                                    {20, "予備2"},     {24, "予備3"},      {28, "予備4"}};
constexpr int RankedTypes[] = {1, 2, 3, 4, 5};

// Adding count before the second remainder brings a negative value back into range, as C++
// remainders keep the sign: with count 4, -1 gives 3 and 4 gives 0. The result can therefore index
// DifficultyMarks.
int Wrap(int value, int count) {
  return ((value % count) + count) % count;
}

}  // namespace

std::vector<RecordRow> RecordRows(const TSettings& settings, int difficulty) {
  std::vector<RecordRow> rows;
  // Normal reads the flat Rankings array directly, four values from each row's start, which covers
  // indices 0 to 35; other difficulties go through RankingRowAt and get five rows.
  if (difficulty == RankNormal) {
    for (const NormalRow& r : NormalRows) {
      RecordRow row{r.label, {}};
      for (int place = 0; place < RankingRowSize; ++place)
        row.Places[size_t(place)] = settings.Rankings[size_t(r.first + place)];
      rows.push_back(row);
    }
    return rows;
  }
  for (const int type : RankedTypes)
    rows.push_back({NormalRows[type - 1].label,
                    RankingRowAt(settings.Rankings, settings.DifficultyRankings, difficulty, type)});
  return rows;
}

std::string PlayTimeText(int64_t milliseconds) {
  // A negative time counts as zero and part seconds are dropped: 3725999 ms becomes 3725 s, shown
  // as 1:02:05.
  const int64_t seconds = std::max<int64_t>(milliseconds, 0) / 1000;
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

void TRecordsPage::Open() {
  difficulty_ = RankNormal;
}

PageResult TRecordsPage::Update(bool keysOpen) {
  PageResult result;
  if (keysOpen) {
    TInputKit& input = parts_.Input;
    // Shot and bomb both leave the page, and they win over a direction held in the same frame.
    if (input.ButtonDown(Button::Shot) || input.ButtonDown(Button::Bomb)) {
      PlayMenuSound(parts_.Sound, false);
      result.cooldown = KeyCooldown;
      result.back = true;
    } else if (input.Direction().x != 0) {
      difficulty_ = Wrap(difficulty_ + input.Direction().x, RankCount);
      PlayMenuSound(parts_.Sound, false);
      result.cooldown = KeyCooldown;
    }
  }
  // Drawing comes after the keys, so a new difficulty shows in the same frame.
  draw();
  return result;
}

void TRecordsPage::draw() {
  MenuCanvas& canvas = parts_.Canvas;
  canvas.Item(Caption, CaptionX, CaptionY, true);
  for (int d = 0; d < RankCount; ++d)
    canvas.Item(DifficultyMarks[d], FirstMarkX + MarkStep * d, MarkY, d == difficulty_);
  static constexpr const char* PlaceNames[RankingRowSize] = {"1位", "2位", "3位", "4位"};
  for (int place = 0; place < RankingRowSize; ++place)
    canvas.Text(PlaceNames[place], FirstPlaceRight + PlaceStep * place, HeadingY, false, /*alignRight=*/true);
  const std::vector<RecordRow> rows = RecordRows(parts_.Settings, difficulty_);
  for (size_t i = 0; i < rows.size(); ++i) {
    // Normal's nine rows end at y = 110 + 30 × 8 = 350, which leaves room above the time at 410.
    const int y = FirstRowY + RowStep * int(i);
    canvas.Text(rows[i].Label, LabelX, y, true);
    for (int place = 0; place < RankingRowSize; ++place)
      canvas.Text(std::to_string(rows[i].Places[size_t(place)]), FirstPlaceRight + PlaceStep * place, y,
                  place == 0, /*alignRight=*/true);
  }
  canvas.ChangingText(canvas.Tr("総プレイ時間") + (canvas.English() ? "  " : "　") +
                          PlayTimeText(parts_.Host.RunningMilliseconds()),
                      LabelX, TimeY, true);
}
