/*
 * Plain per-sample arithmetic that turns note pitches, levels and envelopes into stereo sound at
 * the fixed sample rate. Oscillators, envelopes and filters carry their state from one call to the
 * next, so samples must be asked for in playing order and each voice needs its own objects.
 * Filters take their coefficients from SetCutoff, and a later call changes those without clearing
 * the signal state. The room effects come last: they read a mono feed, usually from MonoSum, and
 * add their wet signal on top of what the stereo buffer already holds.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace assetgen::audio {

namespace {

using detail::Flush;

// Per-sample multiplier for an exponential fade. For 0.2 s that is 8820 frames and about 0.99922.
// The floor of one frame avoids dividing by zero, so a time of 0 drops by 60 dB in a single
// sample.
float CoefficientFor(float seconds) {
  const float frames = std::max(1.0f, seconds * kSampleRate);
  return std::exp(-6.9077553f / frames);  // ln(1000): -60 dB after `seconds`
}

}  // namespace

const float* detail::SineTable() {
  static const std::vector<float> table = [] {
    // The extra last entry lets FastSine read index + 1 when the index is 4095.
    std::vector<float> values(kSineTableSize + 1);
    for (int i = 0; i <= kSineTableSize; ++i)
      values[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSineTableSize));
    return values;
  }();
  return table.data();
}

void StereoBuffer::Mix(const StereoBuffer& other, std::size_t at, float gain) {
  if (at + other.Frames() > Frames()) Resize(at + other.Frames());
  for (std::size_t i = 0; i < other.Frames(); ++i) {
    left[at + i] += gain * other.left[i];
    right[at + i] += gain * other.right[i];
  }
}

float StereoBuffer::Peak() const {
  float peak = 0.0f;
  for (float v : left) peak = std::max(peak, std::fabs(v));
  for (float v : right) peak = std::max(peak, std::fabs(v));
  return peak;
}

void StereoBuffer::Scale(float gain) {
  for (float& v : left) v *= gain;
  for (float& v : right) v *= gain;
}

int Random::Below(int n) {
  // For n of 1 or less nothing is drawn, so the generator's sequence doesn't advance.
  return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}

bool Random::Chance(float probability) {
  return Uniform() < probability;
}

int Random::Weighted(const float* weights, int count) {
  float total = 0.0f;
  for (int i = 0; i < count; ++i) total += weights[i];
  // Walks the weights as adjoining intervals. With weights {1, 3} and a draw of 0.5, pick is 2; it
  // passes the first interval, becomes 1 and lands in the second, so the result is 1.
  float pick = Uniform() * total;
  for (int i = 0; i < count; ++i) {
    if (pick < weights[i]) return i;
    pick -= weights[i];
  }
  // Reached when rounding leaves pick past the last interval, or when all weights are zero.
  return count - 1;
}

float MidiToHz(float midi) {
  return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

float DbToGain(float db) {
  return std::pow(10.0f, db / 20.0f);
}

PanGains Pan(float position) {
  // Maps -1 … 1 to 0 … π/2, where the squares of cosine and sine sum to 1. The centre gives about
  // 0.707 per side.
  const float angle = (std::clamp(position, -1.0f, 1.0f) + 1.0f) * kPi / 4.0f;
  return {std::cos(angle), std::sin(angle)};
}

void Oscillator::Accumulate(Wave wave, float hz, float pulseWidth, float gain, float* out, int count) {
  // The cap keeps a step below one period, so a single subtraction in `step` is enough to wrap the
  // phase.
  const float dt = std::min(hz / kSampleRate, 0.45f);
  float phase = phase_;
  auto step = [&] {
    phase += dt;
    if (phase >= 1.0f) phase -= 1.0f;
  };
  // One loop per shape, so that the shape is chosen once per block rather than once per sample.
  switch (wave) {
    case Wave::Sine:
      for (int k = 0; k < count; ++k, step()) out[k] += gain * FastSine(phase);
      break;
    case Wave::Triangle:
      for (int k = 0; k < count; ++k, step()) out[k] += gain * (4.0f * std::fabs(phase - 0.5f) - 1.0f);
      break;
    case Wave::Saw:
      for (int k = 0; k < count; ++k, step())
        out[k] += gain * (2.0f * phase - 1.0f - detail::PolyBlep(phase, dt));
      break;
    case Wave::Square:
      for (int k = 0; k < count; ++k, step()) {
        // Distance from the falling edge, wrapped into the period, so PolyBlep can smooth that
        // edge as it does the rising one at phase 0.
        float fall = phase - pulseWidth;
        if (fall < 0.0f) fall += 1.0f;
        const float value =
            (phase < pulseWidth ? 1.0f : -1.0f) + detail::PolyBlep(phase, dt) - detail::PolyBlep(fall, dt);
        out[k] += gain * value;
      }
      break;
    case Wave::Noise:
      for (int k = 0; k < count; ++k) out[k] += gain * noise_.Bipolar();
      break;
  }
  phase_ = phase;
}

Envelope::Envelope(const Adsr& shape, std::size_t gateFrames)
    : attackStep_(1.0f / std::max(1.0f, shape.attack * kSampleRate)),
      decayCoef_(CoefficientFor(shape.decay)),
      releaseCoef_(CoefficientFor(shape.release)),
      sustain_(shape.sustain),
      gateFrames_(gateFrames) {}

void SvFilter::SetCutoff(float hz, float resonance) {
  // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
  // 19845 Hz.
  const float fc = std::clamp(hz, 20.0f, 0.45f * kSampleRate);
  const float g = std::tan(kPi * fc / kSampleRate);
  k_ = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.97f);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

void OnePole::SetCutoff(float hz) {
  coef_ = 1.0f - std::exp(-2.0f * kPi * hz / kSampleRate);
}

Reverb::Reverb(float roomSize, float damping) : feedback_(roomSize * 0.28f + 0.7f), damp_(damping * 0.4f) {
  static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr int kAllPasses[] = {556, 441, 341, 225};
  static constexpr int kSpread = 23;  // frames the right side's lines are longer
  for (int side = 0; side < 2; ++side) {
    for (int length : kCombs) combs_[side].push_back({std::vector<float>(length + side * kSpread, 0.0f)});
    for (int length : kAllPasses)
      allPasses_[side].push_back({std::vector<float>(length + side * kSpread, 0.0f)});
  }
}

void Reverb::Process(const std::vector<float>& input, StereoBuffer& out, float gain) {
  // Output ends with the input, so the feed needs trailing silence for the tail to be heard. The
  // delay lines keep their contents for the next call.
  if (out.Frames() < input.size()) out.Resize(input.size());
  for (int side = 0; side < 2; ++side) {
    std::vector<float>& target = side == 0 ? out.left : out.right;
    for (std::size_t i = 0; i < input.size(); ++i) {
      const float in = input[i] * 0.03f;
      float sum = 0.0f;
      for (Comb& comb : combs_[side]) {
        const float delayed = comb.line[comb.pos];
        comb.store = Flush(delayed * (1.0f - damp_) + comb.store * damp_);
        comb.line[comb.pos] = in + comb.store * feedback_;
        if (++comb.pos == comb.line.size()) comb.pos = 0;
        sum += delayed;
      }
      // The all-passes run in series, each taking the previous one's output; they smear the combs'
      // echoes into a denser tail.
      for (AllPass& pass : allPasses_[side]) {
        const float delayed = pass.line[pass.pos];
        pass.line[pass.pos] = Flush(sum + delayed * 0.5f);
        if (++pass.pos == pass.line.size()) pass.pos = 0;
        sum = delayed - sum;
      }
      target[i] += sum * gain;
    }
  }
}

void PingPongDelay(const std::vector<float>& input, StereoBuffer& out, float gain, float delaySeconds,
                   float feedback, float toneHz) {
  const std::size_t length = std::max<std::size_t>(1, static_cast<std::size_t>(delaySeconds * kSampleRate));
  std::vector<float> leftLine(length, 0.0f), rightLine(length, 0.0f);
  OnePole tone;
  tone.SetCutoff(toneHz);
  if (out.Frames() < input.size()) out.Resize(input.size());
  std::size_t pos = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const float outLeft = leftLine[pos];
    const float outRight = rightLine[pos];
    // Input enters on the left only, and the right line repeats the left one delay later. With
    // 0.12 s, echoes fall at 0.12 left, 0.24 right, then 0.36 left scaled by `feedback`.
    leftLine[pos] = input[i] + tone.LowPass(outRight) * feedback;
    rightLine[pos] = outLeft;
    out.left[i] += outLeft * gain;
    out.right[i] += outRight * gain;
    if (++pos == length) pos = 0;
  }
}

std::vector<float> MonoSum(const StereoBuffer& buffer) {
  std::vector<float> mono(buffer.Frames());
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (buffer.left[i] + buffer.right[i]);
  return mono;
}

}  // namespace assetgen::audio
