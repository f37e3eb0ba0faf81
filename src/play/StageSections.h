// The sections of a stage, as section practice offers them: each wave (where the stage's MAIN
// starts a new group of enemies: a TIME mark whose statement makes enemies and does not fall in
// the stretch of an earlier group), the mid-boss and the boss (where MAIN makes them). Read from
// the stage file's text, so a stage rewritten shows its new sections the next time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct StageSection {
  enum class Kind : uint8_t { Wave, MidBoss, Boss };
  Kind What = Kind::Wave;
  int32_t Number = 0;  // of its kind, from 1 (the second wave is 2)
  int32_t Time = 0;    // the TIME it starts at

  bool operator==(const StageSection&) const = default;
};

// Marks this close after a group's last frame still belong to it (a wave's first enemy a moment
// before the rest).
inline constexpr int32_t SectionMergeFrames = 30;

// The TIME the seek runs the stage to, so that the section's first play frame is at its TIME:
// the frame that walks MAIN at TIME T starts at T − 1.
[[nodiscard]] inline int32_t SectionSeekTime(const StageSection& section) {
  return section.Time > 0 ? section.Time - 1 : 0;
}

// The sections of the text of a stage file, in the order of their TIMEs.
[[nodiscard]] std::vector<StageSection> FindStageSections(const std::string& stageText);
// Those of the game's stage file of that number under `root` (none when it does not exist).
[[nodiscard]] std::vector<StageSection> ListStageSections(int stageNumber,
                                                          const std::filesystem::path& root = {});
