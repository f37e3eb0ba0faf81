// Plays a stage file in the real game twice, headless on the null back end, once with every
// script statement read from its text (the definition of the language) and once through the
// compiled statements, and names the first frame in which the two differ: the play state's hash
// parts (TIME, score, ship, enemies, bullets, items, random generator, runner mode), every quad
// queued for drawing, and every script error reported. Shared by the differential test and the
// campaign runner (runner/CompiledRun.cpp).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "common/GameWorld.h"
#include "core/FrameInput.h"
#include "lang/Roading.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "shell/GameRoot.h"

namespace gamediff {

inline std::uint32_t Mix(std::uint32_t hash, std::uint32_t value) {
  return (hash ^ value) * 16777619u;  // FNV-1a over 32-bit words
}
inline std::uint32_t Mix(std::uint32_t hash, float value) {
  return Mix(hash, std::bit_cast<std::uint32_t>(value));
}

// Every quad of a queue: where, how and with which picture (by its size: the two runs load their
// own copies), in order.
inline std::uint32_t HashQueue(const std::vector<QueuedQuad>& queue) {
  std::uint32_t hash = 2166136261u;
  for (const QueuedQuad& quad : queue) {
    hash = Mix(Mix(Mix(hash, quad.anchorX), quad.anchorY), quad.z);
    hash = Mix(hash, std::uint32_t(quad.screenSpace) | std::uint32_t(quad.bilinear) << 1 |
                         std::uint32_t(std::uint16_t(quad.blend)) << 2);
    for (std::size_t k = 0; k < 4; ++k) {
      const QuadVertex corner = quad.v[k];
      for (float f : {corner.x, corner.y, corner.u, corner.v}) hash = Mix(hash, f);
      hash = Mix(hash, corner.colour);
    }
    hash = Mix(hash, quad.texture ? std::uint32_t(quad.texture->SurfaceWidth()) << 16 |
                                        std::uint32_t(quad.texture->SurfaceHeight())
                                  : 0u);
  }
  return Mix(hash, std::uint32_t(queue.size()));
}

// The tests' pictures and sounds (tests/common/GameWorld.h), for a game made outside a test.
struct TestTables : worldtest::GameWorld {
  using GameWorld::FillPictures;
  using GameWorld::FillSounds;
};

// The game on the null back end with the tests' pictures and sounds, and the meshes of a built
// game folder.
class World {
 public:
  World(const std::filesystem::path& folder, const std::string& pictureRoot)
      : root(app, field, device, input, kit, Options(folder, pictureRoot)) {}
  TAppState app;
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TSoundKit kit;
  TInputKit input;
  GameRoot root;

 private:
  static GameRoot::Options Options(const std::filesystem::path& folder, const std::string& pictureRoot) {
    GameRoot::Options options;
    options.PictureRoot = pictureRoot;  // the 3-D backgrounds' meshes
    options.ScriptRoot = folder;
    options.LogoFile = "";
    options.StartUp = [](const GameRoot::Tables& tables) {
      TestTables::FillPictures(tables.Textures);
      TestTables::FillSounds(tables.Sounds);
    };
    return options;
  }
};

// The ship weaves left and right, firing, and bombs now and then: enough to reach bosses, kill
// enemies (their death scripts), and lose lives (99 of them, so the stage goes on).
inline FrameInput Buttons(int frame) {
  FrameInput input;
  input.Bits = 1u << int(Button::Shot);
  input.Bits |= (frame / 90) % 2 == 0 ? FrameInput::Left : FrameInput::Right;
  if (frame % 97 < 20) input.Bits |= FrameInput::Up;
  if (frame % 1500 == 700) input.Bits |= 1u << int(Button::Bomb);
  return input;
}

// One line per frame of a stage file played `frames` frames on one road.
inline std::vector<std::string> Play(const std::string& game, const std::filesystem::path& stageFile,
                                     int frames, bool text) {
  std::vector<std::string> trace;
  ForgetReportedScriptErrors();
  const ScriptErrorSink previous = SetScriptErrorSink([&trace](const ScriptErrorReport& report) {
    trace.push_back("error " + FormatScriptErrorLine(report));
  });
  {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orbweave-compiled-diff-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "data" / "Script");
    ScriptWalker::ReadTextsInNewWalkers(text);
    {
      World world(folder, game);
      SessionStart start;
      start.StageFile = stageFile.string();
      start.Seed = 20270104u;
      start.Lives = 99;
      world.root.StartSession(start);
      for (int frame = 1; frame <= frames; ++frame) {
        world.root.RunPlayFrame(Buttons(frame));
        const ReplayStateHash hash = world.root.World.Hash(std::uint32_t(frame));
        std::string line = "frame " + std::to_string(frame);
        for (std::uint32_t part : hash.Parts) line += " " + std::to_string(part);
        const TSXScene& scene = *world.root.Background.Scene;
        line += " draws " + std::to_string(HashQueue(scene.ScreenQueue())) + " " +
                std::to_string(HashQueue(scene.WorldQueue()));
        trace.push_back(line);
        world.root.DiscardFrame();
      }
    }
    ScriptWalker::ReadTextsInNewWalkers(false);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  SetScriptErrorSink(previous);
  ForgetReportedScriptErrors();
  return trace;
}

// "" when both roads play the stage the same way frame for frame; else the first difference.
inline std::string FirstDifference(const std::string& game, const std::filesystem::path& stageFile,
                                   int frames) {
  const std::vector<std::string> reference = Play(game, stageFile, frames, true);
  const std::vector<std::string> compiled = Play(game, stageFile, frames, false);
  for (std::size_t i = 0; i < reference.size() && i < compiled.size(); ++i)
    if (reference[i] != compiled[i])
      return stageFile.filename().string() + ": text gives \"" + reference[i] + "\", compiled gives \"" +
             compiled[i] + "\"";
  if (reference.size() != compiled.size())
    return stageFile.filename().string() + ": " + std::to_string(reference.size()) +
           " lines from the text, " + std::to_string(compiled.size()) + " compiled";
  return {};
}

// The stage files of a content folder (Stage1.txt, Stage10.txt, ...; not the dialogue files,
// which the stages load themselves), read from the folder, and the tutorial beside them.
inline std::vector<std::filesystem::path> StageFiles(const std::filesystem::path& content) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(content)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Stage", 0) == 0 && name.find("Talk") == std::string::npos &&
        entry.path().extension() == ".txt")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  if (std::filesystem::exists(content / "examples" / "Tutorial.txt"))
    files.push_back(content / "examples" / "Tutorial.txt");
  return files;
}

}  // namespace gamediff
