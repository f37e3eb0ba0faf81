// Cost of the software mixer: one game frame (735 sample frames) with every channel playing,
// at full level and at reduced gain, and with the music stream's refills.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Sound.h"

namespace {

// 44100 sample frames a second divided by 60 game frames gives 735; the output buffers hold twice
// that many values, two per sample frame.
constexpr int FramesPerGameFrame = 735;

void MixTwelveChannels(benchmark::State& state) {
  TSoundKit kit;
  auto wave = TSoundWave::FromSamples(std::vector<int16_t>(44100 * 2, 1000));
  for (int i = 0; i < SoundChannelCount; ++i) {
    kit.Channels[size_t(i)].SetWave(wave.get());
    kit.Channels[size_t(i)].SetVolume(int(state.range(0)));
    kit.Channels[size_t(i)].PlayLooped();
  }
  std::vector<int16_t> out(FramesPerGameFrame * 2);
  for (auto _ : state) {
    kit.Mix(out.data(), FramesPerGameFrame);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * FramesPerGameFrame);
  // Each iteration yields 735 / 44100 s of sound, so 60 iterations count as one second; kIsRate
  // divides that by the measured time, and a result above 1 is faster than playback.
  state.counters["realtime_x"] = benchmark::Counter(double(state.iterations()) * FramesPerGameFrame / 44100.0,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(MixTwelveChannels)->Arg(0)->Arg(-1000);

void PullStreamWithRefills(benchmark::State& state) {
  TSoundKit kit;
  // Declared before the wave is created because the refill callback captures this pointer by
  // reference and writes through it once assigned.
  std::unique_ptr<TSoundWave> stream;
  // 44100 samples of two bytes are 88200 bytes, half of the 176400 stream, so one refill must not
  // ask for more.
  std::vector<int16_t> half(176400 / 4, 500);
  stream = kit.CreateStreamWave(
      176400, [&](int offset, int length) { stream->WriteWave(offset, half.data(), length); });
  kit.Channels[0].SetWave(stream.get());
  kit.Channels[0].PlayLooped();
  std::vector<int16_t> out(FramesPerGameFrame * 2);
  for (auto _ : state) {
    kit.Pull(out.data(), FramesPerGameFrame);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * FramesPerGameFrame);
}
BENCHMARK(PullStreamWithRefills);

}  // namespace

BENCHMARK_MAIN();
