// The mixer: gain from hundredths of a decibel, copy on bind, restart, status, saturation, and
// the conversion of WAVE files to the output format.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>

#include "SoundTestFiles.h"
#include "platform/Sound.h"

using namespace soundtest;

namespace {

// Samples are interleaved left and right, so a wave of n frames needs 2n values. With both sides
// equal throughout, a test can compare any output sample with the same expected number.
std::unique_ptr<TSoundWave> Constant(int16_t value, int frames) {
  return TSoundWave::FromSamples(std::vector<int16_t>(size_t(frames) * 2, value));
}

// A wave whose frame i holds (i, −i) up to 32767.
std::unique_ptr<TSoundWave> Ramp(int frames) {
  // Each frame's value is its own index, so a pulled sample tells which frame of the wave was
  // playing.
  std::vector<int16_t> s(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    s[size_t(i) * 2] = int16_t(i);
    s[size_t(i) * 2 + 1] = int16_t(-i);
  }
  return TSoundWave::FromSamples(std::move(s));
}

// Mixes on the calling thread, so tests that open no device step playback exactly: each call moves
// the playing channels on by the given number of frames. In the result, out[2 * i] is the left
// sample of frame i and out[2 * i + 1] the right one.
std::vector<int16_t> PullFrames(TSoundKit& kit, int frames) {
  std::vector<int16_t> out(size_t(frames) * 2);
  kit.Pull(out.data(), frames);
  return out;
}

}  // namespace

TEST(SoundGain, FromHundredthsOfDecibel) {
  struct Case {
    int volume;
    double gain;
  };
  // The gain is 10^(volume / 2000): −600 gives 10^−0.3 = 0.501187. At −10000 the formula would
  // still give 0.00001, which the 1e-6 tolerance rejects, so the bottom of the range has to be
  // true silence. Positive volumes do not amplify.
  const Case cases[] = {{0, 1.0},       {-600, 0.501187}, {-1000, 0.316228}, {-2000, 0.1}, {-2300, 0.070795},
                        {-6000, 0.001}, {-10000, 0.0},    {-20000, 0.0},     {500, 1.0}};
  for (const Case& c : cases) EXPECT_NEAR(SoundGainFromVolume(c.volume), c.gain, 1e-6) << c.volume;
}

TEST(SoundMixer, ChannelVolumeScalesTheSamples) {
  struct Case {
    int volume;
    int16_t expected;  // output of a constant 10000 wave
  };
  const Case cases[] = {{0, 10000},  {-600, 5012}, {-1000, 3162}, {-2000, 1000},
                        {-10000, 0}, {-12000, 0},  {300, 10000}};
  for (const Case& c : cases) {
    TSoundKit kit;
    auto wave = Constant(10000, 100);
    kit.Channels[3].SetWave(wave.get());
    kit.Channels[3].SetVolume(c.volume);
    // The getter reports the clamped volume, not the one passed in: −12000 reads back as −10000
    // and 300 as 0.
    EXPECT_EQ(kit.Channels[3].Volume(), std::clamp(c.volume, -10000, 0));
    kit.Channels[3].Play();
    const auto out = PullFrames(kit, 10);
    EXPECT_NEAR(out[0], c.expected, 1) << c.volume;
    // Index 19 is the right sample of the tenth and last frame, so the gain is checked on both
    // sides and at both ends of the pull.
    EXPECT_NEAR(out[19], c.expected, 1) << c.volume;
  }
}

// The player's level scales the amplitude on top of the channel's volume, whichever is set
// first, and survives binding another wave.
TEST(SoundMixer, PlayerLevelGoesOnTopOfTheVolume) {
  struct Case {
    int volume, level;
    int16_t expected;  // output of a constant 10000 wave
  };
  // The two factors multiply: −600 at level 50 gives 10000 × 0.501187 × 0.5 ≈ 2506, and −2000 at
  // level 10 gives 10000 × 0.1 × 0.1 = 100. Levels outside 0 to 100 are clamped, so 150 acts as
  // 100 and −5 as 0.
  const Case cases[] = {{0, 100, 10000}, {0, 50, 5000}, {-600, 50, 2506}, {0, 0, 0},
                        {0, 150, 10000}, {0, -5, 0},    {-2000, 10, 100}};
  for (const Case& c : cases) {
    TSoundKit kit;
    auto first = Constant(1, 100);
    auto wave = Constant(10000, 100);
    // The level is set between two bindings, and the first wave is almost silent: an output near 1
    // would mean that the second binding had not taken effect.
    kit.Channels[0].SetWave(first.get());
    kit.Channels[0].SetPlayerLevel(c.level);
    kit.Channels[0].SetWave(wave.get());
    kit.Channels[0].SetVolume(c.volume);
    EXPECT_EQ(kit.Channels[0].Volume(), c.volume);
    EXPECT_EQ(kit.Channels[0].PlayerLevel(), std::clamp(c.level, 0, 100));
    kit.Channels[0].Play();
    const auto out = PullFrames(kit, 10);
    EXPECT_NEAR(out[0], c.expected, 1) << c.volume << " " << c.level;
  }
}

TEST(SoundMixer, BindingCopiesTheWave) {
  TSoundKit kit;
  auto wave = Constant(1000, 100);
  kit.Channels[1].SetWave(wave.get());
  const std::vector<int16_t> loud(200, 2000);
  // The length is in bytes: 200 samples of 2 bytes overwrite all 100 frames. The check that
  // follows proves the write reached the wave, so the 1000 heard later can only come from the
  // channel's copy.
  wave->WriteWave(0, loud.data(), int(loud.size() * 2));
  EXPECT_EQ(wave->Sample(0), 2000);

  kit.Channels[1].Play();
  EXPECT_EQ(PullFrames(kit, 5)[0], 1000) << "a channel bound before the write keeps its copy";

  // Channel 1 still has 95 frames left. Unless it is stopped, the mix below would be 1000 + 2000 =
  // 3000.
  kit.Channels[1].Stop();
  kit.Channels[2].SetWave(wave.get());
  kit.Channels[2].Play();
  EXPECT_EQ(PullFrames(kit, 5)[0], 2000) << "a channel bound after the write hears it";

  wave.reset();  // the table may free a wave a channel still plays
  kit.Channels[2].Play();
  EXPECT_EQ(PullFrames(kit, 5)[0], 2000);
}

TEST(SoundMixer, SetWaveStopsWhatTheChannelPlayed) {
  TSoundKit kit;
  auto a = Constant(1000, 100);
  auto b = Constant(3000, 100);
  kit.Channels[5].SetWave(a.get());
  // A looping wave never runs out, so the silence below can only come from binding the other wave.
  // That wave must not start by itself either, or 3000 would be heard.
  kit.Channels[5].PlayLooped();
  kit.Channels[5].SetWave(b.get());
  EXPECT_EQ(kit.Channels[5].Status(), 0);
  EXPECT_EQ(PullFrames(kit, 5)[0], 0);
  kit.Channels[5].SetWave(nullptr);
  EXPECT_FALSE(kit.Channels[5].HasWave());
  kit.Channels[5].Play();
  EXPECT_EQ(kit.Channels[5].Status(), 0) << "a channel without a wave plays nothing";
}

TEST(SoundMixer, PlayRestartsFromTheBeginning) {
  TSoundKit kit;
  auto ramp = Ramp(1000);
  kit.Channels[0].SetWave(ramp.get());
  kit.Channels[0].Play();
  auto out = PullFrames(kit, 300);
  EXPECT_EQ(out[299 * 2], 299);
  EXPECT_EQ(out[299 * 2 + 1], -299);
  // Without the rewind the next pull would start at frame 300, and if a second copy were started
  // beside the first, the output would be the sum of both.
  kit.Channels[0].Play();  // while still playing
  out = PullFrames(kit, 3);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[4], 2);
}

TEST(SoundMixer, StatusFollowsPlayback) {
  TSoundKit kit;
  auto ramp = Ramp(100);
  TSoundChannel& ch = kit.Channels[7];
  EXPECT_EQ(ch.Status(), 0);
  ch.SetWave(ramp.get());
  EXPECT_EQ(ch.Status(), 0);
  ch.Play();
  EXPECT_EQ(ch.Status(), SoundStatusPlaying);
  // This takes frames 0 to 98 of 100. One frame is still owed, so the channel must count as
  // playing.
  PullFrames(kit, 99);
  EXPECT_TRUE(ch.Playing());
  auto out = PullFrames(kit, 10);  // the wave ends after one more frame
  EXPECT_EQ(out[0], 99);
  EXPECT_EQ(out[2], 0) << "silence after the end of a wave played once";
  EXPECT_EQ(ch.Status(), 0);

  ch.PlayLooped();
  EXPECT_EQ(ch.Status(), SoundStatusPlaying | SoundStatusLooping);
  // The pull crosses the end of the wave twice: output frame 249 is wave frame 249 − 200 = 49.
  // That non-zero value also tells the wrap at frame 100, where the ramp itself is 0, from plain
  // silence.
  out = PullFrames(kit, 250);
  EXPECT_EQ(out[99 * 2], 99);
  EXPECT_EQ(out[100 * 2], 0) << "a looping wave wraps to its start";
  EXPECT_EQ(out[249 * 2], 49);
  EXPECT_EQ(ch.Status(), SoundStatusPlaying | SoundStatusLooping);
  ch.Stop();
  EXPECT_EQ(ch.Status(), 0);
  EXPECT_EQ(PullFrames(kit, 2)[0], 0);
}

TEST(SoundMixer, MixingSaturatesInsteadOfWrapping) {
  struct Case {
    int16_t value;
    int channels;
    int16_t expected;
  };
  // Two channels of 20000 sum to 40000, which would wrap to −25536 in 16 bits, so the sum needs a
  // wider type and a clamp at the end. Three channels of 10000 must give exactly 30000: channels
  // are added at full level, not averaged.
  const Case cases[] = {{20000, 1, 20000},   {20000, 2, 32767},    {20000, 12, 32767},
                        {-20000, 2, -32768}, {-32768, 12, -32768}, {10000, 3, 30000}};
  for (const Case& c : cases) {
    TSoundKit kit;
    auto wave = Constant(c.value, 50);
    for (int i = 0; i < c.channels; ++i) {
      kit.Channels[size_t(i)].SetWave(wave.get());
      kit.Channels[size_t(i)].Play();
    }
    const auto out = PullFrames(kit, 4);
    EXPECT_EQ(out[0], c.expected) << c.value << " × " << c.channels;
    EXPECT_EQ(out[7], c.expected) << c.value << " × " << c.channels;
  }
}

TEST(SoundWaveFile, ConvertsEveryLayoutToTheOutputFormat) {
  ScratchFolder dir;
  struct Case {
    const char* name;
    std::string file;
    int frames;    // expected frames after conversion (±2 for resampled ones)
    int16_t left;  // expected value in the middle
    int16_t right;
    int tolerance;  // the resampler's filter ripples by about 0.1 %
  };
  std::string u8(400, char(0xC0));  // unsigned 8-bit: 0xC0 is +0x40 × 256
  std::string f32;
  for (int i = 0; i < 400; ++i) {
    const float v = 0.5f;
    uint32_t bits;
    // Copying the bytes gives the bit pattern of the float without breaking the aliasing rules;
    // PutLe then stores it low byte first, as WAVE files need.
    std::memcpy(&bits, &v, 4);
    PutLe(f32, bits, 4);
  }
  std::vector<int16_t> stereo;
  for (int i = 0; i < 400; ++i) stereo.insert(stereo.end(), {1234, -4321});
  // Frame counts scale with the rate: 400 frames at 22050 Hz become 800 at 44100 Hz, and at 11025
  // Hz they become 1600. Mono input must appear on both sides, and the float 0.5 becomes 0.5 ×
  // 32768 = 16384.
  const Case cases[] = {
      {"u8_mono_44100.wav", WaveBytes(1, 1, 44100, 8, u8), 400, 16384, 16384, 2},
      {"s16_mono_44100.wav", WaveBytes(1, 1, 44100, 16, Pcm16(std::vector<int16_t>(400, -1234))), 400, -1234,
       -1234, 2},
      {"s16_stereo_44100.wav", WaveBytes(1, 2, 44100, 16, Pcm16(stereo)), 400, 1234, -4321, 2},
      {"s16_stereo_22050.wav", WaveBytes(1, 2, 22050, 16, Pcm16(stereo)), 800, 1234, -4321, 10},
      {"u8_mono_11025.wav", WaveBytes(1, 1, 11025, 8, u8), 1600, 16384, 16384, 40},
      {"f32_mono_44100.wav", WaveBytes(3, 1, 44100, 32, f32), 400, 16384, 16384, 2},
  };
  for (const Case& c : cases) {
    const std::string path = dir / c.name;
    WriteBytes(path, c.file);
    auto wave = TSoundWave::FromFile(path);
    ASSERT_NE(wave, nullptr) << c.name;
    EXPECT_NEAR(wave->Frames(), c.frames, 2) << c.name;
    // The middle is far from both ends, where a resampling filter runs into missing neighbours and
    // the level is less exact.
    const int mid = wave->Frames() / 2;
    EXPECT_NEAR(wave->Sample(mid * 2), c.left, c.tolerance) << c.name;
    EXPECT_NEAR(wave->Sample(mid * 2 + 1), c.right, c.tolerance) << c.name;
  }
}

TEST(SoundWaveFile, BadFilesGiveNoWaveAndOneLine) {
  ScratchFolder dir;
  const std::string good = ConstantWave(1000, 1000);
  std::string hugeClaim = good;
  hugeClaim[40] = hugeClaim[41] = hugeClaim[42] = hugeClaim[43] = char(0xFF);  // data size 4 GB
  std::string badLayout = WaveBytes(1, 0, 44100, 16, Pcm16({1, 2, 3, 4}));     // zero channels
  std::string zeroRate = WaveBytes(1, 2, 0, 16, Pcm16({1, 2, 3, 4}));
  struct Case {
    const char* name;
    std::string bytes;
    bool create;
  };
  // A missing file and an existing empty one are separate cases, because one fails on opening and
  // the other on parsing. The Ogg header is built with an explicit length of 14, as a plain C
  // string would end at its first zero byte.
  const Case cases[] = {
      {"missing.wav", "", false},
      {"empty.wav", "", true},
      {"text.wav", "this is not a sound\n", true},
      {"header_cut.wav", good.substr(0, 20), true},
      {"data_cut.wav", good.substr(0, good.size() / 2), true},
      {"huge_claim.wav", hugeClaim, true},
      {"no_channels.wav", badLayout, true},
      {"zero_rate.wav", zeroRate, true},
      {"ogg_named_wav.wav", std::string("OggS\0\2\0\0\0\0\0\0\0\0", 14) + std::string(100, 'x'), true},
  };
  for (const Case& c : cases) {
    const std::string path = dir / c.name;
    if (c.create) WriteBytes(path, c.bytes);
    testing::internal::CaptureStderr();
    auto wave = TSoundWave::FromFile(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(wave, nullptr) << c.name;
    // Each failure prints exactly one line, and that line names the file, so a bad sound can be
    // traced without flooding the log.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    EXPECT_NE(err.find(c.name), std::string::npos) << err;
  }
}

TEST(SoundWaveFile, ChunkLongerThanTheFileIsRefusedBeforeDecoding) {
  // A length field of a few bytes' file must not make the decoder allocate gigabytes first: the
  // chunk is found too long for the file before SDL reads it.
  const std::string good = ConstantWave(1000, 100);
  // Returns a copy of the good file with the four bytes at the given offset replaced by a length,
  // low byte first. In this 44-byte header layout, offset 16 is the length of the format chunk and
  // offset 40 that of the data chunk.
  const auto withLength = [&](size_t at, uint32_t length) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char((length >> (8 * i)) & 0xFF);
    return bytes;
  };
  // The extra chunk goes right after the 12-byte RIFF header, so the length check has to cover
  // chunks that come before the format, not just the two that are decoded.
  std::string list = good.substr(0, 12) + "LIST";
  PutLe(list, 0x7FFFFFF0u, 4);
  list += good.substr(12);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The case one byte too long is the smallest possible excess: the real data length is the file
  // size less 44. Together with the good file at the end it pins the limit from both sides.
  const Case cases[] = {
      {"data_3_9_gb.wav", withLength(40, 0xEA2C00A0u)},  // found by the fuzz target
      {"data_one_byte_too_long.wav", withLength(40, uint32_t(good.size() - 44 + 1))},
      {"fmt_2_gb.wav", withLength(16, 0x80000000u)},
      {"list_before_fmt.wav", list},
      {"no_riff_header.wav", withLength(40, 0xFC000024u).substr(8)},  // SDL takes these too
  };
  ScratchFolder dir;
  for (const Case& c : cases) {
    const std::string path = dir / c.name;
    WriteBytes(path, c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TSoundWave::FromFile(path), nullptr) << c.name;
    const std::string err = testing::internal::GetCapturedStderr();
    // Matching the message matters: a null result alone could also come from the decoder failing
    // after it had tried the allocation.
    EXPECT_NE(err.find("longer than the file"), std::string::npos) << c.name << ": " << err;
  }
  // Exactly as long as the file: a good sound.
  WriteBytes(dir / "good.wav", good);
  EXPECT_NE(TSoundWave::FromFile(dir / "good.wav"), nullptr);
}

TEST(SoundWaveFile, EmptyDataChunkIsAnEmptySound) {
  // Found by the fuzz target: SDL gives no buffer at all for it (the sanitizer build checks the
  // copies that follow).
  ScratchFolder dir;
  // The four combinations cover data already in the output format, a change of rate, a change of
  // channel count, and both at once.
  for (int rate : {44100, 22050}) {
    for (int channels : {2, 1}) {
      const std::string path =
          dir / ("empty_" + std::to_string(rate) + "_" + std::to_string(channels) + ".wav");
      WriteBytes(path, WaveBytes(1, channels, rate, 16, ""));
      const std::unique_ptr<TSoundWave> wave = TSoundWave::FromFile(path);
      // An empty sound is a valid wave with zero frames, unlike a bad file, which gives null.
      ASSERT_NE(wave, nullptr) << path;
      EXPECT_EQ(wave->Frames(), 0) << path;
      TSoundKit kit;
      kit.Channels[1].SetWave(wave.get());
      kit.Channels[1].Play();
      EXPECT_EQ(kit.Channels[1].Status(), 0) << "nothing to play";
    }
  }
}

TEST(SoundDevice, DeviceDrivesTheMixer) {
  // Runs on SDL's dummy driver in CI: the callback pulls at about real-time pace.
  TSoundKit kit;
  if (!kit.Open(true)) GTEST_SKIP() << "no audio driver at all";
  ASSERT_TRUE(kit.HasDevice());
  auto wave = Constant(1000, 44100);
  kit.Channels[2].SetWave(wave.get());
  // Looping keeps the channel busy however late this thread gets to look at it.
  kit.Channels[2].PlayLooped();
  // The device mixes on its own schedule, so the test polls until the position moves. The deadline
  // only bounds the wait when the callback never runs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (kit.Channels[2].Position() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(kit.Channels[2].Position(), 0) << "the device callback never mixed";
  // The buffer starts with 7s, so a zero proves that Pull wrote silence rather than returning
  // without touching it. The looping channel would otherwise have given 1000.
  std::vector<int16_t> out(20, 7);
  kit.Pull(out.data(), 10);
  EXPECT_EQ(out[0], 0) << "no pulling while a device plays";
  kit.Close();
  EXPECT_FALSE(kit.HasDevice());
}
