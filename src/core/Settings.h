// Every value the game keeps in data/information.ini: settings, the 36 ranking values (Normal's),
// the rankings of the other difficulties, the unlock flag and the running-time total. Read once at start-up,
// written once at shutdown; the play state holds them in between and changes the rankings through
// RecordRankedScore.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DifficultyRecords.h"
#include "core/PlayerOptions.h"
#include "core/PracticeRecords.h"

constexpr int RankingCount = 36;  // groups 1 (stages 1–4), 2 (1–4), 3 (stage 1), 4 places each
constexpr int RankingRowSize = 4;

using TRankingRow = std::array<int32_t, RankingRowSize>;
// Easy's, Hard's and Lunatic's rankings (RecordedDifficultyNames), each five rows of four places:
// main stages 1–4, then the extra stage.
using TDifficultyRankings =
    std::array<std::array<int32_t, DifficultyRecordCount>, RecordedDifficultyNames.size()>;

struct TSettings {
  // Score1_1_1 … Score1_4_4, Score2_1_1 … Score2_4_4, Score3_1_1 … Score3_1_4.
  std::array<int32_t, RankingCount> Rankings{};
  TDifficultyRankings DifficultyRankings{};  // section Records
  int32_t AllTime = 0;                       // milliseconds of running, over all runs
  int32_t PlayTime = 0;                      // carried through unchanged
  int32_t MusicVolume = 0;                   // 100 = full level
  int32_t SEVolume = 0;                      // read, not used
  bool WhetherMusic = false;
  bool AllCrear = false;
  bool WhetherExtraOpen = false;
  bool FullScreen = false;    // held by the script runner in the game
  TPracticeRecords Practice;  // section Practice
  TPlayerOptions Options;     // sections Options and Keys: saved when changed, not at shutdown

  bool operator==(const TSettings&) const = default;
};

// A value's place in the file. Both programs name the keys they share through these.
struct SettingsKey {
  std::string_view Section;
  std::string_view Key;
};
namespace SettingsKeys {
inline constexpr SettingsKey FullScreen{"Screen", "FullScreen"};
inline constexpr SettingsKey ScreenMode{"Screen", "ScreenMode"};
inline constexpr SettingsKey DrawTime{"Draw", "DrawTime"};
inline constexpr SettingsKey AllCrear{"Score", "AllCrear"};
inline constexpr SettingsKey WhetherExtraOpen{"Score", "WhetherExtraOpen"};
inline constexpr SettingsKey AllTime{"SystemResult", "AllTime"};
inline constexpr SettingsKey PlayTime{"SystemResult", "PlayTime"};
inline constexpr SettingsKey WhetherMusic{"Sound", "WhetherMusic"};
inline constexpr SettingsKey MusicVolume{"Sound", "MusicVolume"};
inline constexpr SettingsKey SEVolume{"Sound", "SEVolume"};
inline constexpr std::string_view RankingSection = "Score";
}  // namespace SettingsKeys

// "Score1_1_1" … "Score3_1_4" for index 0–35, keys of SettingsKeys::RankingSection.
[[nodiscard]] std::string RankingKey(int index);

// The music's level for a MusicVolume setting (100 = full level): hundredths of a decibel, 0 at
// 100 and −5000 at 0, held within the sound kit's scale (−10000 silence to 0), so any value the
// file holds gives a level.
[[nodiscard]] int MusicVolumeLevel(int32_t musicVolume);

// Reads the file; a missing file, key or malformed value gives the defaults above.
[[nodiscard]] TSettings ReadSettings(const std::string& path);

// AllTime at shutdown: the value read plus the milliseconds since start-up, in 32-bit
// arithmetic that wraps like the original integers.
[[nodiscard]] int32_t AllTimeAtShutdown(int32_t allTimeRead, int32_t startMilliseconds,
                                        int32_t nowMilliseconds);

// Writes the shutdown keys in their order (FullScreen, ScreenMode 32, DrawTime "all", the 36
// rankings, WhetherExtraOpen, AllTime, PlayTime, then the other difficulties' rankings and the card
// practice's records). Does nothing when the file does not exist; false when nothing was written.
bool WriteSettings(const std::string& path, const TSettings& values, int32_t startMilliseconds,
                   int32_t nowMilliseconds);

// Index of the first of the four ranking values of a game type (0 and 1 → Score1_1_x, 2, 3, 4
// → Score1_2_x … Score1_4_x, 5 → Score3_1_x), −1 for a type without a ranking.
[[nodiscard]] int RankingRowIndex(int gameType);

// The row with score inserted: it takes the first place whose value it strictly exceeds and
// pushes the places below down, the last one dropping out; an equal score goes below.
[[nodiscard]] TRankingRow InsertRankedScore(const TRankingRow& row, int32_t score);

// Ranks score in the row of the game type; false (nothing changed) for a type without a row.
bool RecordRankedScore(std::array<int32_t, RankingCount>& rankings, int gameType, int32_t score);

// The same at a difficulty (RankEasy … RankLunatic): Normal ranks in `rankings`, the others in
// their own rows of `others`.
bool RecordRankedScore(std::array<int32_t, RankingCount>& rankings, TDifficultyRankings& others,
                       int difficulty, int gameType, int32_t score);
// The four places of the game type's ranking at a difficulty; all 0 for a type without one.
[[nodiscard]] TRankingRow RankingRowAt(const std::array<int32_t, RankingCount>& rankings,
                                       const TDifficultyRankings& others, int difficulty, int gameType);
