// The rankings of Easy, Hard and Lunatic in data/information.ini, shared by the game and the
// settings tool. Normal keeps the 36 keys of section Score; each other difficulty ranks the four
// main stages and the extra stage, four places each, in section Records under keys named like
// Normal's: Easy1_1_1 … Easy1_4_4, Easy3_1_1 … Easy3_1_4, then Hard…, then Lunatic….
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr std::string_view DifficultyRecordsSection = "Records";
// The difficulties with keys of their own, in file order (Normal's are the Score keys).
inline constexpr std::array<std::string_view, 3> RecordedDifficultyNames = {"Easy", "Hard", "Lunatic"};
inline constexpr int RankedStageRows = 5;                          // main stages 1–4, then the extra stage
inline constexpr int DifficultyRecordCount = RankedStageRows * 4;  // per difficulty

// The key of value `index` (0–19: row × 4 + place) of a difficulty: "Easy1_1_1" … "Easy3_1_4".
[[nodiscard]] inline std::string DifficultyRecordKey(std::string_view difficulty, int index) {
  const int row = index / 4;
  const int group = row < 4 ? 1 : 3;  // the extra stage ranks in group 3, as Normal's Score3_1_x
  const int stage = row < 4 ? row + 1 : 1;
  return std::string(difficulty) + std::to_string(group) + "_" + std::to_string(stage) + "_" +
         std::to_string(index % 4 + 1);
}
