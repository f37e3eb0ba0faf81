// orbweave_sim's replay options: --record FILE keeps the run it plays, --replay FILE plays a
// recorded one (its start and its input come from the file), --verify checks every state hash
// and makes the exit status say whether the replay agreed.
#pragma once

#include <optional>
#include <string>

#include "core/ReplayFile.h"

namespace CLI {
class App;
}
class GameRoot;

struct SimReplayOptions {
  std::string RecordFile;
  std::string ReplayFile;
  bool Verify = false;
  bool OfferSave = false;  // the title offers to save a game at its end, as in the game
};

void AddReplayOptions(CLI::App& app, SimReplayOptions& options);
// The replay to play, or nothing after one line on standard error.
[[nodiscard]] std::optional<Replay> LoadReplayForSim(const SimReplayOptions& options);
// Starts playing it; `frames` becomes its length. False after one line when it cannot be played
// here (its scripts are missing).
[[nodiscard]] bool StartReplayInSim(GameRoot& game, Replay replay, const SimReplayOptions& options,
                                    int& frames);
// After the last frame: writes the recording, reports the verification. The exit status: 0, or
// 1 for a replay that did not agree or a recording that could not be written.
[[nodiscard]] int FinishReplayInSim(GameRoot& game, const SimReplayOptions& options);
