// The sound kit's mixer, channel operations and notification thread.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/SoundCore.h"

// Mixes the playing channels into 16-bit stereo and keeps streaming rings supplied with new
// samples. Channel calls change the shared channel states under the core's lock. A mixing pass
// reads those states, advances the positions and queues a refill whenever a ring half has been
// played. Queued refills run in order with the lock released, on the notification thread or,
// without one, inside WaitForNotifications.
double SoundGainFromVolume(int hundredthsOfDecibel) {
  const int v = std::clamp(hundredthsOfDecibel, SoundVolumeMin, SoundVolumeMax);
  if (v <= SoundVolumeMin) return 0.0;  // the bottom of the scale is silence, not −100 dB
  // Hundredths of a decibel to an amplitude factor, 10^(dB/20): −600 is −6 dB, so 10^(−0.3), about
  // 0.501.
  return std::pow(10.0, v / 2000.0);
}

// ---------------------------------------------------------------------------------------------
// Notification thread

void SoundCore::RunNextFill(std::unique_lock<std::mutex>& held) {
  PendingFill job = std::move(pending.front());
  pending.pop_front();
  // Returns with the lock still held and running untouched.
  if (job.ring->detached || !job.ring->fill) return;
  running = job.ring.get();
  TStreamFill fill = job.ring->fill;  // a copy: the wave may detach while it runs
  // Unlocked, so the refill may itself call channel methods that take the lock. job keeps the ring
  // alive meanwhile, and running, set before the unlock, lets CancelFills see which ring is busy.
  held.unlock();
  fill(job.offset, job.length);
  held.lock();
  running = nullptr;
}

void SoundCore::StartNotifier() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser page without threads: the refills run on the one thread there is, whenever the
  // kit is asked to wait for them (RunFillsHere), which the frame loop does once a frame.
  notifierId = std::this_thread::get_id();
#else
  notifier = std::thread([this] {
    std::unique_lock held(lock);
    for (;;) {
      wake.wait(held, [this] { return quit || !pending.empty(); });
      if (quit) break;
      RunNextFill(held);
      // Wakes all waiters, as they wait for different things: one ring's refill to finish, or the
      // whole queue to drain.
      idle.notify_all();
    }
    running = nullptr;
    idle.notify_all();
  });
  notifierId = notifier.get_id();
#endif
}

// The queue is checked again after each refill because the lock was released and more work may
// have been added.
void SoundCore::RunFillsHere(std::unique_lock<std::mutex>& held) {
  while (!pending.empty()) RunNextFill(held);
}

void SoundCore::StopNotifier() {
  {
    // Set under the lock, so the thread cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard held(lock);
    quit = true;
    pending.clear();
  }
  wake.notify_all();
  // A refill already running finishes first, so this must not be called from a refill on that
  // thread.
  if (notifier.joinable()) notifier.join();
}

// The ring must not be null: with nothing running, running would equal it and the wait would not
// end. The wait releases the lock, so callers first stop the channel from queueing more.
void SoundCore::CancelFills(std::unique_lock<std::mutex>& held, const StreamRing* ring) {
  std::erase_if(pending, [ring](const PendingFill& p) { return p.ring.get() == ring; });
  if (std::this_thread::get_id() == notifierId) return;  // a refill stopping its own channel
  idle.wait(held, [this, ring] { return running != ring; });
}

// ---------------------------------------------------------------------------------------------
// Mixing

namespace {

// Adds frames of src (interleaved stereo) times the gain into acc.
void AddScaled(int32_t* acc, const int16_t* src, int64_t frames, int32_t gainQ16) {
  const int64_t n = frames * 2;
  if (gainQ16 == 65536) {
    for (int64_t i = 0; i < n; ++i) acc[i] += src[i];
    return;
  }
  // Adding half a step before the shift rounds to nearest, ties upwards: at gain 32768 a sample of
  // 3 gives 2 and −3 gives −1.
  for (int64_t i = 0; i < n; ++i) acc[i] += (int32_t(src[i]) * gainQ16 + 32768) >> 16;
}

}  // namespace

// The caller holds the lock. Sums are kept in 32 bits and clamped once at the end, so loud
// channels can still cancel each other out.
void SoundCore::MixLocked(int16_t* out, int frames) {
  if (frames <= 0) return;
  accumulator.assign(size_t(frames) * 2, 0);
  for (ChannelState& ch : channels) {
    if ((ch.status & SoundStatusPlaying) == 0) continue;
    const int64_t length = ch.Frames();
    // Also covers a channel without a wave, whose pcm must not be dereferenced below.
    if (length <= 0) {
      ch.status = 0;
      continue;
    }
    const int16_t* data = ch.stream ? ch.stream->samples.data() : ch.pcm->data();
    // The two notification points of a ring: the start of each half.
    const int64_t half = ch.stream ? ch.stream->halfFrames : length;
    int64_t done = 0;
    while (done < frames) {
      if (ch.position >= length) ch.position = 0;
      const int64_t boundary = (ch.stream && ch.position < half) ? half : length;
      // Chunks stop at each boundary so no refill point is skipped. In a looping ring of 8 frames
      // at position 3, 6 frames are mixed as 1, 4 and 1: the first half is queued at 4, the second
      // at 8, and the position ends at 1.
      const int64_t chunk = std::min<int64_t>(frames - done, boundary - ch.position);
      // A silent channel skips only the adding; it still advances and asks for refills.
      if (ch.gainQ16 != 0)
        AddScaled(&accumulator[size_t(done) * 2], data + ch.position * 2, chunk, ch.gainQ16);
      ch.position += chunk;
      done += chunk;
      if (ch.stream && ch.position == half) {
        // Entered the second half: the first one is free to refill.
        pending.push_back({ch.stream, 0, int(half * SoundBytesPerFrame)});
      }
      if (ch.position == length) {
        if ((ch.status & SoundStatusLooping) == 0) {
          ch.status = 0;
          break;
        }
        ch.position = 0;
        if (ch.stream)
          pending.push_back({ch.stream, int(half * SoundBytesPerFrame), int(half * SoundBytesPerFrame)});
      }
    }
  }
  for (size_t i = 0; i < accumulator.size(); ++i) {
    out[i] = int16_t(std::clamp<int32_t>(accumulator[i], -32768, 32767));  // saturate, never wrap
  }
  if (!pending.empty()) wake.notify_one();
}

// ---------------------------------------------------------------------------------------------
// Channels

void TSoundChannel::SetWave(const TSoundWave* wave) {
  std::unique_lock held(core_->lock);
  ChannelState& ch = core_->channels[size_t(index_)];
  const std::shared_ptr<StreamRing> oldStream = ch.stream;
  ch.status = 0;
  ch.position = 0;
  ch.pcm.reset();
  ch.stream.reset();
  if (wave) {
    if (wave->stream_) {
      ch.stream = wave->stream_;
    } else {
      ch.pcm = wave->pcm_;  // shared until the source is written (copy on write in WriteWave)
    }
  }
  // Done last, when the channel has let go of the ring and the mixer can no longer queue refills
  // for it from here. oldStream keeps the ring alive during the wait.
  if (oldStream) core_->CancelFills(held, oldStream.get());
}

// Starts over from the first frame. No refill is requested here: a ring plays what it already
// holds until its second half is reached.
void TSoundChannel::Play() {
  std::lock_guard held(core_->lock);
  ChannelState& ch = core_->channels[size_t(index_)];
  ch.position = 0;
  ch.status = ch.Frames() > 0 ? SoundStatusPlaying : 0;
}

void TSoundChannel::PlayLooped() {
  std::lock_guard held(core_->lock);
  ChannelState& ch = core_->channels[size_t(index_)];
  ch.position = 0;
  ch.status = ch.Frames() > 0 ? SoundStatusPlaying | SoundStatusLooping : 0;
}

void TSoundChannel::Stop() {
  std::unique_lock held(core_->lock);
  ChannelState& ch = core_->channels[size_t(index_)];
  // Cleared before the wait, which releases the lock; otherwise a mixing pass could queue new
  // refills. The position is kept.
  ch.status = 0;
  if (ch.stream) core_->CancelFills(held, ch.stream.get());
}

void ChannelState::UpdateGain() {
  // Volume −600 at level 50 gives 0.501 × 0.5 × 65536, rounded to 16423.
  gainQ16 = int32_t(std::lround(SoundGainFromVolume(volume) * levelPercent / 100.0 * 65536.0));
}

void TSoundChannel::SetVolume(int hundredthsOfDecibel) {
  std::lock_guard held(core_->lock);
  ChannelState& ch = core_->channels[size_t(index_)];
  ch.volume = std::clamp(hundredthsOfDecibel, SoundVolumeMin, SoundVolumeMax);
  ch.UpdateGain();
}

void TSoundChannel::SetPlayerLevel(int percent) {
  std::lock_guard held(core_->lock);
  ChannelState& ch = core_->channels[size_t(index_)];
  ch.levelPercent = std::clamp(percent, 0, 100);
  ch.UpdateGain();
}

int TSoundChannel::PlayerLevel() const {
  std::lock_guard held(core_->lock);
  return core_->channels[size_t(index_)].levelPercent;
}

int TSoundChannel::Volume() const {
  std::lock_guard held(core_->lock);
  return core_->channels[size_t(index_)].volume;
}

int TSoundChannel::Status() const {
  std::lock_guard held(core_->lock);
  return core_->channels[size_t(index_)].status;
}

bool TSoundChannel::HasWave() const {
  std::lock_guard held(core_->lock);
  const ChannelState& ch = core_->channels[size_t(index_)];
  return ch.pcm != nullptr || ch.stream != nullptr;
}

int TSoundChannel::Position() const {
  std::lock_guard held(core_->lock);
  const ChannelState& ch = core_->channels[size_t(index_)];
  // In bytes. A wave that played to its end without looping reports its full length until
  // restarted.
  return int(ch.position * SoundBytesPerFrame);
}

// ---------------------------------------------------------------------------------------------
// Kit

void TSoundKit::SetPrimaryFormat(int frequency, int bits, int channels) {
  if (frequency != SoundOutputRate || bits != 16 || channels != SoundOutputChannels) {
    std::fprintf(
        stderr,
        "sound: output format %d Hz %d-bit %d channels not supported; keeping 44100 Hz 16-bit stereo\n",
        frequency, bits, channels);
  }
}

std::unique_ptr<TSoundWave> TSoundKit::CreateStreamWave(int bytes, TStreamFill fill) {
  // Whole frames, and an even count of them so that both halves are equal.
  const int frames = std::max(2, bytes / SoundBytesPerFrame) & ~1;
  auto ring = std::make_shared<StreamRing>();
  // The ring starts silent; filling it before playback is up to the caller.
  ring->samples.assign(size_t(frames) * 2, 0);
  ring->halfFrames = frames / 2;
  ring->fill = std::move(fill);
  std::unique_ptr<TSoundWave> wave(new TSoundWave());
  wave->stream_ = std::move(ring);
  wave->core_ = core_;
  return wave;
}

void TSoundKit::Mix(int16_t* out, int frames) {
  std::lock_guard held(core_->lock);
  core_->MixLocked(out, frames);
}

void TSoundKit::Pull(int16_t* out, int frames) {
  // With a device open, its callback does the mixing; mixing here too would advance the channels
  // twice.
  if (HasDevice()) {
    std::memset(out, 0, size_t(std::max(frames, 0)) * SoundBytesPerFrame);
    return;
  }
  Mix(out, frames);
  WaitForNotifications();
}

void TSoundKit::WaitForNotifications() {
  std::unique_lock held(core_->lock);
  if (!core_->notifier.joinable()) {  // no thread of its own: the refills run here
    // A refill already running means this call came from inside it, so it returns instead of
    // nesting another.
    if (core_->running == nullptr) core_->RunFillsHere(held);
    return;
  }
  if (std::this_thread::get_id() == core_->notifierId) return;
  // An empty queue is not enough, since a job leaves it before it runs.
  core_->idle.wait(held,
                   [this] { return core_->quit || (core_->pending.empty() && core_->running == nullptr); });
}
