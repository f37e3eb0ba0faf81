// The generator's sound files as the game loads them: effects and the adventure music through
// SDL_LoadWAV, the pieces of music through vorbisfile.
#include <SDL.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Audio.h"
#include "AudioParts.h"
#include "common/ScratchFolder.h"

namespace fs = std::filesystem;
using namespace assetgen::audio;

namespace {

constexpr double kMinusOneDb = 32768.0 * 0.891250938;  // -1 dBFS in 16-bit steps

struct Pcm {
  int rate = 0;
  int channels = 0;
  bool signed16 = false;
  std::vector<std::int16_t> samples;  // interleaved
  [[nodiscard]] double Seconds() const { return channels > 0 ? samples.size() / double(channels) / rate : 0; }
  [[nodiscard]] int Peak(std::size_t from = 0, std::size_t to = SIZE_MAX) const {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
      peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
  }
  [[nodiscard]] double RmsDb() const {
    double sum = 0;
    for (std::int16_t s : samples) sum += double(s) * s;
    return 20.0 * std::log10(std::sqrt(sum / std::max<std::size_t>(1, samples.size())) / 32768.0);
  }
};

Pcm LoadWave(const fs::path& path) {
  Pcm pcm;
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.string().c_str(), &format, &buffer, &length) == nullptr) {
    ADD_FAILURE() << path << ": " << SDL_GetError();
    return pcm;
  }
  pcm.rate = format.freq;
  pcm.channels = format.channels;
  pcm.signed16 = format.format == AUDIO_S16LSB;
  if (pcm.signed16) {
    const auto* words = reinterpret_cast<const std::int16_t*>(buffer);
    pcm.samples.assign(words, words + length / 2);
  }
  SDL_FreeWAV(buffer);
  return pcm;
}

Pcm DecodeOgg(const fs::path& path) {
  Pcm pcm;
  OggVorbis_File file;
  if (ov_fopen(path.string().c_str(), &file) != 0) {
    ADD_FAILURE() << path << " is not an Ogg Vorbis stream";
    return pcm;
  }
  const vorbis_info* info = ov_info(&file, -1);
  pcm.rate = static_cast<int>(info->rate);
  pcm.channels = info->channels;
  pcm.signed16 = true;
  char block[8192];
  int section = 0;
  for (long got; (got = ov_read(&file, block, sizeof block, 0, 2, 1, &section)) != 0;) {
    if (got < 0) {
      ADD_FAILURE() << path << ": decoding error " << got;
      break;
    }
    const auto* words = reinterpret_cast<const std::int16_t*>(block);
    pcm.samples.insert(pcm.samples.end(), words, words + got / 2);
  }
  ov_clear(&file);
  return pcm;
}

// Every music file starts from silence and ends faded out, so that the rewind to the start (after
// the player's silent gap) joins cleanly; and it is neither silent nor clipped.
void ExpectLoopableMusic(const Pcm& pcm, double minSeconds, double maxSeconds) {
  EXPECT_EQ(pcm.rate, 44100);
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_TRUE(pcm.signed16);
  EXPECT_GE(pcm.Seconds(), minSeconds);
  EXPECT_LE(pcm.Seconds(), maxSeconds);
  EXPECT_LE(pcm.Peak(), kMinusOneDb);
  EXPECT_GT(pcm.RmsDb(), -24.0) << "too quiet";
  EXPECT_LT(pcm.RmsDb(), -12.0) << "too loud";
  const std::size_t tenth = 2 * 4410;
  EXPECT_LT(pcm.Peak(0, 2), 200) << "starts with a click";
  EXPECT_LT(pcm.Peak(pcm.samples.size() - tenth), 100) << "the end is not faded out";
}

}  // namespace

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One generation of everything (it is the slow part), checked file by file; then a second
// generation of the effects and of the title music must give the same bytes.
TEST(AssetgenAudio, WritesEveryFileTheGameLoadsTheSameEachTime) {
  const testsupport::ScratchFolder dir("assetgen-audio");
  WriteAudio(dir.Path());
  const fs::path effects = dir.Path() / "Music" / "effect";
  const fs::path music = dir.Path() / "Music" / "BGM";

  for (int n = 0; n < kEffectCount; ++n) {
    SCOPED_TRACE("effect " + std::to_string(n));
    const Pcm pcm = LoadWave(effects / (std::to_string(n) + ".wav"));
    EXPECT_TRUE(pcm.signed16);
    EXPECT_EQ(pcm.rate, 44100);
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_GE(pcm.Seconds(), 0.03);
    EXPECT_LE(pcm.Seconds(), 3.0);
    EXPECT_LT(pcm.Peak(), 32767) << "a sample at full scale";
    EXPECT_GT(pcm.Peak(), 32768 / 3) << "much too quiet";  // every effect peaks above -10 dBFS
  }
  {
    SCOPED_TRACE("adventure music 0.wav");
    ExpectLoopableMusic(LoadWave(music / "0.wav"), 30.0, 60.0);
  }
  for (int n = kFirstPiece; n <= kLastPiece; ++n) {
    SCOPED_TRACE("music " + std::to_string(n));
    ExpectLoopableMusic(DecodeOgg(music / (std::to_string(n) + ".ogg")), 60.0, 120.0);
  }

  std::vector<std::vector<std::uint8_t>> written;
  for (int n = 0; n < kEffectCount; ++n) {
    written.push_back(ReadBytes(effects / (std::to_string(n) + ".wav")));
    EXPECT_EQ(written.back(), EncodeWave(RenderEffect(n)))
        << "effect " << n << " differs between generations";
  }
  for (int a = 0; a < kEffectCount; ++a)
    for (int b = a + 1; b < kEffectCount; ++b)
      EXPECT_NE(written[a], written[b]) << "effects " << a << " and " << b;
  EXPECT_EQ(ReadBytes(music / "3.ogg"), MusicFile(3)) << "the title music differs between generations";
}

// The volley sound restarts every six frames (100 ms): it must be over by then, or each restart
// would cut it off with a click.
TEST(AssetgenAudio, VolleyEndsWithinSixFrames) {
  const StereoBuffer volley = RenderEffect(1);
  EXPECT_LE(volley.Frames(), 4410u);
  float tail = 0.0f;
  for (std::size_t i = volley.Frames() - 441; i < volley.Frames(); ++i)
    tail = std::max(tail, std::fabs(volley.left[i]));
  EXPECT_LT(tail, 0.01f);
}

TEST(AssetgenAudio, WaveHeaderDescribesSixteenBitStereoPcm) {
  StereoBuffer sound(3);
  sound.left = {0.0f, 1.0f, -1.5f};
  sound.right = {0.5f, -1.0f, 2.0f};
  const std::vector<std::uint8_t> bytes = EncodeWave(sound);
  ASSERT_EQ(bytes.size(), 44u + 12u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  auto word = [&](std::size_t at) { return std::int16_t(bytes[at] | (bytes[at + 1] << 8)); };
  EXPECT_EQ(word(20), 1);      // PCM
  EXPECT_EQ(word(22), 2);      // stereo
  EXPECT_EQ(word(34), 16);     // bits
  EXPECT_EQ(word(44), 0);      // left 0
  EXPECT_EQ(word(46), 16384);  // right 0.5
  EXPECT_EQ(word(48), 32767);  // full scale is kept one step short of the edge
  EXPECT_EQ(word(50), -32767);
  EXPECT_EQ(word(52), -32767);  // beyond full scale: clamped
  EXPECT_EQ(word(54), 32767);
}
