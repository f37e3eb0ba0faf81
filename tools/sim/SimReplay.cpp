/*
 * Connects the replay options to the game's replay desk in four steps: declare the options, read
 * the file, start playback, settle the outcome. Parsing fills SimReplayOptions, and the later
 * steps decide from it what to do. The Replay is passed by value into StartReplayInSim, which
 * moves it on into the game. FinishReplayInSim belongs after the last frame, because it closes the
 * recording and the playback before it reads their results.
 */
#include "SimReplay.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "shell/GameRoot.h"

namespace {
// Paths are taken relative to where the sim was started, not the game folder it enters.
std::string Absolute(const std::string& path) {
  // An empty path stays empty, since FinishReplayInSim takes an empty name to mean that the option
  // was not given.
  return path.empty() ? path : std::filesystem::absolute(path).string();
}
}  // namespace

void AddReplayOptions(CLI::App& app, SimReplayOptions& options) {
  app.add_option("--record", options.RecordFile,
                 "save the game this run plays (from --start stage:N or the title) as a replay file")
      ->transform([](std::string p) { return Absolute(p); });
  app.add_option("--replay", options.ReplayFile,
                 "play a replay file: the start and every frame's buttons come from it (--start, --input "
                 "and --bot are not used), the run lasts as long as the replay")
      ->transform([](std::string p) { return Absolute(p); });
  app.add_flag(
      "--verify", options.Verify,
      "with --replay: check every state hash; exit 1 with one line naming the first frame that "
      "differs and which parts (TIME, score, ship, enemies, bullets, items, random generator, "
      "runner mode); a replay that cannot be played here (damaged, a value or script name the game "
      "never writes, its scripts missing, no frame, a start that cannot be reached) exits 2 with one "
      "line saying why");
  app.add_flag(
      "--offer-save", options.OfferSave,
      "at the end of a game the title offers to save its replay (into replays/ beside data/), as the "
      "game does");
}

std::optional<Replay> LoadReplayForSim(const SimReplayOptions& options) {
  Replay replay;
  std::string error;
  if (!ReadReplayFile(options.ReplayFile, replay, error)) {
    std::fprintf(stderr, "replay refused: %s\n", error.c_str());
    return std::nullopt;
  }
  return replay;
}

bool StartReplayInSim(GameRoot& game, Replay replay, const SimReplayOptions& options, int& frames) {
  std::string error;
  if (!game.Replays.CheckScripts(replay, error)) {
    std::fprintf(stderr, "replay refused: %s\n", error.c_str());
    return false;
  }
  // Read before the replay is moved away below. The unsigned count is capped at INT32_MAX, so the
  // cast to int cannot turn negative.
  frames = int(std::min<std::uint32_t>(replay.FrameCount(), INT32_MAX));
  if (!game.Replays.Play(std::move(replay), options.Verify, false, error)) {
    std::fprintf(stderr, "replay refused: %s\n", error.c_str());
    return false;
  }
  if (!game.Replays.ScriptNote().empty())
    std::fprintf(stderr, "note: scripts changed since the recording: %s\n",
                 game.Replays.ScriptNote().c_str());
  return true;
}

int FinishReplayInSim(GameRoot& game, const SimReplayOptions& options) {
  // Recording and verification can each raise this to 1, and neither sets it back to 0.
  int status = 0;
  if (!options.RecordFile.empty()) {
    // The recording is closed first; a null Finished() after that means no game was kept.
    game.Replays.FinishRecording();
    if (!game.Replays.Finished()) {
      std::fprintf(stderr, "nothing to record: no game was played\n");
      status = 1;
    } else {
      std::string error;
      // A copy, so the date is stamped on what goes to the file and not on the recording the game
      // holds.
      Replay replay = *game.Replays.Finished();
      replay.Date = static_cast<std::int64_t>(std::time(nullptr));
      if (!WriteReplayFile(options.RecordFile, replay, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 1;
      }
    }
  }
  if (!options.ReplayFile.empty() && options.Verify) {
    // Playback is stopped before its outcome is read, also when the run ended before the replay
    // did.
    game.Replays.StopPlaying();
    const ReplayDesk::Outcome& result = game.Replays.Result();
    if (!result.Agreed) {
      std::printf("replay differs at frame %u: %s\n", result.Frame, result.Parts.c_str());
      status = 1;
    } else {
      std::printf("replay agrees: %u frames\n", result.FramesPlayed);
    }
  }
  return status;
}
