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

#include "BenchWorld.h"
#include "bullets/EnemyTamaScript.h"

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

// The world with bulletCount scripted bullets: slow curling bullets spread over the upper field,
// away from the ship, so the count holds.
struct World : BenchWorld {
  explicit World(int bulletCount) : BenchWorld("orbweave-bench-script-bullets", StageText) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> x(20, 380), y(20, 330), angle(0, 360);
    TSecondStringList2& petal = *root.ScriptRun.Procedures.Find("PETAL");
    for (int i = 0; i < bulletCount; ++i)
      enemies.Bullets.push_back(
          new TEnemyTamaScript(root.Objects, petal, x(random), y(random), angle(random)));
  }

  TEnemyControl& enemies = root.Enemies;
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
