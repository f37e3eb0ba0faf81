// The sound-effect table and the channel table bound at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "backgrounds/SoundList.h"
#include "platform/SoundTestFiles.h"

using namespace soundtest;

namespace {

// Sound n of the fixture holds the constant 1000 × (n + 1), so a channel's output names it.
int16_t ValueOf(int n) {
  return int16_t(1000 * (n + 1));
}

std::string EffectPath(const ScratchFolder& dir, int n) {
  return dir / ("data/Music/effect/" + std::to_string(n) + ".wav");
}

}  // namespace

TEST(SoundList, SlotNHoldsFileNAndBadOrMissingFilesLeaveGaps) {
  ScratchFolder dir;
  for (int n : {0, 2, 5, 11, 15, 16, 20}) WriteBytes(EffectPath(dir, n), ConstantWave(ValueOf(n), 100));
  WriteBytes(EffectPath(dir, 3), std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20));  // corrupt
  WriteBytes(EffectPath(dir, 21), ConstantWave(1, 100));  // beyond the table: not loaded

  TSoundList list;
  EXPECT_TRUE(list.Sounds.empty()) << "created empty";
  testing::internal::CaptureStderr();
  list.Load(dir.Path().string());
  const std::string err = testing::internal::GetCapturedStderr();

  ASSERT_EQ(list.Sounds.size(), 21u);
  for (int n = 0; n < 21; ++n) {
    const bool present = n == 0 || n == 2 || n == 5 || n == 11 || n == 15 || n == 16 || n == 20;
    ASSERT_EQ(list.Sound(n) != nullptr, present) << n;
    if (present) {
      EXPECT_EQ(list.Sound(n)->Sample(0), ValueOf(n)) << n;
    }
  }
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("3.wav"), std::string::npos) << err;
  EXPECT_EQ(list.Sound(-1), nullptr);
  EXPECT_EQ(list.Sound(21), nullptr);
}

// A damaged sound is named when the table loads, a missing one the first time the game asks to
// play it (most numbers are free for stage scripts), each once.
TEST(SoundList, EveryProblemFileIsNamedOnceAndFreeNumbersNever) {
  ScratchFolder dir;
  WriteBytes(EffectPath(dir, 0), ConstantWave(ValueOf(0), 100));
  WriteBytes(EffectPath(dir, 1), std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20));
  TSoundList list;
  testing::internal::CaptureStderr();
  list.Load(dir.Path().string());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("effect/1.wav"), std::string::npos) << err;

  testing::internal::CaptureStderr();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(list.Sound(7), nullptr);  // missing
    EXPECT_EQ(list.Sound(1), nullptr);  // damaged: named at load
    EXPECT_NE(list.Sound(0), nullptr);
    EXPECT_EQ(list.Sound(21), nullptr);  // past the table
  }
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(EffectPath(dir, 7).substr(dir.Str().size())), std::string::npos) << err;
  EXPECT_NE(err.find("is missing"), std::string::npos) << err;
}

TEST(SoundList, FixedChannelTableOfStartUp) {
  ScratchFolder dir;
  for (int n = 0; n < 21; ++n) WriteBytes(EffectPath(dir, n), ConstantWave(ValueOf(n), 100));
  TSoundList list;
  list.Load(dir.Path().string());
  TSoundKit kit;
  BindFixedChannels(kit, list);

  struct Case {
    int channel;
    int sound;  // −1: none bound by the table
    int volume;
  };
  const Case cases[] = {{0, -1, -1000},  {4, 2, -2300},   {6, 5, -1000}, {8, 11, -1000},
                        {10, 15, -1000}, {11, 16, -1000}, {1, -1, 0},    {9, -1, 0}};
  for (const Case& c : cases) {
    TSoundChannel& ch = kit.Channels[size_t(c.channel)];
    EXPECT_EQ(ch.Volume(), c.volume) << "channel " << c.channel;
    EXPECT_EQ(ch.HasWave(), c.sound >= 0) << "channel " << c.channel;
    if (c.sound < 0) continue;
    ch.Play();
    int16_t out[4];
    kit.Pull(out, 2);
    ch.Stop();
    EXPECT_NEAR(out[0], ValueOf(c.sound) * std::pow(10.0, c.volume / 2000.0), 1) << "channel " << c.channel;
  }
}

TEST(SoundList, EmptySlotsBindAsSilence) {
  ScratchFolder dir;  // no effect files at all
  TSoundList list;
  list.Load(dir.Path().string());
  ASSERT_EQ(list.Sounds.size(), 21u);
  TSoundKit kit;
  BindFixedChannels(kit, list);
  EXPECT_FALSE(kit.Channels[4].HasWave());
  kit.Channels[4].Play();
  EXPECT_FALSE(kit.Channels[4].Playing());
  int16_t out[4] = {1, 1, 1, 1};
  kit.Pull(out, 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(kit.Channels[4].Volume(), -2300);
}
