// The seek of the card practice on the game's own stages: for every stage, the time to run ahead
// to its last spell card, and a seek of 20,000 frames (or to the stage's end). Runs the game's
// composition root on a null graphics back end (every sprite is still queued, then dropped) with
// the built game folder's scripts and 3-D backgrounds. Prints frames, milliseconds and
// milliseconds of logic per frame.
//
//   bench_seek [GAME_FOLDER]   (default build/game; run from the repository's root)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "lang/SpellCards.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "shell/GameRoot.h"
#include "shell/StageSeek.h"

namespace {

struct SeekFigures {
  bool reached = false;
  int32_t frames = 0;
  double ms = 0;
};

SeekFigures TimeSeek(GameRoot& root, int32_t stage,
                     const std::function<bool(const GameRoot&, int32_t)>& done) {
  SessionStart start;
  start.GameType = stage;
  start.Seed = 1;
  root.StartSession(start);
  SeekFigures f;
  int32_t frames = -1;
  const auto begin = std::chrono::steady_clock::now();
  f.reached = SeekStage(root, [&](const GameRoot& g) { return done(g, ++frames); });
  f.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  f.frames = frames;
  return f;
}

void Print(const char* what, int stage, const SeekFigures& f) {
  std::printf("%-28s stage %d: %6d frames %8.1f ms  %.4f ms/frame%s\n", what, stage, f.frames, f.ms,
              f.frames > 0 ? f.ms / f.frames : 0.0, f.reached ? "" : "  (stage ended first)");
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path game = std::filesystem::absolute(argc > 1 ? argv[1] : "build/game");
  if (!std::filesystem::exists(game / "data" / "Script")) {
    std::fprintf(stderr, "no game folder at %s (build the game first)\n", game.c_str());
    return 2;
  }
  std::filesystem::current_path(game);  // the text writer's font, as the game finds it

  TAppState app;
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TSoundKit kit;
  TInputKit input;
  GameRoot::Options options;
  options.PictureRoot = game.string();
  options.ScriptRoot = game;
  options.LogoFile = "";
  GameRoot root(app, field, device, input, kit, std::move(options));

  for (int stage = 1; stage <= 5; ++stage) {
    const int32_t cards = int32_t(ListSpellCardNames(stage, game).size());
    if (cards == 0) continue;
    const SeekFigures f = TimeSeek(
        root, stage, [cards](const GameRoot& g, int32_t) { return g.Session.SpellCardsDeclared >= cards; });
    const std::string what = "to the last card (" + std::to_string(cards) + ")";
    Print(what.c_str(), stage, f);
  }
  for (int stage = 1; stage <= 5; ++stage) {
    const SeekFigures f =
        TimeSeek(root, stage, [](const GameRoot&, int32_t frames) { return frames >= 20000; });
    Print("20,000 frames", stage, f);
  }
  root.ScriptRun.Unload();
  return 0;
}
