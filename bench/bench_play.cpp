// One game frame's update with a busy field: 30 scripted enemies (each walking a typical script:
// conditions on COUNT, an aimed angle, a move) and 1,000, 5,000 or 20,000 fixed-pattern bullets
// (plain, turning and twice-turning kinds, turned and level pictures), the ship holding the
// volley. Measured: the player control's Update and the enemy control's Process with every
// sprite queued as the game queues it (the scene's queue is emptied, not rendered). Prints
// milliseconds per frame and bullets updated per millisecond.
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
#include "bullets/EnemyTama.h"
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

constexpr int EnemyCount = 30;

constexpr const char* StageText = R"(TYPE
PROCEDURE OPENING;
PROCEDURE MAIN;
PROCEDURE FLYER;
END;
IMPLEMENTATION
PROCEDURE OPENING;
BEGIN
  SETSHOTMODE(VERTICAL);
END;
PROCEDURE MAIN;
BEGIN
END;
PROCEDURE FLYER;
VAR
  A: SINGLE;
  I: SINGLE;
BEGIN
  IF OPENING THEN BEGIN
    HP := 1000000; ATARI := 16; PICTURE := 1;
  END;
  IF COUNT = 1 THEN MOVETOWITHTIME(60, GETSELFX, 80);
  A := GETANGLETOPLAYER;
  IF COUNT%900 = 899 THEN BEGIN
    FOR I := 0 TO 8 DO BEGIN
      BU01(2, A+I*40, 25);
    END;
  END;
  IF HP < 10 THEN MOVE(1, 90);
  IF COUNT > 1000000 THEN DESTROY;
END;
)";

std::unique_ptr<TKitTexture> Picture(int w, int h) {
  std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xFF808080);
  auto t = std::make_unique<TKitTexture>();
  t->LoadFromPixels(w, h, pixels.data());
  return t;
}

struct World {
  std::filesystem::path root = std::filesystem::temp_directory_path() / "orbweave-bench-play";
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
    for (int i = 0; i < EnemyCount; ++i) {
      runner.Links.CreateEnemy(*runner.Procedures.Find("FLYER"));
      enemies.Enemies.back()->X = 20.0f + 12.0f * float(i);
      enemies.Enemies.back()->Y = -20;
    }
    players.Respawn();
    players.Player.Lives = 3;
    players.Player.Y = 440;
    InputState held;
    held.padButtons.set(0);  // the volley
    input.Inject(held);
    input.Poll();
    AddBullets(bulletCount);
  }

  ~World() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Slow bullets spread over the upper field, away from the ship, so the count holds.
  void AddBullets(int count) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> x(0, 400), y(0, 330), angle(0, 360), speed(0.01f, 0.03f);
    const int pictures[] = {15, 25, 55, 82};
    for (int i = 0; i < count; ++i) {
      const int picture = pictures[i % 4];
      switch (i % 3) {
        case 0:
          enemies.Bullets.push_back(
              new TEnemyBullet1(context, picture, x(random), y(random), speed(random), angle(random), 0, 1));
          break;
        case 1:
          enemies.Bullets.push_back(new TEnemyTamaGo2(context, int(x(random)), int(y(random)), speed(random),
                                                      angle(random), 100, angle(random), 0.02f, picture, 0,
                                                      1));
          break;
        default:
          enemies.Bullets.push_back(new TEnemyTamaGo3(context, int(x(random)), int(y(random)), speed(random),
                                                      angle(random), 50, angle(random), 0.02f, 400,
                                                      angle(random), 0.01f, picture, 0, 1));
          break;
      }
    }
  }

  void Frame() {
    players.Update();
    enemies.Process();
    background.Scene->Render(nullptr);  // no device: only empties the queue
  }
};

void BM_PlayFrame(benchmark::State& s) {
  const int bullets = int(s.range(0));
  World world(bullets);
  for (int i = 0; i < 60; ++i) world.Frame();  // enemies in place, the volley running
  double totalMs = 0;
  for (auto _ : s) {
    const auto start = std::chrono::steady_clock::now();
    world.Frame();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double msPerFrame = totalMs / double(s.iterations());
  s.counters["bullets"] = double(world.enemies.Bullets.size());
  s.counters["enemies"] = double(world.enemies.Enemies.size());
  s.counters["ms_per_frame"] = msPerFrame;
  s.counters["bullets_per_ms"] = double(world.enemies.Bullets.size()) / msPerFrame;
}

BENCHMARK(BM_PlayFrame)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
