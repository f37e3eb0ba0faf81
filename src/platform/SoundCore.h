// Inside of the sound kit: the channel states the mixer walks, the streaming rings and the queue
// of the notification thread. Private to src/platform/Sound*.cpp.
//
// One mutex guards everything here. It is held only for short copies (mixing a block, writing
// a half ring), never while a refill decodes, so the audio callback never waits on the decoder.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Sound.h"

struct StreamRing {
  std::vector<int16_t> samples;  // interleaved stereo, the whole ring
  int halfFrames = 0;            // frames per half
  TStreamFill fill;
  bool detached = false;  // its wave is gone: no more refills
};

struct ChannelState {
  std::shared_ptr<const std::vector<int16_t>> pcm;  // the channel's own copy of a wave
  std::shared_ptr<StreamRing> stream;               // or the streaming ring it plays in place
  int64_t position = 0;                             // sample frames from the start
  int status = 0;                                   // SoundStatus* bits
  int volume = 0;                                   // hundredths of a decibel
  int levelPercent = 100;                           // the player's level, on top of volume
  int32_t gainQ16 = 65536;                          // both together, in 1/65536 steps

  void UpdateGain();

  [[nodiscard]] int64_t Frames() const {
    if (stream) return int64_t(stream->samples.size() / 2);
    return pcm ? int64_t(pcm->size() / 2) : 0;
  }
};

struct PendingFill {
  std::shared_ptr<StreamRing> ring;
  int offset = 0;  // bytes
  int length = 0;  // bytes
};

struct SoundCore {
  std::mutex lock;
  std::condition_variable wake;  // the notification thread waits here for work
  std::condition_variable idle;  // waiters for "no refill pending or running"
  std::array<ChannelState, SoundChannelCount> channels;
  std::deque<PendingFill> pending;
  StreamRing* running = nullptr;  // ring whose refill runs now
  bool quit = false;
  std::thread notifier;
  std::thread::id notifierId;
  std::vector<int32_t> accumulator;  // mixing scratch, kept between blocks

  void StartNotifier();
  void StopNotifier();
  // Must be called with lock held. Drops pending refills of the ring and, unless called from the
  // notification thread itself, waits until a running one has finished.
  void CancelFills(std::unique_lock<std::mutex>& held, const StreamRing* ring);
  // Must be called with lock held, where there is no notification thread: runs every pending
  // refill on the calling thread, in order.
  void RunFillsHere(std::unique_lock<std::mutex>& held);
  // Must be called with lock held and a refill pending: runs the first one (unless its wave was
  // detached), the lock released while it runs.
  void RunNextFill(std::unique_lock<std::mutex>& held);
  void MixLocked(int16_t* out, int frames);
};
