// End to end through orbweave_sim: a title piece of mono 22050 Hz Vorbis is heard at its own
// pitch and for its own length in the mixer's output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SimSupport.h"
#include "platform/OggEncode.h"
#include "platform/SoundAnalysis.h"

namespace fs = std::filesystem;

TEST(SimMusic, Mono22050PieceKeepsItsPitchAndLength) {
  testsupport::ScratchFolder folder{"music-pitch"};
  const fs::path game = folder.Path();
  // The built game's pictures and fonts, its sound effects, and a title piece of our own.
  fs::create_directories(game / "data" / "Script");
  fs::create_directories(game / "data" / "Music" / "BGM");
  for (const char* sub : {"Graphic", "Font"})
    fs::create_directory_symlink(fs::path(OW_GAME_DIR) / "data" / sub, game / "data" / sub);
  fs::create_directory_symlink(fs::path(OW_GAME_DIR) / "data" / "Music" / "effect",
                               game / "data" / "Music" / "effect");
  std::ofstream(game / "data" / "Music" / "BGM" / "3.ogg", std::ios::binary)
      << soundtest::EncodeSine(3.0, 330.0, 0.8, 22050, 1);
  std::ofstream(game / "data" / "information.ini") << "[Sound]\nWhetherMusic=1\nMusicVolume=100\n";

  const fs::path wav = game / "out.wav";
  ASSERT_EQ(simtest::RunSimStatus(game, "--frames 300 --audio-out " + wav.string()), 0);
  const std::string bytes = simtest::ReadAll(wav);
  ASSERT_GT(bytes.size(), 44u);
  std::vector<int16_t> mix((bytes.size() - 44) / 2);
  std::memcpy(mix.data(), bytes.data() + 44, mix.size() * 2);
  ASSERT_EQ(mix.size(), size_t(300 * 735 * 2));

  for (int side : {0, 1})
    EXPECT_NEAR(soundtest::PitchOf(mix, side, size_t(1.2 * 44100), size_t(3.2 * 44100)), 330.0, 1.0) << side;
  // Heard from one second on; a three-second piece plays two and a half seconds of itself
  // before the joint silences the ring (twice as fast, it would be over after one second).
  const auto loud = [&](double from, double to) {
    return soundtest::LevelOf(mix, 0, size_t(from * 44100), size_t(to * 44100)) > 1000;
  };
  EXPECT_FALSE(loud(0.0, 0.95));
  EXPECT_TRUE(loud(1.05, 1.5));
  EXPECT_TRUE(loud(3.0, 3.45));
  EXPECT_FALSE(loud(3.55, 4.45));
}
