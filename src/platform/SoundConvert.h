// Bringing decoded sound to the kit's output format (44100 Hz, stereo): the down-mix of Vorbis
// channel layouts to stereo and a streaming resampler. Private to the sound kit (the music
// decoder and the WAVE reader); game code never sees it.
#pragma once

#include <cstdint>
#include <vector>

// Vorbis allows 1 to 255 channels; layouts are defined for 1 to 8. More are refused.
constexpr int VorbisMaxChannels = 8;

// Mixes frames of interleaved samples in the Vorbis channel order of the given count (1–8) into
// interleaved stereo. Mono goes to both sides unchanged and stereo passes unchanged; beyond
// that, front channels go to their side, the centre and the surrounds to both at −3 dB, the LFE
// is left out, and each side is scaled so that full-scale input cannot clip.
void DownmixVorbis(const float* in, int channels, int frames, float* stereo);

// Resamples interleaved stereo from a source rate to SoundOutputRate with a Kaiser-windowed sinc,
// low-passed below the lower of the two Nyquist frequencies. Positions are kept as exact
// fractions of the two rates, so long pieces never drift. The output has
// ceil(input frames × 44100 / rate) frames once End is called.
class TResampler {
 public:
  explicit TResampler(int sourceRate);

  [[nodiscard]] int SourceRate() const { return sourceRate_; }
  // Appends source frames.
  void Put(const float* stereo, int frames);
  // No more source: the rest of the output is computed against silence.
  void End();
  // Takes up to maxFrames output frames; returns how many were taken.
  [[nodiscard]] int Take(float* stereo, int maxFrames);
  // Forgets all input and output: as newly made.
  void Reset();

 private:
  [[nodiscard]] bool CanCompute() const;
  void Compact();

  int sourceRate_;
  int halfWidth_;  // source frames on each side of an output point
  double cutoff_;  // of the source Nyquist frequency, at most 1
  int step_;       // source frames per output frame: step_ + stepFraction_ / 44100
  int stepFraction_;
  std::vector<float> input_;  // stereo source frames still needed, after halfWidth_ of silence
  int64_t position_ = 0;      // the next output point: source frame position_ ...
  int fraction_ = 0;          // ... plus fraction_ / 44100 of a frame
  int64_t inputFrames_ = 0;   // source frames put since the last Reset
  int64_t discarded_ = 0;     // input frames dropped from the front of input_
  bool ended_ = false;
};

// Rounds and clamps floats (full scale ±32768) to 16-bit samples.
void FloatToPcm16(const float* in, int count, int16_t* out);
