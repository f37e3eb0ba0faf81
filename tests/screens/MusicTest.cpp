// The music player: looping with a silent joint, music off, bad files, switching pieces, the
// WAVE music of the adventure pages, and the decoder libraries missing.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/OggEncode.h"
#include "platform/SoundAnalysis.h"
#include "platform/SoundTestFiles.h"
#include "screens/Music.h"

using namespace soundtest;

namespace {

constexpr int FramesPerGameFrame = 735;
constexpr double SecondsPerGameFrame = 1.0 / 60;

// Loudest sample of each game frame of pulled audio.
std::vector<int> PullPeaks(TSoundKit& kit, double seconds) {
  std::vector<int> peaks;
  std::vector<int16_t> out(FramesPerGameFrame * 2);
  for (int f = 0; f < int(seconds * 60 + 0.5); ++f) {
    kit.Pull(out.data(), FramesPerGameFrame);
    int peak = 0;
    for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
    peaks.push_back(peak);
  }
  return peaks;
}

// Game frames at which sound starts after at least minSilence frames of silence (or at the start).
std::vector<int> Onsets(const std::vector<int>& peaks, int threshold, int minSilence) {
  std::vector<int> onsets;
  int silent = minSilence;
  for (int i = 0; i < int(peaks.size()); ++i) {
    if (peaks[size_t(i)] >= threshold) {
      if (silent >= minSilence) onsets.push_back(i);
      silent = 0;
    } else {
      ++silent;
    }
  }
  return onsets;
}

// Pulls seconds of the mix, every sample.
std::vector<int16_t> PullAll(TSoundKit& kit, double seconds) {
  std::vector<int16_t> out;
  std::vector<int16_t> block(FramesPerGameFrame * 2);
  for (int f = 0; f < int(seconds * 60 + 0.5); ++f) {
    kit.Pull(block.data(), FramesPerGameFrame);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

// The library's own samples of a stereo file.
std::vector<int16_t> ReferenceDecode(const std::string& path) {
  OggVorbis_File vf;
  std::vector<int16_t> out;
  if (ov_fopen(path.c_str(), &vf) != 0) return out;
  char buffer[8192];
  int link = 0;
  for (long got; (got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &link)) > 0;) {
    const size_t at = out.size();
    out.resize(at + size_t(got) / 2);
    std::memcpy(out.data() + at, buffer, size_t(got));
  }
  ov_clear(&vf);
  return out;
}

// Game frames (of 1/60 s) in a row that are loud, starting at each onset.
std::vector<int> BurstLengths(const std::vector<int>& peaks, const std::vector<int>& onsets, int threshold) {
  std::vector<int> lengths;
  for (int onset : onsets) {
    int f = onset;
    while (f < int(peaks.size()) && peaks[size_t(f)] >= threshold) ++f;
    lengths.push_back(f - onset);
  }
  return lengths;
}

class MusicTest : public testing::Test {
 protected:
  void SetUp() override {
    static TOggVorbis decoder;  // loaded once; RequireOggVorbis would end the whole test program
    ASSERT_TRUE(decoder.Loaded() || decoder.Load()) << "the Ogg Vorbis libraries are not installed";
    decoder_ = &decoder;
    bgm_ = dir_.Path().string() + "/BGM/";
    std::filesystem::create_directories(bgm_);
    kit_ = std::make_unique<TSoundKit>();
    player_ = std::make_unique<TMusicPlayer>(*kit_, *decoder_);
    player_->Folders = {bgm_, dir_.Path().string() + "/missing/"};
  }
  void TearDown() override {
    player_.reset();
    kit_.reset();
  }
  // The 10-second piece, made once for the whole suite.
  static const std::string& TenSeconds() {
    static const std::string bytes = EncodeSine(10.0, 440.0, 0.5);
    return bytes;
  }

  ScratchFolder dir_;
  std::string bgm_;
  const TOggVorbis* decoder_ = nullptr;
  std::unique_ptr<TSoundKit> kit_;
  std::unique_ptr<TMusicPlayer> player_;
};

}  // namespace

TEST_F(MusicTest, TenSecondPieceLoopsWithASilentJoint) {
  ASSERT_FALSE(TenSeconds().empty());
  WriteBytes(bgm_ + "5.ogg", TenSeconds());
  player_->WhetherMusic = true;
  player_->PlayMusic(5);
  EXPECT_TRUE(player_->DecoderOpen());
  EXPECT_EQ(kit_->Channels[0].Status(), SoundStatusPlaying | SoundStatusLooping);

  const std::vector<int> peaks = PullPeaks(*kit_, 36.0);
  const std::vector<int> onsets = Onsets(peaks, 2000, 20);
  ASSERT_GE(onsets.size(), 3u);
  EXPECT_NEAR(onsets[0] * SecondsPerGameFrame, 1.0, 0.05) << "the first refill is heard after one second";
  for (size_t i = 1; i < onsets.size(); ++i) {
    const double period = (onsets[i] - onsets[i - 1]) * SecondsPerGameFrame;
    EXPECT_GE(period, 10.5 - 0.02) << "loop " << i;
    EXPECT_LE(period, 11.0 + 0.02) << "loop " << i;
    // Silence at the joint. The end of the piece silences the whole ring, the half that was
    // still to play included: a piece of whole half-seconds loses its last half-second and
    // comes back after a full second of silence.
    for (int f = onsets[i] - 59; f < onsets[i]; ++f) EXPECT_LT(peaks[size_t(f)], 2000) << "frame " << f;
    EXPECT_GT(peaks[size_t(onsets[i]) - 61], 2000) << "the piece plays up to the joint";
  }
  // Between the joints the piece sounds throughout.
  for (int f = onsets[0] + 2; f < onsets[0] + 9 * 60; ++f) ASSERT_GT(peaks[size_t(f)], 2000) << "frame " << f;
}

TEST_F(MusicTest, StereoPieceFillsTheRingWithExactlyTheLibrarysSamples) {
  WriteBytes(bgm_ + "5.ogg", TenSeconds());
  const std::vector<int16_t> reference = ReferenceDecode(bgm_ + "5.ogg");
  ASSERT_EQ(reference.size(), size_t(441000) * 2);
  player_->WhetherMusic = true;
  player_->PlayMusic(5);
  const std::vector<int16_t> out = PullAll(*kit_, 22.0);  // two passes
  // The first refill is heard after one second; each pass plays the piece up to its last
  // half-second, then the ring is silenced and the next pass is heard one second later.
  constexpr size_t Heard = size_t(9.5 * 44100) * 2;
  for (const size_t start : {size_t(44100) * 2, size_t(11.5 * 44100) * 2}) {
    for (size_t i = 0; i < Heard; ++i)
      ASSERT_EQ(out[start + i], reference[i]) << "pass from sample " << start << ", sample " << i;
  }
  for (size_t i = 0; i < size_t(44100) * 2; ++i) ASSERT_EQ(out[i], 0) << "sample " << i;
}

TEST_F(MusicTest, ShortPiecesArePlayedAndLoopWithAGap) {
  struct Case {
    double seconds;
    double period;  // from one start of the piece to the next
  };
  // Shorter than half a second: the piece, the rest of its half and one half of silence. Up to
  // a second: its first half, the rest and one half of silence.
  const Case cases[] = {{0.3, 1.0}, {0.7, 1.5}};
  player_->WhetherMusic = true;
  int number = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s");
    WriteBytes(bgm_ + std::to_string(number) + ".ogg", EncodeSine(c.seconds, 440.0, 0.5));
    player_->PlayMusic(number++);
    const std::vector<int> peaks = PullPeaks(*kit_, 8.0);
    const std::vector<int> onsets = Onsets(peaks, 2000, 20);
    ASSERT_GE(onsets.size(), 4u);
    EXPECT_NEAR(onsets[0] * SecondsPerGameFrame, 1.0, 0.05);
    const std::vector<int> lengths = BurstLengths(peaks, onsets, 2000);
    for (size_t i = 0; i < onsets.size(); ++i) {
      if (i > 0) {
        EXPECT_NEAR((onsets[i] - onsets[i - 1]) * SecondsPerGameFrame, c.period, 0.02) << "loop " << i;
      }
      if (i + 1 < onsets.size()) {
        EXPECT_NEAR(lengths[i] * SecondsPerGameFrame, c.seconds, 0.04) << "loop " << i;
      }
    }
  }
}

TEST_F(MusicTest, Mono22050PieceIsHeardAtItsOwnPitchAndTempo) {
  WriteBytes(bgm_ + "6.ogg", EncodeSine(3.0, 330.0, 0.5, 22050, 1));
  player_->WhetherMusic = true;
  player_->PlayMusic(6);
  const std::vector<int16_t> out = PullAll(*kit_, 8.0);
  for (int side : {0, 1})
    EXPECT_NEAR(PitchOf(out, side, 2 * 44100, 3 * 44100), 330.0, 1.0) << "side " << side;
  // Three seconds long: heard from 1 s; the piece ends in the half after 3.5 s, so the joint
  // silences the ring at 4.5 s (its last whole half is dropped, as for every long piece).
  std::vector<int> peaks;
  for (size_t f = 0; f + FramesPerGameFrame <= out.size() / 2; f += FramesPerGameFrame) {
    int peak = 0;
    for (size_t i = f * 2; i < (f + FramesPerGameFrame) * 2; ++i)
      peak = std::max(peak, std::abs(int(out[i])));
    peaks.push_back(peak);
  }
  const std::vector<int> onsets = Onsets(peaks, 2000, 20);
  ASSERT_GE(onsets.size(), 2u);
  EXPECT_NEAR(BurstLengths(peaks, onsets, 2000)[0] * SecondsPerGameFrame, 2.5, 0.04);
  EXPECT_NEAR((onsets[1] - onsets[0]) * SecondsPerGameFrame, 3.5, 0.04);
}

TEST_F(MusicTest, DamagedPieceGoesOnPastTheDamage) {
  std::string piece = EncodeSine(10.0, 440.0, 0.5);
  const size_t page = piece.find("OggS", piece.size() / 2);
  ASSERT_NE(page, std::string::npos);
  piece[page + 40] = char(piece[page + 40] ^ 0x5A);  // that page fails its checksum
  WriteBytes(bgm_ + "8.ogg", piece);
  player_->WhetherMusic = true;
  player_->PlayMusic(8);
  const std::vector<int> peaks = PullPeaks(*kit_, 20.0);
  const std::vector<int> onsets = Onsets(peaks, 2000, 20);
  ASSERT_GE(onsets.size(), 2u);
  // Only the damaged page (under two seconds of this plain sine) is missing from each pass;
  // restarting at the damage would loop after about six seconds.
  EXPECT_GT((onsets[1] - onsets[0]) * SecondsPerGameFrame, 8.0);
}

// Missing, undecodable and cut-short pieces (a cut one still plays up to the cut) are each named
// once, however often they are played; a whole piece is not named.
TEST_F(MusicTest, UnplayableFilesAreNamedOnceEach) {
  std::string cut = TenSeconds();
  cut.resize(200);
  WriteBytes(bgm_ + "41.ogg", "");
  WriteBytes(bgm_ + "42.ogg", "no music here");
  WriteBytes(bgm_ + "43.ogg", cut);
  WriteBytes(bgm_ + "44.ogg", TenSeconds().substr(0, TenSeconds().size() / 3));
  WriteBytes(bgm_ + "45.ogg", TenSeconds());
  player_->WhetherMusic = true;
  testing::internal::CaptureStderr();
  for (int round = 0; round < 2; ++round) {
    for (int n : {40, 41, 42, 43, 44, 45}) {
      player_->PlayMusic(n);
      PullPeaks(*kit_, 1.5);  // refills run: they must not report again
    }
  }
  const std::string err = testing::internal::GetCapturedStderr();
  for (int n : {40, 41, 42, 43, 44}) {
    const std::string file = bgm_ + std::to_string(n) + ".ogg";
    size_t count = 0;
    for (size_t at = err.find(file); at != std::string::npos; at = err.find(file, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << file << "\n" << err;
  }
  EXPECT_NE(err.find(bgm_ + "44.ogg is cut short"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 5) << err;
}

TEST_F(MusicTest, MusicOffOnlyStopsChannelZero) {
  WriteBytes(bgm_ + "5.ogg", TenSeconds());
  player_->WhetherMusic = true;
  player_->PlayMusic(5);
  PullPeaks(*kit_, 2.0);
  player_->WhetherMusic = false;
  player_->PlayMusic(5);
  EXPECT_EQ(player_->FilesOpened(), 1) << "the second call opened nothing";
  EXPECT_EQ(kit_->Channels[0].Status(), 0);
  for (int peak : PullPeaks(*kit_, 2.0)) ASSERT_EQ(peak, 0);
}

TEST_F(MusicTest, MusicOffFromTheStartOpensNothing) {
  WriteBytes(bgm_ + "3.ogg", TenSeconds());
  player_->PlayMusic(3);
  EXPECT_EQ(player_->FilesOpened(), 0);
  EXPECT_FALSE(player_->DecoderOpen());
  EXPECT_EQ(kit_->Channels[0].Status(), 0);
}

TEST_F(MusicTest, BadOrMissingFilesAreSilence) {
  const std::string good = TenSeconds();
  struct Case {
    int number;
    std::string bytes;
    bool create;
    bool mayOpen;  // the library may accept what is there
    bool looping;  // channel 0 plays (silence or music) after PlayMusic
  };
  const Case cases[] = {
      {20, "", false, false, false},                                 // missing file
      {21, "", true, false, true},                                   // empty
      {22, std::string(50000, '\x5A'), true, false, true},           // not Ogg at all
      {23, good.substr(0, 200), true, false, true},                  // cut inside the headers
      {24, good.substr(0, good.size() / 3), true, true, true},       // cut in the audio
      {25, std::string("RIFF\0\0\0\0WAVE", 12), true, false, true},  // wrong kind
  };
  player_->WhetherMusic = true;
  for (const Case& c : cases) {
    if (c.create) WriteBytes(bgm_ + std::to_string(c.number) + ".ogg", c.bytes);
    player_->PlayMusic(c.number);
    if (!c.mayOpen) {
      EXPECT_FALSE(player_->DecoderOpen()) << c.number;
    }
    EXPECT_EQ(kit_->Channels[0].Playing(), c.looping) << c.number;
    const std::vector<int> peaks = PullPeaks(*kit_, 12.0);  // crosses several refills and an end
    if (!c.mayOpen) {
      for (int peak : peaks) ASSERT_EQ(peak, 0) << c.number;
    }
  }
}

TEST_F(MusicTest, AnotherPieceStopsTheOldAtOnceAndStartsWithinASecond) {
  WriteBytes(bgm_ + "1.ogg", TenSeconds());
  WriteBytes(bgm_ + "2.ogg", EncodeSine(4.0, 880.0, 0.25));
  player_->WhetherMusic = true;
  player_->PlayMusic(1);
  std::vector<int> peaks = PullPeaks(*kit_, 3.0);
  ASSERT_GT(peaks.back(), 8000) << "piece 1 plays";
  player_->ReleaseStream();  // the music room releases before it starts another piece
  EXPECT_FALSE(player_->DecoderOpen());
  player_->PlayMusic(2);
  peaks = PullPeaks(*kit_, 2.0);
  EXPECT_EQ(peaks[0], 0) << "the old piece stops at once";
  const std::vector<int> onsets = Onsets(peaks, 2000, 1);
  ASSERT_FALSE(onsets.empty());
  EXPECT_LE(onsets[0] * SecondsPerGameFrame, 1.0 + 0.02);
  EXPECT_LT(peaks[size_t(onsets[0]) + 10], 9000) << "the new, quieter piece plays";
}

TEST_F(MusicTest, WaveMusicReplacesTheStreamForGood) {
  WriteBytes(bgm_ + "0.wav", ConstantWave(8000, 4410));
  WriteBytes(bgm_ + "5.ogg", TenSeconds());
  struct Case {
    int musicVolume;
    int level;
    int expected;  // output of the constant 8000
  };
  const Case cases[] = {{100, 0, 8000}, {50, -2500, 450}, {0, -5000, 25}};
  for (const Case& c : cases) {
    player_->MusicVolume = c.musicVolume;
    EXPECT_EQ(player_->MusicVolumeLevel(), c.level);
    player_->PlayWaveMusic();
    EXPECT_EQ(player_->StreamWave(), nullptr);
    EXPECT_EQ(kit_->Channels[0].Volume(), c.level);
    EXPECT_EQ(kit_->Channels[0].Status(), SoundStatusPlaying | SoundStatusLooping);
    EXPECT_NEAR(PullPeaks(*kit_, 0.2).back(), c.expected, 1) << c.musicVolume;
  }
  // Later pieces restart channel 0, which now holds the WAVE.
  player_->WhetherMusic = true;
  player_->PlayMusic(5);
  EXPECT_NEAR(PullPeaks(*kit_, 0.2).front(), 25, 1);
}

TEST_F(MusicTest, WaveMusicMissingLeavesChannelZeroSilent) {
  player_->MusicVolume = 100;
  player_->PlayWaveMusic();
  EXPECT_FALSE(kit_->Channels[0].HasWave());
  EXPECT_EQ(kit_->Channels[0].Status(), 0);
  for (int peak : PullPeaks(*kit_, 1.0)) ASSERT_EQ(peak, 0);
}

// Every adventure scene starts the WAVE music again: a missing or damaged file is named once.
TEST_F(MusicTest, WaveMusicProblemsAreNamedOnce) {
  const struct {
    const char* name;
    bool create;
    std::string bytes;
  } cases[] = {{"missing", false, ""}, {"damaged", true, std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(bgm_ + "0.wav");
    if (c.create) WriteBytes(bgm_ + "0.wav", c.bytes);
    player_ = std::make_unique<TMusicPlayer>(*kit_, *decoder_);
    player_->Folders = {bgm_, dir_.Path().string() + "/missing/"};
    testing::internal::CaptureStderr();
    for (int scene = 0; scene < 3; ++scene) player_->PlayWaveMusic();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(bgm_ + "0.wav"), std::string::npos) << err;
    EXPECT_FALSE(kit_->Channels[0].HasWave());
  }
}

TEST_F(MusicTest, PlayerCanOutliveTheKit) {
  WriteBytes(bgm_ + "5.ogg", TenSeconds());
  player_->WhetherMusic = true;
  player_->PlayMusic(5);
  PullPeaks(*kit_, 1.0);
  kit_.reset();  // the window releases the kit; the play state lives on
  // The stream keeps the ring it plays into, and releasing the player afterwards touches nothing
  // that is gone (the sanitizer build checks that).
  ASSERT_NE(player_->StreamWave(), nullptr);
  EXPECT_EQ(player_->StreamWave()->Bytes(), MusicStreamBytes);
  EXPECT_TRUE(player_->DecoderOpen());
  player_.reset();
}

namespace {
void MessageToStandardError(const char* message) {
  std::fprintf(stderr, "fatal: %s\n", message);
}
}  // namespace

TEST(MusicDecoderDeathTest, MissingLibraryShowsTheMessageAndExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const OggLibraryNames missing[] = {
      {"libow-missing-ogg.so.0", "libvorbis.so.0", "libvorbisfile.so.3"},
      {"libogg.so.0", "libow-missing-vorbis.so.0", "libvorbisfile.so.3"},
      {"libogg.so.0", "libvorbis.so.0", "libow-missing-vorbisfile.so.3"},
  };
  for (const OggLibraryNames& names : missing) {
    EXPECT_EXIT(RequireOggVorbis(names, MessageToStandardError), testing::ExitedWithCode(1),
                "fatal: OggVorbis.*DLL")
        << names[0] << " " << names[1] << " " << names[2];
  }
}

TEST(MusicDecoder, LoadsTheInstalledLibraries) {
  TOggVorbis decoder;
  ASSERT_TRUE(decoder.Load());
  EXPECT_TRUE(decoder.Loaded());
  TOggVorbis broken;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(broken.Load({"libogg.so.0", "libvorbis.so.0", "libow-missing.so"}));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("libow-missing.so"), std::string::npos);
  EXPECT_FALSE(broken.Loaded());
}
