// Cost of bringing music of other rates to the output rate: the resampler making half a second
// of output (one music refill) from stereo at the given source rate, and the Vorbis down-mix of
// 7.1 to stereo. Prints how many times faster than real time each runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Sound.h"
#include "platform/SoundConvert.h"

namespace {

constexpr int HalfSecond = SoundOutputRate / 2;

void ResampleHalfSecond(benchmark::State& state) {
  const int rate = int(state.range(0));
  const int sourceFrames = int(int64_t(HalfSecond) * rate / SoundOutputRate) + 1024;
  std::vector<float> source(size_t(sourceFrames) * 2);
  for (size_t i = 0; i < source.size(); ++i) source[i] = float(16000 * std::sin(double(i) * 0.01));
  std::vector<float> out(size_t(HalfSecond) * 2 + 64);
  TResampler resampler(rate);
  for (auto _ : state) {
    resampler.Reset();
    resampler.Put(source.data(), sourceFrames);
    benchmark::DoNotOptimize(resampler.Take(out.data(), HalfSecond));
  }
  state.counters["realtime_x"] =
      benchmark::Counter(double(state.iterations()) * 0.5, benchmark::Counter::kIsRate);
}
BENCHMARK(ResampleHalfSecond)->Arg(8000)->Arg(22050)->Arg(48000)->Arg(96000)->Arg(192000)->Arg(384000);

void DownmixSevenOneHalfSecond(benchmark::State& state) {
  std::vector<float> source(size_t(HalfSecond) * 8, 1000.0f);
  std::vector<float> out(size_t(HalfSecond) * 2);
  for (auto _ : state) {
    DownmixVorbis(source.data(), 8, HalfSecond, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["realtime_x"] =
      benchmark::Counter(double(state.iterations()) * 0.5, benchmark::Counter::kIsRate);
}
BENCHMARK(DownmixSevenOneHalfSecond);

}  // namespace

BENCHMARK_MAIN();
