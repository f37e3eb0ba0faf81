// Start-up and shutdown through orbweave_sim: the music reaches the mix when the settings switch
// it on, and the settings file comes back with every line the game does not own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SimSupport.h"
#include "platform/SoundAnalysis.h"

namespace fs = std::filesystem;

namespace {

using simtest::ReadAll;

class SettingsAndMusic : public ::testing::Test {
 protected:
  void SetUp() override { simtest::MakeGameFolder(game_); }

  int runSim(const std::string& args) { return simtest::RunSimStatus(game_, args); }

  // Sample frames of the mix (left, right) from the sim's WAVE output.
  std::vector<int16_t> samples(const fs::path& wav) {
    const std::string bytes = ReadAll(wav);
    std::vector<int16_t> out;
    if (bytes.size() < 44) return out;
    out.resize((bytes.size() - 44) / 2);
    std::memcpy(out.data(), bytes.data() + 44, out.size() * 2);
    return out;
  }

  testsupport::ScratchFolder folder_{"settings"};
  fs::path game_ = folder_.Path();
};

// Loud samples in [fromSecond, toSecond) of a 44100 Hz stereo stream.
int loudSamples(const std::vector<int16_t>& s, double fromSecond, double toSecond) {
  int loud = 0;
  for (size_t i = size_t(fromSecond * 88200); i < s.size() && i < size_t(toSecond * 88200); ++i)
    loud += s[i] > 800 || s[i] < -800;
  return loud;
}

TEST_F(SettingsAndMusic, TitleMusicPlaysWhenSwitchedOn) {
  std::ofstream(game_ / "data" / "information.ini") << "[Sound]\nWhetherMusic=1\nMusicVolume=100\n";
  const fs::path wav = game_ / "on.wav";
  ASSERT_EQ(runSim("--frames 180 --audio-out " + wav.string()), 0);
  const auto s = samples(wav);
  ASSERT_EQ(s.size(), size_t(180 * 735 * 2));
  EXPECT_EQ(loudSamples(s, 0.0, 0.9), 0) << "the first refill is heard after one second";
  EXPECT_GT(loudSamples(s, 1.0, 3.0), 20000) << "music 3 is decoded onto channel 0";
}

TEST_F(SettingsAndMusic, NoMusicWhenSwitchedOff) {
  std::ofstream(game_ / "data" / "information.ini") << "[Sound]\nWhetherMusic=0\n";
  const fs::path wav = game_ / "off.wav";
  ASSERT_EQ(runSim("--frames 180 --audio-out " + wav.string()), 0);
  EXPECT_EQ(loudSamples(samples(wav), 0.0, 3.0), 0);
}

// The player's volumes go on top of the game's levels: half of the amplitude is 6 dB down, for
// the title music on channel 0 and for the menu's effects on theirs.
TEST_F(SettingsAndMusic, PlayerVolumesLowerMusicAndEffectsBySixDecibels) {
  struct Case {
    const char* what;
    const char* sound;  // section Sound
    const char* key;    // the volume under test
    const char* input;
    double from, to;  // seconds measured
  };
  const Case cases[] = {
      {"music", "WhetherMusic=1\nMusicVolume=100\n", "BgmVolume", "", 1.2, 2.9},
      {"effects", "WhetherMusic=0\n", "SeVolume", "20 down\n50 up\n80 down\n110 up\n", 0.0, 2.9},
  };
  for (const Case& c : cases) {
    double level[2] = {};
    for (int i = 0; i < 2; ++i) {
      const int volume = i == 0 ? 100 : 50;
      std::ofstream(game_ / "data" / "information.ini") << "[Sound]\n"
                                                        << c.sound << "[Options]\n"
                                                        << c.key << "=" << volume << "\n";
      std::ofstream(game_ / "input.txt") << c.input;
      const fs::path wav = game_ / "volume.wav";
      ASSERT_EQ(runSim("--start title --frames 180 --input " + (game_ / "input.txt").string() +
                       " --audio-out " + wav.string()),
                0);
      level[i] = soundtest::LevelOf(samples(wav), 0, size_t(c.from * 44100), size_t(c.to * 44100));
    }
    ASSERT_GT(level[0], 100) << c.what << " is heard at all";
    EXPECT_NEAR(20 * std::log10(level[1] / level[0]), -6.0, 1.0) << c.what;
  }
}

TEST_F(SettingsAndMusic, SettingsFileRoundTripsKeepingForeignLines) {
  const std::string original =
      "; written by hand\r\n"
      "[Screen]\r\n"
      "FullScreen=0\r\n"
      "Gamma=1.2\r\n"
      "\r\n"
      "[Score]\r\n"
      "Score2_3_1=4242\r\n"
      "Score1_1_1=900\r\n"
      "[Mine]\r\n"
      "Anything=goes\r\n";
  std::ofstream(game_ / "data" / "information.ini", std::ios::binary) << original;
  ASSERT_EQ(runSim("--frames 5"), 0);
  const std::string after = ReadAll(game_ / "data" / "information.ini");
  for (const char* line : {"; written by hand\r\n", "Gamma=1.2\r\n", "Score2_3_1=4242\r\n",
                           "Score1_1_1=900\r\n", "[Mine]\r\nAnything=goes\r\n", "ScreenMode=32\r\n",
                           "DrawTime=all\r\n", "Score3_1_4=0\r\n", "WhetherExtraOpen=0\r\n", "AllTime="})
    EXPECT_NE(after.find(line), std::string::npos) << line << "\n" << after;
  // Lines the game owns stay in place: Gamma still follows FullScreen.
  EXPECT_LT(after.find("FullScreen=0"), after.find("Gamma=1.2"));
}

// A shutdown write killed half-way leaves a hidden temporary file beside the settings file; the
// next start removes it, and nothing else.
TEST_F(SettingsAndMusic, StartUpRemovesTheLeftoversOfAKilledWrite) {
  const fs::path data = game_ / "data";
  std::ofstream(data / "information.ini") << "[Score]\nScore1_1_1=900\n";
  std::ofstream(data / ".information.ini.3f2a9c0d1b7e.tmp") << "[Score]\nScore1_";
  std::ofstream(data / ".information.ini.3f2a9c0d1b7e.tmp.keep") << "mine";
  ASSERT_EQ(runSim("--frames 1"), 0);
  EXPECT_FALSE(fs::exists(data / ".information.ini.3f2a9c0d1b7e.tmp"));
  EXPECT_EQ(ReadAll(data / ".information.ini.3f2a9c0d1b7e.tmp.keep"), "mine");
  EXPECT_NE(ReadAll(data / "information.ini").find("Score1_1_1=900"), std::string::npos);
}

TEST_F(SettingsAndMusic, NoSettingsFileIsNeverCreated) {
  ASSERT_EQ(runSim("--frames 5"), 0);
  EXPECT_FALSE(fs::exists(game_ / "data" / "information.ini"));
}

}  // namespace
