// The sound-effect table: data/Music/effect/<N>.wav for N = 0–20, loaded once at start-up, and
// the fixed channel bindings made after it. Slot N always holds file N; a missing or unreadable
// file leaves its slot empty, and playing an empty slot is silence. An unreadable file is named
// on standard error when it is loaded, a missing one the first time the game asks for it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Sound.h"

constexpr int SoundListCount = 21;

class TSoundList {
 public:
  TSoundList() = default;  // empty, as at creation; Load fills it
  TSoundList(const TSoundList&) = delete;
  TSoundList& operator=(const TSoundList&) = delete;

  // Fills Sounds 0–20 from <root>/data/Music/effect/. A file that exists but is not a readable
  // WAVE gives one line on standard error and an empty slot; a missing folder one line naming it.
  void Load(const std::string& root = ".");

  // The wave of slot n, or null for an empty slot or a number outside the table. The first
  // request for a slot whose file Load did not find names that file on standard error.
  [[nodiscard]] TSoundWave* Sound(int n) const;

  std::vector<std::unique_ptr<TSoundWave>> Sounds;

 private:
  std::string folder_;  // where Load looked, ending in '/'
  // Per slot: the file was not there and nobody has asked for it yet.
  mutable std::vector<bool> absentUnreported_;
};

// The channel table of start-up: channel 4 sound 2 at −2300; channels 6, 8, 10, 11 sounds 5, 11,
// 15, 16 at −1000; channel 0 (the music stream, bound by the music player) at −1000.
void BindFixedChannels(TSoundKit& kit, const TSoundList& sounds);
