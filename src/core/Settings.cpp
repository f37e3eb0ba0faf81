// Reading and writing data/information.ini in the game's fixed orders.
#include "core/Settings.h"

#include <algorithm>
#include <span>
#include <type_traits>

#include "core/GameValues.h"
#include "core/IniFile.h"

namespace {

namespace Keys = SettingsKeys;

// With the offset below, a setting of 80 gives 80 * 50 - 5000 = -1000, ten decibels under full
// level.
constexpr int64_t VolumeLevelPerStep = 50;  // hundredths of a decibel per step of MusicVolume
constexpr int64_t VolumeLevelAtZero = -5000;
constexpr int64_t SilentLevel = -10000;  // the bottom of the sound kit's scale
constexpr int64_t FullLevel = 0;

// Where a difficulty's rankings live in TDifficultyRankings; −1 for Normal, whose rows are the
// Score keys, and for values outside the four difficulties.
int DifficultySlot(int difficulty) {
  // These slots index both DifficultyRankings and RecordedDifficultyNames, so their order must
  // match the names' order, or scores would be saved under another difficulty's keys.
  switch (difficulty) {
    case RankEasy:
      return 0;
    case RankHard:
      return 1;
    case RankLunatic:
      return 2;
    default:
      return -1;
  }
}

// The four stored places of a game type's ranking at a difficulty; empty for a type without one.
// A difficulty outside the four ranks as Normal.
template <class Rankings, class Others>
auto RowAt(Rankings& rankings, Others& others, int difficulty, int gameType) {
  using Value = std::remove_reference_t<decltype(rankings[0])>;
  // Value keeps the const of the array passed in, so this one lookup serves RankingRowAt, which
  // only reads, and RecordRankedScore, which writes through the span.
  const int first = RankingRowIndex(gameType);
  if (first < 0) return std::span<Value>();
  const int slot = DifficultySlot(difficulty);
  if (slot < 0) return std::span<Value>(rankings).subspan(size_t(first), RankingRowSize);
  // The main stages' rows come first, then the extra stage's (Normal's Score3_1_x).
  const int row = first < 16 ? first / RankingRowSize : RankedStageRows - 1;
  // Game type 3 has first = 8, so row 2 and offset 8. The extra stage has first = 32, which
  // divided by 4 would give row 8, past the five rows here; it takes the last row instead.
  return std::span<Value>(others[size_t(slot)]).subspan(size_t(row * RankingRowSize), RankingRowSize);
}

}  // namespace

std::string RankingKey(int index) {
  // Groups 1 and 2 have four stages, group 3 one.
  const int group = index / 16 + 1;
  // Index 21 is group 2, then 21 % 16 = 5 gives stage 2 and 21 % 4 = 1 gives place 2: Score2_2_2.
  const int stage = (index % 16) / 4 + 1;
  const int place = index % 4 + 1;
  return "Score" + std::to_string(group) + "_" + std::to_string(stage) + "_" + std::to_string(place);
}

int MusicVolumeLevel(int32_t musicVolume) {
  // The product is taken in 64 bits because an extreme setting from the file would overflow 32
  // bits before the clamp could act. A setting of 120 comes to 1000 and is held at 0.
  return int(
      std::clamp(int64_t(musicVolume) * VolumeLevelPerStep + VolumeLevelAtZero, SilentLevel, FullLevel));
}

TSettings ReadSettings(const std::string& path) {
  const TIniFile ini(path);
  auto readBool = [&](const SettingsKey& k) { return ini.ReadBool(k.Section, k.Key, false); };
  auto readInteger = [&](const SettingsKey& k) { return ini.ReadInteger(k.Section, k.Key, 0); };
  TSettings s;
  s.FullScreen = readBool(Keys::FullScreen);
  for (int i = 0; i < RankingCount; ++i)
    s.Rankings[size_t(i)] = ini.ReadInteger(Keys::RankingSection, RankingKey(i), 0);
  s.AllCrear = readBool(Keys::AllCrear);
  s.WhetherExtraOpen = readBool(Keys::WhetherExtraOpen);
  s.AllTime = readInteger(Keys::AllTime);
  s.PlayTime = readInteger(Keys::PlayTime);
  s.WhetherMusic = readBool(Keys::WhetherMusic);
  s.MusicVolume = readInteger(Keys::MusicVolume);
  s.SEVolume = readInteger(Keys::SEVolume);
  for (size_t d = 0; d < RecordedDifficultyNames.size(); ++d)
    for (int i = 0; i < DifficultyRecordCount; ++i)
      s.DifficultyRankings[d][size_t(i)] =
          ini.ReadInteger(DifficultyRecordsSection, DifficultyRecordKey(RecordedDifficultyNames[d], i), 0);
  s.Practice = ReadPracticeRecords(ini);
  s.Options = ReadPlayerOptions(ini);
  return s;
}

int32_t AllTimeAtShutdown(int32_t allTimeRead, int32_t startMilliseconds, int32_t nowMilliseconds) {
  // Unsigned subtraction stays right when the millisecond counter passes from positive to
  // negative: from 2147483000 to -2147483000 is 1296 ms. A run longer than 2^32 ms, about 49.7
  // days, loses the whole turns.
  const uint32_t elapsed = uint32_t(nowMilliseconds) - uint32_t(startMilliseconds);
  return int32_t(uint32_t(allTimeRead) + elapsed);  // modular since C++20
}

bool WriteSettings(const std::string& path, const TSettings& values, int32_t startMilliseconds,
                   int32_t nowMilliseconds) {
  TIniFile ini(path);
  if (!ini.Exists()) return false;  // never create the file
  ini.WriteBool(Keys::FullScreen.Section, Keys::FullScreen.Key, values.FullScreen);
  // ScreenMode and DrawTime have no field in TSettings; the same constants are written whatever
  // the file held.
  ini.WriteInteger(Keys::ScreenMode.Section, Keys::ScreenMode.Key, 32);
  ini.WriteString(Keys::DrawTime.Section, Keys::DrawTime.Key, "all");
  for (int i = 0; i < RankingCount; ++i)
    ini.WriteInteger(Keys::RankingSection, RankingKey(i), values.Rankings[size_t(i)]);
  // AllCrear and the three Sound values are read at start-up but not written here, so a change to
  // them in memory is not saved by this function.
  ini.WriteBool(Keys::WhetherExtraOpen.Section, Keys::WhetherExtraOpen.Key, values.WhetherExtraOpen);
  // values.AllTime must still be the total read at start-up; a total that already includes this
  // run would count the run twice.
  ini.WriteInteger(Keys::AllTime.Section, Keys::AllTime.Key,
                   AllTimeAtShutdown(values.AllTime, startMilliseconds, nowMilliseconds));
  ini.WriteInteger(Keys::PlayTime.Section, Keys::PlayTime.Key, values.PlayTime);
  for (size_t d = 0; d < RecordedDifficultyNames.size(); ++d)
    for (int i = 0; i < DifficultyRecordCount; ++i)
      ini.WriteInteger(DifficultyRecordsSection, DifficultyRecordKey(RecordedDifficultyNames[d], i),
                       values.DifficultyRankings[d][size_t(i)]);
  WritePracticeRecords(ini, values.Practice);
  return ini.UpdateFile();
}

// RowAt relies on these results being multiples of four, below 16 for a main stage. No type maps
// to 16–31, so the Score2 rows are only carried from reading to writing.
int RankingRowIndex(int gameType) {
  switch (gameType) {
    case 0:
    case 1:
      return 0;
    case 2:
      return 4;
    case 3:
      return 8;
    case 4:
      return 12;
    case 5:
      return 32;  // the extra stage: Score3_1_x
    default:
      return -1;
  }
}

// With 900, 700, 500, 300 and a score of 700, the third place is the first one beaten, giving 900,
// 700, 700, 500. A score that beats no place returns the row unchanged.
TRankingRow InsertRankedScore(const TRankingRow& row, int32_t score) {
  TRankingRow out = row;
  for (int place = 0; place < RankingRowSize; ++place) {
    if (score > row[size_t(place)]) {
      for (int below = RankingRowSize - 1; below > place; --below)
        out[size_t(below)] = row[size_t(below - 1)];
      out[size_t(place)] = score;
      // Without this stop the score would also beat the lower places, still compared with the old
      // row, and be entered again.
      break;
    }
  }
  return out;
}

bool RecordRankedScore(std::array<int32_t, RankingCount>& rankings, int gameType, int32_t score) {
  // Normal's row lies in rankings, so this empty table only satisfies the signature and is never
  // written.
  TDifficultyRankings unused{};
  return RecordRankedScore(rankings, unused, RankNormal, gameType, score);
}

bool RecordRankedScore(std::array<int32_t, RankingCount>& rankings, TDifficultyRankings& others,
                       int difficulty, int gameType, int32_t score) {
  // The span points into the caller's arrays, so copying the row back through it is what changes
  // the ranking.
  const std::span<int32_t> places = RowAt(rankings, others, difficulty, gameType);
  if (places.empty()) return false;
  TRankingRow row;
  std::copy(places.begin(), places.end(), row.begin());
  row = InsertRankedScore(row, score);
  std::copy(row.begin(), row.end(), places.begin());
  // True means the type has a row, not that the score earned a place in it.
  return true;
}

TRankingRow RankingRowAt(const std::array<int32_t, RankingCount>& rankings, const TDifficultyRankings& others,
                         int difficulty, int gameType) {
  // The zeros remain when the span is empty, since the copy then moves nothing.
  TRankingRow row{};
  const std::span<const int32_t> places = RowAt(rankings, others, difficulty, gameType);
  std::copy(places.begin(), places.end(), row.begin());
  return row;
}
