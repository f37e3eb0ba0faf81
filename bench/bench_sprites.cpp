// Sprite throughput of the graphics kit: frames of 2,000 to 50,000 bullet-like quads (a few
// textures, both blends, turned by sin/cos) queued and rendered on a hidden device (through
// Mesa's software renderer here: SDL's offscreen driver, or Xvfb). Prints, per frame, the main
// thread's CPU time to queue and to submit, the wall time including the wait for the GPU
// (ms_per_frame), the draw calls, and the bytes per quad held in the queue and copied for the
// GPU; and the queue that fast-forward builds up between its renders. Run it on one core
// (taskset -c N) to see what a one-core machine gets; llvmpipe rasterises on as many threads as
// it is given cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/App.h"
#include "platform/Graphics.h"

namespace {

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double WallMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Stage {
  std::unique_ptr<TGraphicsDevice> device;
  std::vector<std::unique_ptr<TKitTexture>> textures;
  std::unique_ptr<TSXScene> scene;

  Stage() {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::SetHeadless(true);
    TGraphicsDevice::Options options;
    options.hidden = true;
    device = std::make_unique<TGraphicsDevice>(options);
    // Four bullet pictures of the usual sizes: a round one, a grain, a large orb, a star.
    const int sizes[] = {16, 8, 32, 24};
    const uint32_t colours[] = {0xFFFF4040, 0xFF40FF40, 0xFF4040FF, 0xFFFFFF40};
    for (int i = 0; i < 4; ++i) {
      const int s = sizes[i];
      std::vector<uint32_t> pixels(size_t(s) * size_t(s));
      for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
          const float dx = (float(x) + 0.5f) / float(s) - 0.5f, dy = (float(y) + 0.5f) / float(s) - 0.5f;
          pixels[size_t(y * s + x)] = dx * dx + dy * dy < 0.25f ? colours[i] : 0x00FFFFFF;
        }
      textures.push_back(std::make_unique<TKitTexture>());
      textures.back()->LoadFromPixels(s, s, pixels.data());
    }
    scene = std::make_unique<TSXScene>(device.get(), "Scene2");
  }
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

// Bullets come in volleys of 100 from one pattern: one picture and one blend per volley, as the
// game's bullet list holds them; every bullet turned to its heading. Unmixed, every bullet has
// the same picture and blend (the best case for batching).
void QueueBullets(TSXScene& scene, const std::vector<std::unique_ptr<TKitTexture>>& textures, int count,
                  int frame, bool mixed) {
  for (int i = 0; i < count; ++i) {
    const int volley = mixed ? i / 100 : 0;
    TKitTexture& t = *textures[size_t(volley % 4)];
    const float heading = float(i) * 0.0628f + float(frame) * 0.01f;
    const float c = std::cos(heading), s = std::sin(heading);
    const float hw = float(t.Width) * 0.5f, hh = float(t.Height) * 0.5f;
    const float radius = float((i * 7 + frame * 3) % 400);
    const float x = 30 + 192 + std::cos(heading * 3) * radius * 0.5f;
    const float y = 15 + 224 + std::sin(heading * 3) * radius * 0.5f;
    const auto corner = [&](float px, float py, float u, float v) {
      return QuadVertex{px * c - py * s, px * s + py * c, 0xFFFFFFFF, u, v};
    };
    scene.PushQuad(x, y,
                   {corner(-hw, -hh, 0, 0), corner(hw, -hh, t.MaxU, 0), corner(-hw, hh, 0, t.MaxV),
                    corner(hw, hh, t.MaxU, t.MaxV)},
                   0, true, false, volley % 5 == 4 ? BlendAdd : BlendAlpha, &t);
  }
}

void BM_Sprites(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.device->Ok()) {
    state.SkipWithError("no OpenGL 3.3 device");
    return;
  }
  const int count = int(state.range(0));
  const bool mixed = state.range(1) != 0;
  double queueMs = 0, submitMs = 0, wallMs = 0;
  int frames = 0;
  for (auto _ : state) {
    const double wall0 = WallMs();
    const double cpu0 = ThreadCpuMs();
    QueueBullets(*stage.scene, stage.textures, count, frames, mixed);
    const double cpu1 = ThreadCpuMs();
    stage.device->BeginScene();
    stage.device->Clear(true, true, 0xFF000000, 1.0f);
    stage.scene->Render(nullptr);
    stage.device->EndScene();
    const double cpu2 = ThreadCpuMs();
    stage.device->WaitForGpu();
    wallMs += WallMs() - wall0;
    queueMs += cpu1 - cpu0;
    submitMs += cpu2 - cpu1;
    ++frames;
  }
  state.counters["queue_cpu_ms"] = queueMs / frames;
  state.counters["submit_cpu_ms"] = submitMs / frames;
  state.counters["queue+submit_cpu_ms"] = (queueMs + submitMs) / frames;
  state.counters["with_finish_wall_ms"] = wallMs / frames;
  state.counters["ms_per_frame"] = wallMs / frames;
  state.counters["draw_calls"] = stage.device->LastDrawCalls();
  state.counters["quads"] = stage.device->LastQuadCount();
  state.counters["queue_bytes_per_quad"] = double(sizeof(QueuedQuad));
  state.counters["upload_bytes_per_quad"] =
      double(stage.device->LastUploadBytes()) / std::max(1, stage.device->LastQuadCount());
}

// Fast-forward: `period` frames of bullets queued (one in 10, 30 or 200 is rendered), each frame
// that is not drawn letting its quads go as the frame loop does, then the render of the last. A
// text picture (a dialogue line) is drawn every frame and replaced every fourth frame, as Ctrl
// turns pages. Prints the queue the render finds (quads, bytes), the CPU time to queue a frame
// and to submit the render, and the pictures kept for it.
void BM_FastForwardQueue(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.device->Ok()) {
    state.SkipWithError("no OpenGL 3.3 device");
    return;
  }
  const int count = int(state.range(0));
  const int period = int(state.range(1));
  const std::vector<uint32_t> ink(size_t(200 * 20), 0xFFFFFFFF);
  std::unique_ptr<TKitTexture> line;
  double queueMs = 0, submitMs = 0;
  size_t queued = 0, kept = 0;
  int frames = 0, renders = 0;
  for (auto _ : state) {
    const double cpu0 = ThreadCpuMs();
    for (int f = 0; f < period; ++f, ++frames) {
      if (frames % 4 == 0) {
        auto next = std::make_unique<TKitTexture>();
        next->LoadFromPixels(200, 20, ink.data());
        if (!stage.scene->ScreenQueue().empty()) kept += 1;
        ReplacePicture(stage.scene.get(), line, std::move(next));
      }
      QueueBullets(*stage.scene, stage.textures, count, frames, true);
      const float w = float(line->Width), h = float(line->Height);
      stage.scene->PushQuad(
          50, 360,
          {QuadVertex{0, 0, 0xFFFFFFFF, 0, 0}, QuadVertex{w, 0, 0xFFFFFFFF, line->MaxU, 0},
           QuadVertex{0, h, 0xFFFFFFFF, 0, line->MaxV}, QuadVertex{w, h, 0xFFFFFFFF, line->MaxU, line->MaxV}},
          0, true, false, BlendAlpha, line.get());
      if (f + 1 < period) stage.scene->DiscardQueued();  // a frame not drawn
    }
    queued = stage.scene->ScreenQueue().size();
    const double cpu1 = ThreadCpuMs();
    stage.device->BeginScene();
    stage.device->Clear(true, true, 0xFF000000, 1.0f);
    stage.scene->Render(nullptr);
    stage.device->EndScene();
    const double cpu2 = ThreadCpuMs();
    stage.device->WaitForGpu();
    queueMs += cpu1 - cpu0;
    submitMs += cpu2 - cpu1;
    ++renders;
  }
  state.counters["queued_quads"] = double(queued);
  state.counters["queue_MB"] = double(queued * sizeof(QueuedQuad)) / 1e6;
  state.counters["bytes_per_quad"] = double(sizeof(QueuedQuad));
  state.counters["queue_cpu_ms_per_frame"] = queueMs / frames;
  state.counters["submit_cpu_ms_per_render"] = submitMs / renders;
  state.counters["pictures_kept_per_render"] = double(kept) / renders;
}

}  // namespace

// Arguments: quads per frame, mixed pictures and blends (1) or one of each (0).
BENCHMARK(BM_Sprites)
    ->ArgNames({"quads", "mixed"})
    ->Args({2000, 1})
    ->Args({10000, 1})
    ->Args({30000, 1})
    ->Args({50000, 1})
    ->Args({10000, 0})
    ->Args({30000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Arguments: quads per frame, frames per render (F3 10, F4 30, F5 200).
BENCHMARK(BM_FastForwardQueue)
    ->ArgNames({"quads", "period"})
    ->Args({2000, 10})
    ->Args({2000, 200})
    ->Args({10000, 200})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
