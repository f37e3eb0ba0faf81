// The sound kit: twelve mixing channels, waves converted once to the output format, and the
// streaming wave whose refills run on a notification thread of the kit's own. Game code plays
// sound only through these operations; no SDL type appears here.
//
// Output is fixed at 44100 Hz, 16-bit signed, stereo. The mixer is a plain function of the
// channels (TSoundKit::Mix): the SDL device, when open, only calls it, and tests and
// orbweave_sim pull samples from it without a sound card (TSoundKit::Pull).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SoundCore;   // shared state of mixer, channels and notification thread (SoundCore.h)
struct StreamRing;  // the ring of a streaming wave

constexpr int SoundOutputRate = 44100;  // sample frames per second
constexpr int SoundOutputChannels = 2;  // stereo, interleaved left, right
constexpr int SoundBytesPerFrame = 4;   // two 16-bit samples
constexpr int SoundChannelCount = 12;
constexpr int SoundVolumeMin = -10000;  // hundredths of a decibel: silence
constexpr int SoundVolumeMax = 0;       // full level

// Status bits of a channel. A channel playing once reports SoundStatusPlaying; a looping one
// SoundStatusPlaying | SoundStatusLooping; a stopped one 0.
constexpr int SoundStatusPlaying = 1;
constexpr int SoundStatusLooping = 4;

// Gain of a volume in hundredths of a decibel, clamped to [−10000, 0]: 10^(v/2000), and exactly
// 0 at −10000 (the kit's "silent").
[[nodiscard]] double SoundGainFromVolume(int hundredthsOfDecibel);

// Called on the notification thread each time playback enters one half of a streaming wave's
// ring, with the byte offset and length of the other half (the half just played).
using TStreamFill = std::function<void(int offset, int length)>;

// A wave: 16-bit stereo 44100 Hz PCM in memory, or a streaming ring made by the kit.
class TSoundWave {
 public:
  ~TSoundWave();
  TSoundWave(const TSoundWave&) = delete;
  TSoundWave& operator=(const TSoundWave&) = delete;

  // Reads a WAVE file of any layout SDL reads (8/16/24/32-bit, float, ADPCM, 1 to 8 channels,
  // any rate) and converts it once to the output format, keeping its pitch and length. A file
  // that is missing, truncated, of the wrong kind or absurdly large (over 10 minutes once
  // converted) gives null and one line on standard error.
  [[nodiscard]] static std::unique_ptr<TSoundWave> FromFile(const std::string& path);
  // A wave holding the given interleaved stereo samples (already in the output format).
  [[nodiscard]] static std::unique_ptr<TSoundWave> FromSamples(std::vector<int16_t> stereo);

  // Copies length bytes of little-endian 16-bit stereo PCM to the byte offset; the part beyond
  // the wave's end is dropped. Channels that already hold a copy of a non-streaming wave keep
  // the old sound; a streaming wave is heard by its channel at once.
  void WriteWave(int offset, const void* data, int length);

  [[nodiscard]] int Bytes() const;
  [[nodiscard]] int Frames() const { return Bytes() / SoundBytesPerFrame; }
  [[nodiscard]] bool IsStream() const { return stream_ != nullptr; }
  // Sample i (interleaved) of a non-streaming wave; tests use it to compare the mixer's output.
  [[nodiscard]] int16_t Sample(int i) const;

 private:
  friend class TSoundKit;
  friend class TSoundChannel;
  TSoundWave() = default;

  std::shared_ptr<std::vector<int16_t>> pcm_;  // shared with channel copies until written
  std::shared_ptr<StreamRing> stream_;
  std::shared_ptr<SoundCore> core_;  // streaming waves only
};

// One of the kit's twelve channels. Operations are safe from the main thread while the device
// plays; none of them waits on the decoder, except that stopping a streaming channel waits for
// a refill that is running at that moment to finish.
class TSoundChannel {
 public:
  TSoundChannel() = default;
  TSoundChannel(const TSoundChannel&) = delete;
  TSoundChannel& operator=(const TSoundChannel&) = delete;

  // Stops what the channel played and binds the wave: a non-streaming wave is copied (later
  // writes to it do not reach this channel), a streaming wave is played in place. Null: none.
  void SetWave(const TSoundWave* wave);
  // Restarts the wave once from its beginning.
  void Play();
  // Restarts the wave from its beginning, looping.
  void PlayLooped();
  // Stops playback. For a streaming wave, pending refills are dropped and a running one is
  // waited for, so the caller may then touch what the refill uses.
  void Stop();
  // Hundredths of a decibel, 0 full level, −10000 silent; values outside are clamped.
  void SetVolume(int hundredthsOfDecibel);

  // The player's own level for the channel, 0–100 % of the amplitude the volume gives (100: the
  // volume alone, 50: 6 dB quieter); values outside are clamped. Kept through SetWave and
  // SetVolume: the game's volume settings go on top of it.
  void SetPlayerLevel(int percent);

  [[nodiscard]] int Volume() const;
  [[nodiscard]] int PlayerLevel() const;
  [[nodiscard]] int Status() const;
  [[nodiscard]] bool Playing() const { return (Status() & SoundStatusPlaying) != 0; }
  [[nodiscard]] bool HasWave() const;
  // Play position in bytes from the start of the bound wave.
  [[nodiscard]] int Position() const;

 private:
  friend class TSoundKit;
  SoundCore* core_ = nullptr;
  int index_ = 0;
};

class TSoundKit {
 public:
  TSoundKit();
  ~TSoundKit();
  TSoundKit(const TSoundKit&) = delete;
  TSoundKit& operator=(const TSoundKit&) = delete;

  // withDevice: opens the SDL audio device (44100 Hz, 16-bit, stereo; SDL converts when the card
  // wants another format) whose callback calls Mix. Without a device nothing plays by itself and
  // the owner pulls samples with Pull. False (reason on standard error) when the device cannot
  // be opened; the kit then works as if opened without one.
  [[nodiscard]] bool Open(bool withDevice);
  void Close();
  [[nodiscard]] bool HasDevice() const;

  // The output format is fixed; other values are reported on standard error and ignored.
  void SetPrimaryFormat(int frequency, int bits, int channels);

  // An empty (silent) streaming wave of the given size in bytes, played as a ring of two halves;
  // fill is called on the notification thread as described at TStreamFill.
  [[nodiscard]] std::unique_ptr<TSoundWave> CreateStreamWave(int bytes, TStreamFill fill);

  // Mixes frames sample frames of all channels into out (interleaved stereo), saturating.
  // Raises the streaming waves' notifications but never runs or waits for them.
  void Mix(int16_t* out, int frames);
  // Mix, then wait until every refill raised so far has run: the way to drive the kit without a
  // device, deterministically (orbweave_sim pulls 735 frames per game frame). Not for use while
  // a device is open (the output is then silence).
  void Pull(int16_t* out, int frames);
  // Waits until no refill is pending or running; without a thread of its own (the browser
  // build) it runs them on the calling thread, which the frame loop does once a frame.
  void WaitForNotifications();

  std::array<TSoundChannel, SoundChannelCount> Channels;

 private:
  std::shared_ptr<SoundCore> core_;
  struct Device;
  std::unique_ptr<Device> device_;
};
