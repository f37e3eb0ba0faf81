// What the title's replay screens ask of the replays kept by the game: the game just played,
// waiting to be saved, and the saved files to list and watch. The composition root's replay
// desk answers; the screens never touch files or the play session themselves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One saved replay as the list shows it.
struct ReplayListing {
  std::filesystem::path File;
  std::string Date;  // "2026-12-16 01:40"
  std::string Name;  // the player's name, or the date when none was given
  int32_t GameType = 0;
  int32_t StageReached = 0;  // the game type of its last section
  int32_t Difficulty = 0;
  int64_t Score = 0;
  int32_t PracticedCard = 0;  // a card practice's card (from 1), 0 none
};

class TTranslation;
class TReplayShelf {
 public:
  virtual ~TReplayShelf() = default;
  // The game just played is recorded and not yet saved or dropped.
  [[nodiscard]] virtual bool HasUnsaved() const = 0;
  // Saves it under the name (UTF-8, up to 8 characters; empty: the date stands for it). False
  // with a one-line message when it cannot be written.
  virtual bool SaveUnsaved(const std::string& name, std::string& message) = 0;
  virtual void DropUnsaved() = 0;
  // The saved replays, newest first; files that cannot be read are left out.
  [[nodiscard]] virtual std::vector<ReplayListing> List() const = 0;
  // Starts watching a saved replay in the game; false with a one-line message when it cannot
  // be played here (damaged, or its scripts are missing).
  virtual bool Watch(const std::filesystem::path& file, std::string& message) = 0;
  // How the last watched replay ended: empty when it ran to its end in agreement, else a line
  // naming the frame where it stopped agreeing, in the translation's language (UTF-8).
  [[nodiscard]] virtual std::string WatchMessage(const TTranslation& translation) const = 0;
};
