// One game frame's update with a field of scripted bullets: 2,000 or 10,000 bullets, each running
// a typical script of ten statements every frame (placing and aiming itself on its first frame, then
// accelerating, curving, and changing its picture at given COUNTs), the ship standing by.
// Measured: the player control's Update and the enemy control's Process with every sprite queued
// as the game queues it (the scene's queue is emptied, not rendered). Prints milliseconds per
// frame and bullets per millisecond.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backgrounds/Back.h"
#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "bullets/EnemyTamaScript.h"
#include "objects/EnemyControl.h"
#include "objects/ObjectContext.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "player/PlayerControl.h"
#include "screens/Music.h"
#include "screens/State.h"
#include "script/ScriptRun.h"

namespace {

constexpr const char* StageText = R"(TYPE
PROCEDURE OPENING;
PROCEDURE MAIN;
PROCEDURE PETAL;
END;
IMPLEMENTATION
PROCEDURE OPENING;
BEGIN
  SETSHOTMODE(VERTICAL);
END;
PROCEDURE MAIN;
BEGIN
END;
PROCEDURE PETAL;
BEGIN
  IF COUNT = 1 THEN BEGIN
    SETX(B1);
    SETY(B2);
    SETANGLE(B3);
    SETPICTUREID(25);
  END;
  SETSPEED(0.01+COUNT*0.00001);
  IF COUNT < 100000 THEN SETANGLE(GETANGLE+0.5);
  IF COUNT%120 = 60 THEN SETPICTUREID(55);
  IF COUNT%120 = 0 THEN SETPICTUREID(25);
  IF GETSELFY > 400 THEN SETIDOUY(-0.01);
END;
)";

std::unique_ptr<TKitTexture> Picture(int w, int h) {
  std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xFF808080);
  auto t = std::make_unique<TKitTexture>();
  t->LoadFromPixels(w, h, pixels.data());
  return t;
}

struct World {
  std::filesystem::path root = std::filesystem::temp_directory_path() / "orbweave-bench-script-bullets";
  TAppState app;
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TTextureList textures{"/nonexistent"};
  bool picturesMade = MakePictures(textures);
  TBackGround background{device, &textures, field, "/nonexistent"};
  TSoundKit kit;
  TSoundList sounds;
  TInputKit input;
  TSettings settings;
  PlaySession session{settings};
  TState state{app, field, session};
  TScriptRun runner{device, field};
  TEnemyControl enemies;
  ObjectContext context{.Field = field,
                        .App = app,
                        .Textures = textures,
                        .Background = background,
                        .Sound = kit,
                        .Sounds = sounds,
                        .Input = input,
                        .State = state,
                        .Session = session,
                        .Settings = settings,
                        .Runner = runner,
                        .Enemies = enemies,
                        .Players = nullptr,
                        .Makers = {}};
  TPlayerControl players{context};

  static bool MakePictures(TTextureList& t) {
    auto fill = [](TextureSlots& slots, int count, int w, int h) {
      for (int n = 0; n < count; ++n) slots.push_back(Picture(w, h));
    };
    fill(t.PlayerTextures, 12, 32, 48);
    fill(t.BulletTextures, 131, 16, 16);
    fill(t.EnemySmallTextures, 5, 40, 40);
    fill(t.ElseTextures, 81, 16, 16);
    fill(t.EffectTextures, 12, 64, 64);
    return true;
  }

  explicit World(int bulletCount) {
    std::filesystem::create_directories(root / "data" / "Script");
    std::ofstream(root / "data" / "Script" / "Stage1.txt") << StageText;
    runner.Links.Root = root;
    context.Players = &players;
    ConnectObjects(context);
    state.Reset();
    runner.LoadStage(1);
    players.Respawn();
    players.Player.Lives = 3;
    players.Player.Y = 440;
    // Slow curling bullets spread over the upper field, away from the ship, so the count holds.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> x(20, 380), y(20, 330), angle(0, 360);
    TSecondStringList2& petal = *runner.Procedures.Find("PETAL");
    for (int i = 0; i < bulletCount; ++i)
      enemies.Bullets.push_back(new TEnemyTamaScript(context, petal, x(random), y(random), angle(random)));
  }

  ~World() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void Frame() {
    players.Update();
    enemies.Process();
    background.Scene->Render(nullptr);  // no device: only empties the queue
  }
};

void BM_ScriptedBulletFrame(benchmark::State& s) {
  const int bullets = int(s.range(0));
  World world(bullets);
  for (int i = 0; i < 60; ++i) world.Frame();  // past the first frame's block, one picture change
  double totalMs = 0;
  for (auto _ : s) {
    const auto start = std::chrono::steady_clock::now();
    world.Frame();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double msPerFrame = totalMs / double(s.iterations());
  const double live = double(world.enemies.Bullets.size());
  s.counters["bullets"] = live;
  s.counters["ms_per_frame"] = msPerFrame;
  s.counters["bullets_per_ms"] = live / msPerFrame;
}

BENCHMARK(BM_ScriptedBulletFrame)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
