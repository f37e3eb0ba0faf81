// A headless game for the play benchmarks, built by the game's composition root: pictures of
// fixed sizes, silent sounds, no music, and a stage file given as text in a temporary folder,
// loaded and ready. The ship stands at the bottom with three lives.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "shell/GameRoot.h"

class BenchWorld {
 public:
  BenchWorld(const std::string& folderName, const std::string& stageText)
      : folder(std::filesystem::temp_directory_path() / folderName),
        root(app, field, device, input, kit, Options(folder)) {
    std::filesystem::create_directories(folder / "data" / "Script");
    std::ofstream(folder / "data" / "Script" / "Stage1.txt") << stageText;
    root.State.Reset();
    root.ScriptRun.LoadStage(1);
    root.Players.Respawn();
    root.Players.Player.Lives = 3;
    root.Players.Player.Y = 440;
  }
  ~BenchWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  // What a play frame costs of the ship and the enemy side: every sprite queued as the game
  // queues it, the queue then emptied instead of drawn.
  void Frame() {
    root.Players.Update();
    root.Enemies.Process();
    root.DiscardFrame();
  }

  std::filesystem::path folder;
  TAppState app;
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TSoundKit kit;
  TInputKit input;
  GameRoot root;

 private:
  static std::unique_ptr<TKitTexture> Picture(int w, int h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xFF808080);
    auto t = std::make_unique<TKitTexture>();
    t->LoadFromPixels(w, h, pixels.data());
    return t;
  }

  static GameRoot::Options Options(const std::filesystem::path& folder) {
    GameRoot::Options options;
    options.PictureRoot = "/nonexistent";
    options.ScriptRoot = folder;
    options.LogoFile = "";
    options.StartUp = [](const GameRoot::Tables& tables) {
      auto fill = [](TextureSlots& slots, int count, int w, int h) {
        for (int n = 0; n < count; ++n) slots.push_back(Picture(w, h));
      };
      TTextureList& t = tables.Textures;
      fill(t.PlayerTextures, 12, 32, 48);
      fill(t.BulletTextures, 131, 16, 16);
      fill(t.EnemySmallTextures, 5, 40, 40);
      fill(t.ElseTextures, 81, 16, 16);
      fill(t.EffectTextures, 12, 64, 64);
    };
    return options;
  }
};
