// The card practice's records, kept in the settings and records file (section Practice): for
// every stage (main stages 1–4, the extra stage 5) and every spell card of it in the order play
// meets them, whether it has been met, how often it was practised and how often captured there.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

class TIniFile;

inline constexpr int PracticeStageCount = 5;  // game types 1–5
inline constexpr int PracticeCardSlots = 16;  // cards of one stage that are recorded

struct TCardRecord {
  bool Met = false;  // declared once in play (not while a practice seeks its card)
  int32_t Attempts = 0;
  int32_t Captures = 0;

  bool operator==(const TCardRecord&) const = default;
};

inline constexpr int PracticeSectionSlots = 32;  // sections of one stage that are recorded

// A section practised: how often, and how often it was played through to its end without a hit.
struct TSectionRecord {
  int32_t Attempts = 0;
  int32_t Clears = 0;

  bool operator==(const TSectionRecord&) const = default;
};

struct TPracticeRecords {
  std::array<std::array<TCardRecord, PracticeCardSlots>, PracticeStageCount> Cards{};
  std::array<std::array<TSectionRecord, PracticeSectionSlots>, PracticeStageCount> Sections{};

  // The record of card `card` (from 1) of stage `stage` (1–5); null outside the recorded range.
  [[nodiscard]] TCardRecord* Card(int stage, int card);
  [[nodiscard]] const TCardRecord* Card(int stage, int card) const;
  // The record of section `section` (from 1) of stage `stage`; null outside the recorded range.
  [[nodiscard]] TSectionRecord* Section(int stage, int section);
  [[nodiscard]] const TSectionRecord* Section(int stage, int section) const;

  bool operator==(const TPracticeRecords&) const = default;
};

// One more attempt, capture or clear. A settings file can hold any number there (one handed over
// by another player, or edited): at the largest a counter stays, never wrapping round.
inline void CountOneMore(int32_t& counter) {
  if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

inline constexpr const char* PracticeSection = "Practice";
// "Met1_2", "Attempts1_2", "Captures1_2": the keys of stage 1's second card; "SectionAttempts1_2"
// and "SectionClears1_2" those of its second section.
[[nodiscard]] std::string PracticeKey(const char* what, int stage, int card);

// Reads the section; absent keys read as never met, never tried.
[[nodiscard]] TPracticeRecords ReadPracticeRecords(const TIniFile& ini);
// Writes the keys of every card that has been met or tried (the others are left out).
void WritePracticeRecords(TIniFile& ini, const TPracticeRecords& records);
// Puts only the section into the file at once, safely (a temporary file renamed over it), as the
// shutdown write does. Does nothing when the file does not exist; false when nothing was written.
bool SavePracticeRecords(const std::string& path, const TPracticeRecords& records);
