// The card practice's records in the settings file.
#include "core/PracticeRecords.h"

#include "core/IniFile.h"

// Stages and cards count from 1 and the arrays from 0, so both numbers are lowered once the range
// test has passed: stage 1, card 2 is Cards[0][1]. The pointer leads into this object and lasts no
// longer than it does.
TCardRecord* TPracticeRecords::Card(int stage, int card) {
  if (stage < 1 || stage > PracticeStageCount || card < 1 || card > PracticeCardSlots) return nullptr;
  return &Cards[size_t(stage - 1)][size_t(card - 1)];
}

// Shares the range test of the overload above, which only works out an address, so casting const
// away writes nothing.
const TCardRecord* TPracticeRecords::Card(int stage, int card) const {
  return const_cast<TPracticeRecords*>(this)->Card(stage, card);
}

// Works as Card does but with its own limit: 20 is a valid section, while card 20 gives null.
TSectionRecord* TPracticeRecords::Section(int stage, int section) {
  if (stage < 1 || stage > PracticeStageCount || section < 1 || section > PracticeSectionSlots)
    return nullptr;
  return &Sections[size_t(stage - 1)][size_t(section - 1)];
}

const TSectionRecord* TPracticeRecords::Section(int stage, int section) const {
  return const_cast<TPracticeRecords*>(this)->Section(stage, section);
}

// The underscore keeps the numbers apart: without it stage 1, card 12 and stage 11, card 2 would
// share a key.
std::string PracticeKey(const char* what, int stage, int card) {
  return std::string(what) + std::to_string(stage) + "_" + std::to_string(card);
}

TPracticeRecords ReadPracticeRecords(const TIniFile& ini) {
  TPracticeRecords records;
  for (int s = 1; s <= PracticeStageCount; ++s) {
    for (int c = 1; c <= PracticeCardSlots; ++c) {
      // Not null here, as the loops run over the same limits that Card tests.
      TCardRecord& r = *records.Card(s, c);
      r.Met = ini.ReadBool(PracticeSection, PracticeKey("Met", s, c), false);
      r.Attempts = ini.ReadInteger(PracticeSection, PracticeKey("Attempts", s, c), 0);
      r.Captures = ini.ReadInteger(PracticeSection, PracticeKey("Captures", s, c), 0);
    }
    for (int n = 1; n <= PracticeSectionSlots; ++n) {
      TSectionRecord& r = *records.Section(s, n);
      r.Attempts = ini.ReadInteger(PracticeSection, PracticeKey("SectionAttempts", s, n), 0);
      r.Clears = ini.ReadInteger(PracticeSection, PracticeKey("SectionClears", s, n), 0);
    }
  }
  return records;
}

void WritePracticeRecords(TIniFile& ini, const TPracticeRecords& records) {
  for (int s = 1; s <= PracticeStageCount; ++s) {
    for (int c = 1; c <= PracticeCardSlots; ++c) {
      const TCardRecord& r = *records.Card(s, c);
      // A default record can be skipped because absent keys read back as that same default. A card
      // met but never tried differs in Met, so it is written.
      if (r == TCardRecord{}) continue;
      ini.WriteBool(PracticeSection, PracticeKey("Met", s, c), r.Met);
      ini.WriteInteger(PracticeSection, PracticeKey("Attempts", s, c), r.Attempts);
      ini.WriteInteger(PracticeSection, PracticeKey("Captures", s, c), r.Captures);
    }
    // Only sections that were practised: a file without them stays as it was.
    for (int n = 1; n <= PracticeSectionSlots; ++n) {
      const TSectionRecord& r = *records.Section(s, n);
      if (r == TSectionRecord{}) continue;
      ini.WriteInteger(PracticeSection, PracticeKey("SectionAttempts", s, n), r.Attempts);
      ini.WriteInteger(PracticeSection, PracticeKey("SectionClears", s, n), r.Clears);
    }
  }
}

bool SavePracticeRecords(const std::string& path, const TPracticeRecords& records) {
  // Loads what the file holds before the practice keys are laid over it.
  TIniFile ini(path);
  if (!ini.Exists()) return false;  // never create the file
  WritePracticeRecords(ini, records);
  return ini.UpdateFile();
}
