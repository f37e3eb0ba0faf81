// libFuzzer target: a replay file as a stranger could make it, decoded and then played the way the
// game plays one (its scripts checked, its start set up, its buttons fed frame by frame, its
// hashes compared) for up to a few hundred frames, on the null graphics back end and a sound kit
// without a device. The stages are small ones of this target's own, one per game type: waves of
// shooting enemies and a boss with two spell cards, so main games, stage and card practice, stage
// clears and game overs are all within reach. A sanitizer report or a broken promise is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "core/ReplayFile.h"
#include "lang/ScriptErrors.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "shell/GameRoot.h"

namespace {

constexpr std::uint32_t MostFrames = 400;

// One stage of each game type: a stream of aimed shots, a mid-boss card, a boss card, the clear.
std::string StageText(int type) {
  const std::string n = std::to_string(type);
  return "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE SHOOTER;\nPROCEDURE KEEPER;\nEND;\n"
         "IMPLEMENTATION\n"
         "PROCEDURE OPENING;\nBEGIN\nSETSHOTMODE(" +
         std::string(type == 3 ? "SIDEWAYS" : "VERTICAL") +
         ");\nEND;\n"
         "PROCEDURE MAIN;\nBEGIN\nIF TIME%30 = 1 THEN CREATEENEMY(SHOOTER);\n"
         "IF TIME = 90 THEN CREATEBOSS(KEEPER);\nEND;\n"
         "PROCEDURE SHOOTER;\nBEGIN\nIF OPENING THEN BEGIN\nX := 120; Y := 20; HP := 3; ATARI := 14; "
         "PICTURE := 0;\nEND;\nIF COUNT%10 = 3 THEN BU03(2+RANK*0.5, GETPLAYERX, GETPLAYERY, 15);\n"
         "IF COUNT = 120 THEN MOVEON(2, GETSELFX, -100);\nIF COUNT = 200 THEN DESTROY;\nEND;\n"
         "PROCEDURE KEEPER;\nVAR\nP: SINGLE;\nM: SINGLE;\nBEGIN\nIF OPENING THEN BEGIN\n"
         "X := 200; Y := 100; HP := 1; ATARI := 30; PICTURE := 0;\nEND;\n"
         "IF COUNT = 1 THEN BEGIN\nSETSPELLNAME('CARD" +
         n +
         "A');\nSETSPELLTIME(2);\nSETHP(40);\nP := 1;\nEND;\n"
         "IF COUNT%12 = 5 THEN BU03(3, GETPLAYERX, GETPLAYERY, 15);\n"
         "IF P = 1 THEN BEGIN\nIF SPELLEND = 1 THEN BEGIN\nSPELLADJUSTMENT;\nP := 2;\nM := "
         "COUNT;\nEND;\nEND;\n"
         "IF P = 2 THEN BEGIN\nIF COUNT-M = 60 THEN BEGIN\nSETSPELLNAME('CARD" +
         n +
         "B');\nSETSPELLTIME(2);\nSETHP(40);\nP := 3;\nEND;\nEND;\n"
         "IF P = 3 THEN BEGIN\nIF SPELLEND = 1 THEN BEGIN\nSPELLADJUSTMENT;\nP := 4;\nM := "
         "COUNT;\nEND;\nEND;\n"
         "IF P = 4 THEN BEGIN\nIF COUNT-M = 30 THEN P := 5;\nEND;\n"
         // However the cards went, the stage ends.
         "IF COUNT = 300 THEN P := 5;\nIF P = 5 THEN BEGIN\nBLAST;\nSTAGEADJUSTMENT;\nP := 6;\nEND;\nEND;\n";
}

// The game, made once: every input plays in the same world, as a player watches one replay after
// another.
struct World {
  World() {
    char pattern[] = "/tmp/orbweave-replay-play-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    folder = made;
    std::filesystem::create_directories(folder / "data" / "Script");
    for (int type = 1; type <= 5; ++type)
      std::ofstream(folder / "data" / "Script" / ("Stage" + std::to_string(type) + ".txt"), std::ios::binary)
          << StageText(type);
    GameRoot::Options options;
    // The built game's pictures and 3-D backgrounds; the stages are this target's own.
    options.PictureRoot = OW_GAME_DIR;
    options.ScriptRoot = folder;
    options.LogoFile = "";
    root = std::make_unique<GameRoot>(app, field, device, input, sound, std::move(options));
    std::atexit([] { std::filesystem::remove_all(Get().folder); });
  }
  static World& Get() {
    static World world;
    return world;
  }

  std::filesystem::path folder;
  TAppState app;
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TSoundKit sound;
  TInputKit input;
  std::unique_ptr<GameRoot> root;
};

[[noreturn]] void Broken(const char* promise) {
  std::printf("broken promise: %s\n", promise);
  std::fflush(stdout);
  std::abort();
}

// One frame as the frame loop runs it (the system keys and the pacing left out).
void PlayFrame(GameRoot& game, TInputKit& input) {
  input.Poll();
  game.Replays.FramePolled(input);
  if (!game.Replays.Holding()) {
    if (game.App.AppMode == AppMode::Playing) game.RunPlayFrame();
    game.Replays.FrameDone();
    if (game.App.AppMode == AppMode::Title) game.TitleScreen.Update();
  }
  game.DiscardFrame();
}

void PlayOnce(std::span<const std::uint8_t> bytes) {
  Replay replay;
  std::string error;
  if (!DecodeReplay(bytes, replay, error)) return;
  World& world = World::Get();
  GameRoot& game = *world.root;
  if (!game.Replays.CheckScripts(replay, error)) return;
  // Watched in the game or checked as --verify does, as the file's seed says.
  const bool watching = (replay.Seed & 1u) != 0;
  const std::uint32_t frames = std::min(replay.FrameCount(), MostFrames);
  if (!game.Replays.Play(std::move(replay), /*verify=*/true, watching, error)) {
    if (error.empty() || error.find('\n') != std::string::npos)
      Broken("a refused start says why on one line");
    if (game.Replays.Replaying()) Broken("a refused start plays nothing");
    return;
  }
  for (std::uint32_t f = 0; f < frames && game.Replays.Replaying(); ++f) PlayFrame(game, world.input);
  game.Replays.StopPlaying();
  if (game.Replays.Replaying()) Broken("a stopped replay plays no more");
  // The next input starts from the title, as after a watched replay.
  game.ScriptRun.Unload();
  game.App.AppMode = AppMode::Title;
  ForgetReportedScriptErrors();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The checksum stops almost every change at the door: the bytes are played with their checksum
  // made right.
  if (size < 4) return 0;
  std::vector<std::uint8_t> sealed(data, data + size);
  const std::uint32_t crc = ReplayChecksum({sealed.data(), size - 4});
  for (int i = 0; i < 4; ++i) sealed[size - 4 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
  PlayOnce(sealed);
  return 0;
}
