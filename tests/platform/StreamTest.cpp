// The streaming wave: notifications at both halves, on the kit's own thread, and refills that
// land in the half not playing.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/Sound.h"

namespace {

// Plays a looping stream wave on channel 0 and pulls the mixed output in steps of one game frame.
// Each pull moves playback on, and crossing the middle or the end of the ring runs the callback
// given to CreateStreamWave. The callbacks log their calls or write new samples, and the tests
// read the results straight after the pulls, so they count on a refill being done when Pull
// returns. The ring lasts one second: 44100 frames of 4 bytes.
constexpr int RingBytes = 176400;
constexpr int HalfBytes = RingBytes / 2;
// One pull covers 735 × 4 = 2940 bytes, so 30 pulls fill exactly one half and 60 the whole ring.
constexpr int FramesPerGameFrame = 735;  // 44100 / 60

struct FillRecord {
  int offset;
  int length;
  int position;  // play position of the channel when the refill ran, bytes
  bool onCallerThread;
};

}  // namespace

TEST(SoundStream, NotifiesEachHalfWithTheOtherHalf) {
  TSoundKit kit;
  std::mutex lock;
  std::vector<FillRecord> fills;
  const auto caller = std::this_thread::get_id();
  std::unique_ptr<TSoundWave> stream;
  stream = kit.CreateStreamWave(RingBytes, [&](int offset, int length) {
    std::lock_guard held(lock);
    // The position has to be read inside the callback, as later pulls move it on.
    fills.push_back({offset, length, kit.Channels[0].Position(), std::this_thread::get_id() == caller});
  });
  ASSERT_EQ(stream->Bytes(), RingBytes);
  kit.Channels[0].SetWave(stream.get());
  kit.Channels[0].PlayLooped();

  std::vector<int16_t> out(FramesPerGameFrame * 2);
  // The 180th pull ends exactly at 3.0 s, so the sixth refill comes from reaching the boundary,
  // not from playing past it.
  for (int frame = 0; frame < 60 * 3; ++frame) kit.Pull(out.data(), FramesPerGameFrame);  // 3 seconds

  // Playback enters the second half at 0.5 s, the first again at 1.0 s, and so on; starting
  // at the beginning is not an entry.
  ASSERT_EQ(fills.size(), 6u);
  for (size_t i = 0; i < fills.size(); ++i) {
    const int expectedOffset = i % 2 == 0 ? 0 : HalfBytes;
    EXPECT_EQ(fills[i].offset, expectedOffset) << i;
    EXPECT_EQ(fills[i].length, HalfBytes) << i;
    const bool playingFirstHalf = fills[i].position < HalfBytes;
    EXPECT_NE(playingFirstHalf, fills[i].offset == 0) << "refill " << i << " would land in the playing half";
    EXPECT_FALSE(fills[i].onCallerThread) << "refills run on the kit's notification thread";
  }
}

TEST(SoundStream, RefilledHalvesAreHeardWhenPlaybackReachesThem) {
  TSoundKit kit;
  int refills = 0;
  std::unique_ptr<TSoundWave> stream;
  // Refill k writes the constant 100 × (k + 1) into its half.
  stream = kit.CreateStreamWave(RingBytes, [&](int offset, int length) {
    ++refills;
    std::vector<int16_t> data(size_t(length) / 2, int16_t(100 * refills));
    // The callback holds stream by reference because the pointer is still null when the callback
    // is made; the first refill must come after the assignment.
    stream->WriteWave(offset, data.data(), length);
  });
  kit.Channels[0].SetWave(stream.get());
  kit.Channels[0].PlayLooped();

  std::vector<int16_t> all;
  std::vector<int16_t> out(FramesPerGameFrame * 2);
  for (int frame = 0; frame < 60 * 3; ++frame) {
    kit.Pull(out.data(), FramesPerGameFrame);
    all.insert(all.end(), out.begin(), out.end());
  }
  // Two samples make a frame, so this is the left sample: 0.25 s is frame 11025, index 22050.
  auto at = [&](double seconds) { return all[size_t(seconds * 44100) * 2]; };
  EXPECT_EQ(at(0.25), 0) << "the ring starts silent";
  EXPECT_EQ(at(0.75), 0) << "the first refill (at 0.5 s) wrote the first half, not the playing one";
  // Refill 1 ran at 0.5 s and is heard from 1.0 s; refill 2 ran at 1.0 s and is heard from 1.5 s.
  EXPECT_EQ(at(1.25), 100);
  EXPECT_EQ(at(1.75), 200);
  EXPECT_EQ(at(2.25), 300);
  EXPECT_EQ(at(2.75), 400);
}

TEST(SoundStream, ReleasingTheWaveUnbindsItAndEndsItsRefills) {
  TSoundKit kit;
  int refills = 0;
  auto stream = kit.CreateStreamWave(RingBytes, [&](int, int) { ++refills; });
  kit.Channels[0].SetWave(stream.get());
  kit.Channels[0].PlayLooped();
  std::vector<int16_t> out(FramesPerGameFrame * 2);
  // 40 pulls reach 0.67 s, past the first boundary only.
  for (int frame = 0; frame < 40; ++frame) kit.Pull(out.data(), FramesPerGameFrame);
  EXPECT_EQ(refills, 1);
  stream.reset();
  EXPECT_FALSE(kit.Channels[0].HasWave());
  EXPECT_EQ(kit.Channels[0].Status(), 0);
  // Two more seconds would cross four boundaries if the wave were still bound.
  for (int frame = 0; frame < 120; ++frame) kit.Pull(out.data(), FramesPerGameFrame);
  EXPECT_EQ(refills, 1);
}

TEST(SoundStream, StopThenRestartBeginsAtTheStartOfTheRing) {
  TSoundKit kit;
  std::vector<int> offsets;
  auto stream = kit.CreateStreamWave(RingBytes, [&](int offset, int) { offsets.push_back(offset); });
  kit.Channels[0].SetWave(stream.get());
  kit.Channels[0].PlayLooped();
  std::vector<int16_t> out(FramesPerGameFrame * 2);
  for (int frame = 0; frame < 45; ++frame) kit.Pull(out.data(), FramesPerGameFrame);  // 0.75 s
  kit.Channels[0].Stop();
  for (int frame = 0; frame < 60; ++frame) kit.Pull(out.data(), FramesPerGameFrame);
  EXPECT_EQ(offsets, std::vector<int>{0}) << "a stopped stream raises nothing";
  kit.Channels[0].PlayLooped();
  EXPECT_EQ(kit.Channels[0].Position(), 0);
  // 31 pulls end just past 0.5 s. Had playback resumed at 0.75 s, the next refill would have had
  // the offset HalfBytes instead of 0.
  for (int frame = 0; frame < 31; ++frame) kit.Pull(out.data(), FramesPerGameFrame);
  EXPECT_EQ(offsets, (std::vector<int>{0, 0}));
}
