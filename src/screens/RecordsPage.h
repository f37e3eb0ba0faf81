// The records page of the options screen: the four places of every ranking at one difficulty
// (left and right choose it), by game type and stage, and the game's total running time.
// Normal shows all 36 values of the original rankings, the group never ranked among them.
#pragma once

#include <string>
#include <vector>

#include "core/Settings.h"
#include "screens/OptionsScreen.h"

struct RecordRow {
  std::string Label;  // UTF-8
  TRankingRow Places;
};

class TRecordsPage {
 public:
  explicit TRecordsPage(const OptionsScreenParts& parts) : parts_(parts) {}

  void Open();
  PageResult Update(bool keysOpen);
  [[nodiscard]] int Difficulty() const { return difficulty_; }

 private:
  void draw();

  OptionsScreenParts parts_;
  int difficulty_ = 1;  // RankNormal
};

// The rows the page shows at a difficulty: main stages 1–4 and the extra stage; at Normal also
// the four rows of the group the game never ranks.
[[nodiscard]] std::vector<RecordRow> RecordRows(const TSettings& settings, int difficulty);
// "H:MM:SS" of a time in milliseconds (hours as many as there are).
[[nodiscard]] std::string PlayTimeText(int64_t milliseconds);
