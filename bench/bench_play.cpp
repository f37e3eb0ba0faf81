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

#include "BenchWorld.h"
#include "bullets/EnemyTama.h"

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

// The world with the enemies in a row above the field, the volley held, and bulletCount bullets.
struct World : BenchWorld {
  explicit World(int bulletCount) : BenchWorld("orbweave-bench-play", StageText) {
    for (int i = 0; i < EnemyCount; ++i) {
      root.StageObjects.CreateEnemy(*root.ScriptRun.Procedures.Find("FLYER"));
      enemies.Enemies.back()->X = 20.0f + 12.0f * float(i);
      enemies.Enemies.back()->Y = -20;
    }
    InputState held;
    held.padButtons.set(0);  // the volley
    input.Inject(held);
    input.Poll();
    AddBullets(bulletCount);
  }

  // Slow bullets spread over the upper field, away from the ship, so the count holds.
  void AddBullets(int count) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> x(0, 400), y(0, 330), angle(0, 360), speed(0.01f, 0.03f);
    const int pictures[] = {15, 25, 55, 82};
    for (int i = 0; i < count; ++i) {
      const int picture = pictures[i % 4];
      switch (i % 3) {
        case 0:
          enemies.Bullets.push_back(new TEnemyBullet1(root.Objects, picture, x(random), y(random),
                                                      speed(random), angle(random), 0, 1));
          break;
        case 1:
          enemies.Bullets.push_back(new TEnemyTamaGo2(root.Objects, {.X = int(x(random)),
                                                                     .Y = int(y(random)),
                                                                     .Speed = speed(random),
                                                                     .Angle = angle(random),
                                                                     .TurnFrame = 100,
                                                                     .TurnAngle = angle(random),
                                                                     .TurnSpeed = 0.02f,
                                                                     .Picture = picture,
                                                                     .HitDamage = 1}));
          break;
        default:
          enemies.Bullets.push_back(new TEnemyTamaGo3(root.Objects, {.X = int(x(random)),
                                                                     .Y = int(y(random)),
                                                                     .Speed = speed(random),
                                                                     .Angle = angle(random),
                                                                     .TurnFrame1 = 50,
                                                                     .TurnAngle1 = angle(random),
                                                                     .TurnSpeed1 = 0.02f,
                                                                     .TurnFrame2 = 400,
                                                                     .TurnAngle2 = angle(random),
                                                                     .TurnSpeed2 = 0.01f,
                                                                     .Picture = picture,
                                                                     .HitDamage = 1}));
          break;
      }
    }
  }

  TEnemyControl& enemies = root.Enemies;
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

BENCHMARK(BM_PlayFrame)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
