// Down-mixing and resampling for the sound kit.
#include "platform/SoundConvert.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Sound.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Down-mix

// −3 dB: the centre and the surrounds reach each side at this level.
constexpr float Minus3dB = 0.70710678f;
// The rear centre of 6.1 reaches each side through both surrounds: −6 dB.
constexpr float Minus6dB = 0.5f;

struct Gains {
  float left, right;
};
using Layout = std::array<Gains, VorbisMaxChannels>;

// Per channel, in the Vorbis order, before normalising; the LFE (last of 5.1, 6.1, 7.1) is 0.
constexpr Layout RawLayouts[VorbisMaxChannels + 1] = {
    {},
    {{{1, 1}}},                                        // mono
    {{{1, 0}, {0, 1}}},                                // left, right
    {{{1, 0}, {Minus3dB, Minus3dB}, {0, 1}}},          // left, centre, right
    {{{1, 0}, {0, 1}, {Minus3dB, 0}, {0, Minus3dB}}},  // front left, right, rear left, right
    {{{1, 0}, {Minus3dB, Minus3dB}, {0, 1}, {Minus3dB, 0}, {0, Minus3dB}}},          // 5.0
    {{{1, 0}, {Minus3dB, Minus3dB}, {0, 1}, {Minus3dB, 0}, {0, Minus3dB}, {0, 0}}},  // 5.1
    // 6.1: front left, centre, front right, side left, side right, rear centre, LFE
    {{{1, 0}, {Minus3dB, Minus3dB}, {0, 1}, {Minus3dB, 0}, {0, Minus3dB}, {Minus6dB, Minus6dB}, {0, 0}}},
    // 7.1: front left, centre, front right, side left, side right, rear left, rear right, LFE
    {{{1, 0},
      {Minus3dB, Minus3dB},
      {0, 1},
      {Minus3dB, 0},
      {0, Minus3dB},
      {Minus3dB, 0},
      {0, Minus3dB},
      {0, 0}}},
};

// Beyond stereo each side is divided by the sum of its gains: full scale in every channel at
// once is full scale out, never more.
const Layout& NormalisedLayout(int channels) {
  static const std::array<Layout, VorbisMaxChannels + 1> layouts = [] {
    std::array<Layout, VorbisMaxChannels + 1> out{};
    for (int n = 1; n <= VorbisMaxChannels; ++n) {
      out[size_t(n)] = RawLayouts[n];
      if (n <= 2) continue;
      float left = 0, right = 0;
      for (int c = 0; c < n; ++c) {
        left += RawLayouts[n][size_t(c)].left;
        right += RawLayouts[n][size_t(c)].right;
      }
      for (int c = 0; c < n; ++c) {
        out[size_t(n)][size_t(c)].left /= left;
        out[size_t(n)][size_t(c)].right /= right;
      }
    }
    return out;
  }();
  return layouts[size_t(channels)];
}

// ---------------------------------------------------------------------------------------------
// Resampling filter

constexpr int ZeroCrossings = 16;      // of the sinc on each side: the filter's length
constexpr int TableSteps = 256;        // kernel samples per zero crossing, linearly interpolated
constexpr double KaiserBeta = 8.0;     // about 80 dB of stop-band attenuation
constexpr double PassFraction = 0.95;  // of the lower Nyquist frequency: room for the roll-off

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 50; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < sum * 1e-12) break;
  }
  return sum;
}

// The windowed sinc at u zero crossings from the centre, u = 0 … ZeroCrossings, plus a zero so
// that interpolation at the very end reads inside the table.
const std::vector<float>& KernelTable() {
  static const std::vector<float> table = [] {
    std::vector<float> t(ZeroCrossings * TableSteps + 2, 0.0f);
    const double norm = BesselI0(KaiserBeta);
    for (int m = 0; m <= ZeroCrossings * TableSteps; ++m) {
      const double u = double(m) / TableSteps;
      const double r = u / ZeroCrossings;
      const double sinc = m == 0 ? 1.0 : std::sin(M_PI * u) / (M_PI * u);
      const double window = BesselI0(KaiserBeta * std::sqrt(std::max(0.0, 1 - r * r))) / norm;
      t[size_t(m)] = float(sinc * window);
    }
    return t;
  }();
  return table;
}

// Input frames dropped from the front of the buffer once this many are no longer needed.
constexpr int64_t CompactFrames = 8192;

}  // namespace

void DownmixVorbis(const float* in, int channels, int frames, float* stereo) {
  if (channels == 2) {
    std::copy(in, in + size_t(frames) * 2, stereo);
    return;
  }
  if (channels == 1) {
    for (int i = 0; i < frames; ++i) stereo[2 * i] = stereo[2 * i + 1] = in[i];
    return;
  }
  const Layout& layout = NormalisedLayout(std::clamp(channels, 1, VorbisMaxChannels));
  for (int i = 0; i < frames; ++i) {
    const float* frame = in + size_t(i) * size_t(channels);
    float left = 0, right = 0;
    for (int c = 0; c < channels && c < VorbisMaxChannels; ++c) {
      left += frame[c] * layout[size_t(c)].left;
      right += frame[c] * layout[size_t(c)].right;
    }
    stereo[2 * i] = left;
    stereo[2 * i + 1] = right;
  }
}

void FloatToPcm16(const float* in, int count, int16_t* out) {
  for (int i = 0; i < count; ++i) {
    // Damaged input may decode to NaN: silence, not an undefined conversion.
    out[i] = std::isnan(in[i]) ? int16_t(0) : int16_t(std::lrint(std::clamp(in[i], -32768.0f, 32767.0f)));
  }
}

TResampler::TResampler(int sourceRate) : sourceRate_(std::max(sourceRate, 1)) {
  cutoff_ = PassFraction * std::min(1.0, double(SoundOutputRate) / sourceRate_);
  halfWidth_ = int(std::ceil(ZeroCrossings / cutoff_));
  step_ = sourceRate_ / SoundOutputRate;
  stepFraction_ = sourceRate_ % SoundOutputRate;
  Reset();
}

void TResampler::Reset() {
  input_.assign(size_t(halfWidth_) * 2, 0.0f);  // silence before the first source frame
  position_ = 0;
  fraction_ = 0;
  inputFrames_ = 0;
  discarded_ = 0;
  ended_ = false;
}

void TResampler::Put(const float* stereo, int frames) {
  if (ended_ || frames <= 0) return;
  input_.insert(input_.end(), stereo, stereo + size_t(frames) * 2);
  inputFrames_ += frames;
}

void TResampler::End() {
  if (ended_) return;
  ended_ = true;
  input_.resize(input_.size() + size_t(halfWidth_) * 2, 0.0f);  // silence after the last one
}

bool TResampler::CanCompute() const {
  if (ended_) return position_ < inputFrames_;
  // Buffer index of source frame a is a + halfWidth_ − discarded_; the point needs frames up to
  // position_ + halfWidth_.
  const int64_t last = position_ + 2 * int64_t(halfWidth_) - discarded_;
  return last < int64_t(input_.size() / 2);
}

int TResampler::Take(float* stereo, int maxFrames) {
  const std::vector<float>& table = KernelTable();
  const float scale = float(cutoff_);
  const double toTable = cutoff_ * TableSteps;
  const int64_t tableEnd = int64_t(ZeroCrossings) * TableSteps;
  int made = 0;
  while (made < maxFrames && CanCompute()) {
    const double frac = double(fraction_) / SoundOutputRate;
    // Source frames a = position_ − halfWidth_ + 1 … position_ + halfWidth_, at distance
    // frac − i from the point for i = a − position_.
    const float* frame = &input_[size_t(position_ + 1 - discarded_) * 2];
    float left = 0, right = 0;
    for (int i = -halfWidth_ + 1; i <= halfWidth_; ++i, frame += 2) {
      const double at = std::abs(frac - i) * toTable;
      const auto m = int64_t(at);
      if (m >= tableEnd) continue;
      const float w = float(at - double(m));
      const float k = table[size_t(m)] + w * (table[size_t(m) + 1] - table[size_t(m)]);
      left += frame[0] * k;
      right += frame[1] * k;
    }
    stereo[2 * made] = left * scale;
    stereo[2 * made + 1] = right * scale;
    ++made;
    position_ += step_;
    fraction_ += stepFraction_;
    if (fraction_ >= SoundOutputRate) {
      fraction_ -= SoundOutputRate;
      ++position_;
    }
  }
  Compact();
  return made;
}

void TResampler::Compact() {
  // Frames before position_ − halfWidth_ + 1 are never needed again.
  const int64_t unused = position_ + 1 - discarded_;
  const int64_t stored = int64_t(input_.size() / 2);
  if (unused < CompactFrames || unused > stored) return;
  input_.erase(input_.begin(), input_.begin() + ptrdiff_t(unused * 2));
  discarded_ += unused;
}
