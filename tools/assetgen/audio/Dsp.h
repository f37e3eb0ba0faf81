// Building blocks of the data generator's little synthesiser: a seeded random source, band-limited
// oscillators, envelopes, filters, panning and the two room effects. Everything works on 32-bit floats
// at 44100 Hz and is deterministic: the same calls give the same samples on every run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen::audio {

inline constexpr int kSampleRate = 44100;
inline constexpr float kPi = 3.14159265358979f;

// Stereo signal, one vector per side, so that effects can work on a side at a time.
struct StereoBuffer {
  std::vector<float> left;
  std::vector<float> right;

  StereoBuffer() = default;
  explicit StereoBuffer(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  [[nodiscard]] std::size_t Frames() const { return left.size(); }
  void Resize(std::size_t frames) {
    left.resize(frames, 0.0f);
    right.resize(frames, 0.0f);
  }
  // Adds `gain` × other, starting at frame `at` of this buffer (grows it when needed).
  void Mix(const StereoBuffer& other, std::size_t at, float gain);
  [[nodiscard]] float Peak() const;
  void Scale(float gain);
};

// splitmix64: tiny, fast and identical everywhere (the standard distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }  // [0, 1)
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }                                  // [-1, 1)
  int Below(int n);                                                                    // 0 … n-1
  bool Chance(float probability);  // true with that probability
  // Index drawn with the given relative weights.
  int Weighted(const float* weights, int count);

 private:
  std::uint64_t state_;
};

[[nodiscard]] float MidiToHz(float midi);
// sin(2π·phase) from a table with linear interpolation; any phase (wrapped to [0, 1)).
[[nodiscard]] inline float FastSine(float phase);
[[nodiscard]] float DbToGain(float db);

// Equal-power pan: -1 hard left, 0 centre, +1 hard right.
struct PanGains {
  float left;
  float right;
};
[[nodiscard]] PanGains Pan(float position);

enum class Wave : std::uint8_t { Sine, Triangle, Saw, Square, Noise };

// Phase-accumulating oscillator. Saw and square use PolyBLEP corrections at their jumps, which
// removes most of the aliasing that naive shapes have at high notes.
class Oscillator {
 public:
  explicit Oscillator(float startPhase = 0.0f, std::uint64_t noiseSeed = 1)
      : phase_(startPhase), noise_(noiseSeed) {}
  // One sample at `hz`; `pulseWidth` is the square's high fraction (0.5 = square).
  inline float Next(Wave wave, float hz, float pulseWidth = 0.5f);
  // Adds `gain` × the next `count` samples at a steady `hz` into `out`.
  void Accumulate(Wave wave, float hz, float pulseWidth, float gain, float* out, int count);

 private:
  float phase_;
  Random noise_;
};

// Attack-decay-sustain-release envelope, one sample at a time. Attack is linear; decay and release are
// exponential and reach -60 dB of their distance in the given time. The gate closes after `gateFrames`.
struct Adsr {
  float attack = 0.005f;  // seconds
  float decay = 0.2f;     // seconds
  float sustain = 0.7f;   // level 0 … 1
  float release = 0.15f;  // seconds
};

class Envelope {
 public:
  Envelope(const Adsr& shape, std::size_t gateFrames);
  inline float Next();

 private:
  enum class Stage : std::uint8_t { Attack, Decay, Release };
  Stage stage_ = Stage::Attack;
  float level_ = 0.0f;
  float attackStep_;
  float decayCoef_;
  float releaseCoef_;
  float sustain_;
  std::size_t frame_ = 0;
  std::size_t gateFrames_;
};

// Topology-preserving state-variable filter (low, band and high pass from one structure).
class SvFilter {
 public:
  enum class Mode : std::uint8_t { LowPass, BandPass, HighPass };
  explicit SvFilter(Mode mode = Mode::LowPass) : mode_(mode) {}
  // `resonance` 0 … ~0.95; cutoff is clamped below Nyquist.
  void SetCutoff(float hz, float resonance);
  inline float Process(float input);

 private:
  Mode mode_;
  float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 2;
  float ic1_ = 0, ic2_ = 0;
};

class OnePole {
 public:
  void SetCutoff(float hz);
  inline float LowPass(float input);
  float HighPass(float input) { return input - LowPass(input); }

 private:
  float coef_ = 1.0f;
  float state_ = 0.0f;
};

// A Schroeder–Moorer room (eight damped combs and four all-passes per side, the right side's delays
// slightly longer for width), fed in mono; adds `gain` × its wet stereo output into `out`.
class Reverb {
 public:
  Reverb(float roomSize, float damping);
  void Process(const std::vector<float>& input, StereoBuffer& out, float gain);

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  std::vector<Comb> combs_[2];
  std::vector<AllPass> allPasses_[2];
  float feedback_;
  float damp_;
};

// Ping-pong echo with a darkening feedback path, fed in mono; adds `gain` × its echoes into `out`.
void PingPongDelay(const std::vector<float>& input, StereoBuffer& out, float gain, float delaySeconds,
                   float feedback, float toneHz);

// (left + right) / 2, the feed of the room effects.
[[nodiscard]] std::vector<float> MonoSum(const StereoBuffer& buffer);

// Soft saturation that stays within ±1.
[[nodiscard]] inline float SoftClip(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// ---- the per-sample operations, inline because they run for every sample of every note ----

namespace detail {
inline constexpr int kSineTableSize = 4096;
const float* SineTable();  // kSineTableSize + 1 values of one period
// Room tails decay towards zero forever; flushing tiny values keeps them out of the slow
// denormal range.
inline float Flush(float x) {
  return std::fabs(x) < 1e-20f ? 0.0f : x;
}
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
}  // namespace detail

inline float FastSine(float phase) {
  static const float* const table = detail::SineTable();
  const float position = (phase - std::floor(phase)) * detail::kSineTableSize;
  const int index = std::min(static_cast<int>(position), detail::kSineTableSize - 1);
  const float fraction = position - static_cast<float>(index);
  return table[index] + (table[index + 1] - table[index]) * fraction;
}

inline float Oscillator::Next(Wave wave, float hz, float pulseWidth) {
  const float dt = std::min(hz / kSampleRate, 0.45f);
  float value = 0.0f;
  switch (wave) {
    case Wave::Sine:
      value = FastSine(phase_);
      break;
    case Wave::Triangle:
      value = 4.0f * std::fabs(phase_ - 0.5f) - 1.0f;
      break;
    case Wave::Saw:
      value = 2.0f * phase_ - 1.0f - detail::PolyBlep(phase_, dt);
      break;
    case Wave::Square: {
      value = phase_ < pulseWidth ? 1.0f : -1.0f;
      value += detail::PolyBlep(phase_, dt);
      float fall = phase_ - pulseWidth;
      if (fall < 0.0f) fall += 1.0f;
      value -= detail::PolyBlep(fall, dt);
      break;
    }
    case Wave::Noise:
      value = noise_.Bipolar();
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return value;
}

inline float Envelope::Next() {
  if (frame_++ >= gateFrames_) stage_ = Stage::Release;
  switch (stage_) {
    case Stage::Attack:
      level_ += attackStep_;
      if (level_ >= 1.0f) {
        level_ = 1.0f;
        stage_ = Stage::Decay;
      }
      break;
    case Stage::Decay:
      level_ = sustain_ + (level_ - sustain_) * decayCoef_;
      break;
    case Stage::Release:
      level_ *= releaseCoef_;
      break;
  }
  return level_;
}

inline float SvFilter::Process(float input) {
  const float v3 = input - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = detail::Flush(2.0f * v1 - ic1_);
  ic2_ = detail::Flush(2.0f * v2 - ic2_);
  switch (mode_) {
    case Mode::LowPass:
      return v2;
    case Mode::BandPass:
      return v1;
    case Mode::HighPass:
      return input - k_ * v1 - v2;
  }
  return v2;
}

inline float OnePole::LowPass(float input) {
  state_ = detail::Flush(state_ + coef_ * (input - state_));
  return state_;
}

}  // namespace assetgen::audio
