/*
 * Renders single notes and drum hits by computing samples one frame at a time and adding them into
 * a shared stereo buffer, so overlapping sounds mix. The drum voices, apart from the crash, build
 * a mono vector from decaying tones and filtered noise, which is then panned and added at the
 * hit's frame; the crash writes both sides itself. Notes run unison oscillators or a
 * phase-modulated sine pair through a filter, optional drive and an amplitude envelope. Random
 * start phases and noise seeds are drawn from the caller's generator, so the order of calls
 * affects the result.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen::audio {

namespace {

// Sizes the per-copy arrays in RenderNote, which clamps the instrument's unison count to this
// limit before indexing them.
constexpr int kMaxUnison = 8;
constexpr std::size_t kControlBlock = 16;  // frames between updates of pitch and filter

inline float Seconds(std::size_t frame) {
  return static_cast<float>(frame) / kSampleRate;
}

inline float Sine01(float phase) {
  return FastSine(phase);
}

// Keeps only the fractional part of the phase, in cycles: 0.95 plus a step of 0.10 gives 1.05,
// which becomes 0.05. Letting it grow instead would cost float precision over a long sound.
inline void Advance(float& phase, float hz) {
  phase += hz / kSampleRate;
  phase -= std::floor(phase);
}

// A mono percussion sound placed into the stereo buffer.
void Place(const std::vector<float>& mono, float gain, float pan, StereoBuffer& out, std::size_t at) {
  // Grows the buffer only when the hit runs past its end; a hit inside the existing length is
  // simply added to what is there.
  if (out.Frames() < at + mono.size()) out.Resize(at + mono.size());
  const PanGains gains = Pan(pan);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    out.left[at + i] += mono[i] * gain * gains.left;
    out.right[at + i] += mono[i] * gain * gains.right;
  }
}

// The six detuned square waves of a classic drum machine's cymbals, scaled by `scale`.
float MetalTone(std::array<Oscillator, 6>& oscillators, float scale) {
  // These act as frequencies rather than ratios: at the hat's scale of 1.9 the lowest becomes
  // about 390 and the highest 1520.
  static constexpr float kRatios[6] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
  float sum = 0.0f;
  for (int i = 0; i < 6; ++i) sum += oscillators[i].Next(Wave::Square, kRatios[i] * scale);
  return sum / 6.0f;
}

// The default decay of 0.32 s gives a 0.5 s buffer, while the body falls with a time constant of
// 0.096 s, so it is below 1% of its peak where the buffer ends.
std::vector<float> Kick(const DrumKit& kit, Random& rng) {
  std::vector<float> mono(static_cast<std::size_t>((kit.kickDecay * 1.5f + 0.02f) * kSampleRate));
  float phase = 0.0f;
  // A private generator takes one draw from the shared one, however many noise samples follow.
  // Changing the length of this sound therefore does not shift the random values later sounds
  // receive.
  Random noise(rng.Next());
  OnePole clickTone;
  clickTone.SetCutoff(5000.0f);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const float t = Seconds(i);
    // With the default kit the pitch falls from 150 Hz at the hit to about 85.5 Hz after 30 ms,
    // then settles towards 48 Hz.
    const float hz = kit.kickLow + (kit.kickHigh - kit.kickLow) * std::exp(-t / 0.03f);
    Advance(phase, hz);
    // The last factor ramps the body up from zero over 1.5 ms, leaving the sharp onset to the
    // separate click.
    const float body = Sine01(phase) * std::exp(-t / (kit.kickDecay * 0.3f)) * std::min(1.0f, t / 0.0015f);
    const float click = clickTone.LowPass(noise.Bipolar()) * std::exp(-t / 0.004f) * kit.kickClick * 2.0f;
    // The click joins after the soft clip, so the loud body cannot squash it.
    mono[i] = SoftClip(1.6f * body) + click;
  }
  return mono;
}

std::vector<float> Snare(const DrumKit& kit, Random& rng) {
  std::vector<float> mono(static_cast<std::size_t>((kit.snareDecay * 1.6f + 0.02f) * kSampleRate));
  float phase = 0.0f;
  Random noise(rng.Next());
  SvFilter band(SvFilter::Mode::BandPass);
  band.SetCutoff(kit.snareBright, 0.2f);
  OnePole low;
  low.SetCutoff(900.0f);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const float t = Seconds(i);
    // The tone starts at 1.4 times its pitch, 266 Hz for the default 190, and drops back with a 12
    // ms time constant.
    Advance(phase, kit.snareTone * (1.0f + 0.4f * std::exp(-t / 0.012f)));
    const float tone = Sine01(phase) * std::exp(-t / 0.045f) * 0.7f;
    // One noise sample feeds both paths below, so the band-passed part and the part left after
    // removing the lows come from the same signal.
    const float n = noise.Bipolar();
    const float rattle =
        (band.Process(n) * 1.6f + (n - low.LowPass(n)) * 0.35f) * std::exp(-t / (kit.snareDecay * 0.33f));
    mono[i] = tone + rattle;
  }
  return mono;
}

// Closed and open hats differ only in `decay` and the gain at the call: the defaults give buffers
// of about 0.11 s and 0.63 s.
std::vector<float> Hat(const DrumKit& kit, float decay, Random& rng) {
  std::vector<float> mono(static_cast<std::size_t>((decay * 2.2f + 0.01f) * kSampleRate));
  std::array<Oscillator, 6> metal;
  for (Oscillator& o : metal) o = Oscillator(rng.Uniform());
  Random noise(rng.Next());
  SvFilter high(SvFilter::Mode::HighPass);
  high.SetCutoff(kit.hatCutoff, 0.3f);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const float t = Seconds(i);
    const float source = MetalTone(metal, 1.9f) * 0.6f + noise.Bipolar() * 0.5f;
    mono[i] = high.Process(source) * std::exp(-t / (decay * 0.33f)) * std::min(1.0f, t / 0.0008f) * 1.6f;
  }
  return mono;
}

// Writes to the buffer directly because each side has its own noise and filter, which gives width,
// while the metallic ring is common to both.
void Crash(const DrumKit& kit, float velocity, float pan, Random& rng, StereoBuffer& out, std::size_t at) {
  const std::size_t frames = static_cast<std::size_t>(kit.crashDecay * 1.4f * kSampleRate);
  if (out.Frames() < at + frames) out.Resize(at + frames);
  std::array<Oscillator, 6> metal;
  for (Oscillator& o : metal) o = Oscillator(rng.Uniform());
  Random noiseLeft(rng.Next()), noiseRight(rng.Next());
  SvFilter highLeft(SvFilter::Mode::HighPass), highRight(SvFilter::Mode::HighPass);
  highLeft.SetCutoff(4200.0f, 0.1f);
  highRight.SetCutoff(4400.0f, 0.1f);
  const PanGains gains = Pan(pan);
  // The kit level is applied here because RenderDrum passes the plain velocity to this voice, not
  // its precomputed gain.
  const float gain = velocity * kit.level * 0.55f;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = Seconds(i);
    const float ring = MetalTone(metal, 2.6f) * 0.5f;
    const float env = std::exp(-t / (kit.crashDecay * 0.25f)) * std::min(1.0f, t / 0.002f) * gain;
    // The constant 0.5 keeps the crash sounding on both sides even when the pan gain of one side
    // is zero.
    out.left[at + i] += highLeft.Process(ring + noiseLeft.Bipolar()) * env * (0.5f + gains.left * 0.7f);
    out.right[at + i] += highRight.Process(ring + noiseRight.Bipolar()) * env * (0.5f + gains.right * 0.7f);
  }
}

std::vector<float> Tom(const DrumKit& kit, float pitch, Random& rng) {
  std::vector<float> mono(static_cast<std::size_t>(0.45f * kSampleRate));
  float phase = 0.0f;
  Random noise(rng.Next());
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const float t = Seconds(i);
    Advance(phase, pitch * (1.0f + 0.6f * std::exp(-t / 0.025f)));
    // Unlike the kick, the tone is clipped before its decay is applied, so the amount of
    // saturation stays the same as the drum fades.
    mono[i] = SoftClip(1.3f * Sine01(phase)) * std::exp(-t / 0.11f) +
              noise.Bipolar() * 0.15f * std::exp(-t / 0.01f);
  }
  return mono;
}

std::vector<float> Clap(Random& rng) {
  std::vector<float> mono(static_cast<std::size_t>(0.3f * kSampleRate));
  Random noise(rng.Next());
  SvFilter band(SvFilter::Mode::BandPass);
  band.SetCutoff(1200.0f, 0.35f);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const float t = Seconds(i);
    // The tail starts at 21 ms. It must be gated to zero before then, since the exponential alone
    // would exceed 1, about 1.42 at t = 0.
    float env = std::exp(-(t - 0.021f) / 0.06f) * (t >= 0.021f ? 1.0f : 0.0f);
    // Three short bursts precede the tail. Taking the maximum keeps the envelope from exceeding 1
    // where they overlap; the first has fallen to about 0.11 when the second begins at 9 ms.
    for (float burst : {0.0f, 0.009f, 0.018f})
      if (t >= burst) env = std::max(env, std::exp(-(t - burst) / 0.004f));
    mono[i] = band.Process(noise.Bipolar()) * env * 2.2f;
  }
  return mono;
}

// Uses no random source, so a given kit produces the same samples on each hit and the shared
// generator is left untouched.
std::vector<float> Metal(const DrumKit& kit) {
  std::vector<float> mono(static_cast<std::size_t>(0.35f * kSampleRate));
  float carrier = 0.0f, carrier2 = 0.0f, modulator = 0.0f;
  SvFilter high(SvFilter::Mode::HighPass);
  high.SetCutoff(400.0f, 0.0f);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const float t = Seconds(i);
    // The modulation index falls from 4.1 towards 0.6, making the strike bright and the ring
    // plainer.
    const float index = 3.5f * std::exp(-t / 0.04f) + 0.6f;
    const float mod = Sine01(modulator) * index;
    // The multiples 1.414 and 2.76 are not whole numbers, so the partials do not line up into one
    // harmonic series.
    Advance(modulator, kit.metalPitch * 1.414f);
    Advance(carrier, kit.metalPitch);
    Advance(carrier2, kit.metalPitch * 2.76f);
    // The factor 0.5 / pi turns radians into cycles, the unit of the phases; the second carrier
    // gets 70% of that depth.
    const float v = FastSine(carrier + mod * (0.5f / kPi)) + 0.5f * FastSine(carrier2 + mod * (0.35f / kPi));
    mono[i] = high.Process(v) * std::exp(-t / 0.07f) * 0.7f;
  }
  return mono;
}

std::vector<float> Shaker(Random& rng) {
  std::vector<float> mono(static_cast<std::size_t>(0.12f * kSampleRate));
  Random noise(rng.Next());
  SvFilter high(SvFilter::Mode::HighPass);
  high.SetCutoff(5500.0f, 0.2f);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const float t = Seconds(i);
    // Rises linearly for 8 ms, then decays. The inner maximum holds the exponential at 1 during
    // the rise.
    const float env = std::min(1.0f, t / 0.008f) * std::exp(-std::max(0.0f, t - 0.008f) / 0.025f);
    mono[i] = high.Process(noise.Bipolar()) * env;
  }
  return mono;
}

std::vector<float> Rim(Random& rng) {
  std::vector<float> mono(static_cast<std::size_t>(0.06f * kSampleRate));
  Random noise(rng.Next());
  SvFilter band(SvFilter::Mode::BandPass);
  band.SetCutoff(3000.0f, 0.3f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const float t = Seconds(i);
    Advance(phase, 1700.0f);
    mono[i] =
        Sine01(phase) * std::exp(-t / 0.008f) * 0.8f + band.Process(noise.Bipolar()) * std::exp(-t / 0.004f);
  }
  return mono;
}

}  // namespace

void RenderNote(const Instrument& ins, float midi, float velocity, std::size_t gateFrames, float pan,
                float brightness, Random& rng, StereoBuffer& out, std::size_t at) {
  // The release reaches -60 dB after `release` s; rendering on to -80 dB keeps note ends click-free.
  const std::size_t total = gateFrames + static_cast<std::size_t>(ins.amp.release * 1.4f * kSampleRate) + 64;
  if (out.Frames() < at + total) out.Resize(at + total);

  const int voices = std::clamp(ins.unison, 1, kMaxUnison);
  std::array<float, kMaxUnison> detune{}, gainLeft{}, gainRight{}, carrier{}, modulator{};
  std::array<Oscillator, kMaxUnison> first, second;
  for (int v = 0; v < voices; ++v) {
    // Spreads the copies evenly from -1 to 1, so three get -1, 0 and 1. A single copy takes 0,
    // which also avoids dividing by zero.
    const float offset = voices > 1 ? 2.0f * v / (voices - 1) - 1.0f : 0.0f;
    // The cents are the full width, hence the half: 20 cents puts the outer copies 10 cents either
    // side, a factor of about 1.0058.
    detune[v] = std::exp2(ins.detuneCents * 0.5f * offset / 1200.0f);
    const PanGains g = Pan(pan + ins.stereoSpread * offset);
    gainLeft[v] = g.left;
    gainRight[v] = g.right;
    // Both sets are seeded even when FM or a zero `mix2` leaves them unused, so the number of
    // draws depends only on the unison count.
    first[v] = Oscillator(rng.Uniform(), rng.Next());
    second[v] = Oscillator(rng.Uniform(), rng.Next());
    carrier[v] = 0.0f;
    modulator[v] = 0.0f;
  }
  const PanGains centre = Pan(pan);
  const bool centred = voices == 1 || ins.stereoSpread == 0.0f;  // every copy at the note's own pan
  Oscillator sub(0.0f);
  Random noise(rng.Next());
  Envelope envelope(ins.amp, gateFrames);
  SvFilter filterLeft, filterRight;

  const float baseHz = MidiToHz(midi);
  const float ratio2 = std::exp2(ins.semitones2 / 12.0f);
  // Each term scales the cutoff in octaves. With `keyTrack` 0.5, a note two octaves above 60
  // doubles it; with `velocityBrightness` 1, velocity 0.5 multiplies it by about 0.71.
  const float cutoffBase = ins.cutoff * std::exp2(ins.keyTrack * (midi - 60.0f) / 12.0f) *
                           std::exp2(ins.velocityBrightness * (velocity - 1.0f)) * brightness;
  // Multiplier applied once per block, so `filterOpen` reaches 1/e after `filterDecay` seconds. It
  // depends on kControlBlock, and the lower bound avoids division by zero.
  const float filterFall =
      std::exp(-static_cast<float>(kControlBlock) / (std::max(0.001f, ins.filterDecay) * kSampleRate));
  const bool fm = ins.fmIndex > 0.0f;
  // Detuned copies add roughly in power rather than amplitude, so four of them are halved, not
  // quartered.
  const float level = velocity * ins.gain / std::sqrt(static_cast<float>(voices));
  const float driveIn = 1.0f + ins.drive * 4.0f;
  const float driveOut = 1.0f / std::sqrt(driveIn);  // keeps the level roughly where it was

  float filterOpen = ins.filterEnv;
  float hz = baseHz;
  float fmDepth = ins.fmIndex;
  // Work in blocks: pitch, filter and modulation depth change once per block, and each oscillator
  // fills a whole block at a time.
  for (std::size_t block = 0; block < total; block += kControlBlock) {
    // The last block may be short: 100 frames leave 4 after six full blocks.
    const int n = static_cast<int>(std::min(kControlBlock, total - block));
    const float t = Seconds(block);
    if (ins.vibratoDepth > 0.0f) {
      // Vibrato stays at zero until the delay has passed, then reaches full depth over 0.4 s.
      const float fade = std::clamp((t - ins.vibratoDelay) / 0.4f, 0.0f, 1.0f);
      hz = baseHz * std::exp2(ins.vibratoDepth * fade * std::sin(2.0f * kPi * ins.vibratoRate * t) / 12.0f);
    }
    const float cutoff = cutoffBase * std::exp2(filterOpen);
    filterOpen *= filterFall;
    filterLeft.SetCutoff(cutoff, ins.resonance);
    if (!centred) filterRight.SetCutoff(cutoff, ins.resonance);
    if (fm) fmDepth = ins.fmIndex * (ins.fmSustain + (1.0f - ins.fmSustain) * std::exp(-t / ins.fmDecay));

    // These start at zero in each block because the oscillators add into them. `common` holds the
    // sub and noise, which belong to the note as a whole and are neither detuned nor fanned out.
    float left[kControlBlock] = {}, right[kControlBlock] = {}, common[kControlBlock] = {};
    for (int v = 0; v < voices; ++v) {
      const float voiceHz = hz * detune[v];
      float voice[kControlBlock] = {};
      if (fm) {
        const float depth = fmDepth * (0.5f / kPi);  // radians to cycles
        for (int k = 0; k < n; ++k) {
          voice[k] = FastSine(carrier[v] + Sine01(modulator[v]) * depth);
          Advance(carrier[v], voiceHz);
          Advance(modulator[v], voiceHz * ins.fmRatio);
        }
      } else {
        first[v].Accumulate(ins.wave, voiceHz, ins.pulseWidth, 1.0f, voice, n);
        if (ins.mix2 > 0.0f)
          second[v].Accumulate(ins.wave2, voiceHz * ratio2, ins.pulseWidth, ins.mix2, voice, n);
      }
      if (centred) {
        for (int k = 0; k < n; ++k) left[k] += voice[k];
      } else {
        for (int k = 0; k < n; ++k) {
          left[k] += voice[k] * gainLeft[v];
          right[k] += voice[k] * gainRight[v];
        }
      }
    }
    if (ins.sub > 0.0f) sub.Accumulate(Wave::Sine, hz * 0.5f, 0.5f, ins.sub, common, n);
    if (ins.noise > 0.0f)
      for (int k = 0; k < n; ++k) common[k] += ins.noise * noise.Bipolar();

    for (int k = 0; k < n; ++k) {
      const std::size_t i = block + k;
      const float env = envelope.Next();
      // The level test waits for the gate to end, because an envelope that is still rising from
      // silence would otherwise stop the note at once. Returning early leaves the buffer at its
      // full reserved length.
      if (i >= gateFrames && env < 1e-4f) return;  // the release has died away
      if (centred) {
        // One filter serves both sides: they differ only by the pan gains.
        float mono = filterLeft.Process(left[k] + common[k]);
        // Drive comes before envelope and velocity, so quiet and fading notes saturate as much as
        // loud ones. A drive of 0.75 gives an input gain of 4 and an output gain of 0.5.
        if (ins.drive > 0.0f) mono = SoftClip(mono * driveIn) * driveOut;
        out.left[at + i] += mono * centre.left * env * level;
        out.right[at + i] += mono * centre.right * env * level;
      } else {
        // The copies were panned while being summed, so only the common part still needs the
        // note's pan gains here.
        float l = filterLeft.Process(left[k] + common[k] * centre.left);
        float r = filterRight.Process(right[k] + common[k] * centre.right);
        if (ins.drive > 0.0f) {
          l = SoftClip(l * driveIn) * driveOut;
          r = SoftClip(r * driveIn) * driveOut;
        }
        out.left[at + i] += l * env * level;
        out.right[at + i] += r * env * level;
      }
    }
  }
}

void RenderDrum(const DrumKit& kit, Drum drum, float velocity, float pan, Random& rng, StereoBuffer& out,
                std::size_t at) {
  const float gain = velocity * kit.level;
  switch (drum) {
    case Drum::Kick:
      // The kick ignores the requested pan and stays in the centre.
      Place(Kick(kit, rng), gain * 0.9f, 0.0f, out, at);
      break;
    case Drum::Snare:
      Place(Snare(kit, rng), gain * 0.6f, pan, out, at);
      break;
    case Drum::ClosedHat:
      Place(Hat(kit, kit.hatDecay, rng), gain * 0.3f, pan, out, at);
      break;
    case Drum::OpenHat:
      Place(Hat(kit, kit.openHatDecay, rng), gain * 0.25f, pan, out, at);
      break;
    case Drum::Crash:
      Crash(kit, velocity, pan, rng, out, at);
      break;
    case Drum::TomLow:
      // The three toms share one voice at 1, 1.33 and 1.78 times the kit's pitch: 110, about 146
      // and about 196 Hz by default.
      Place(Tom(kit, kit.tomPitch, rng), gain * 0.7f, pan, out, at);
      break;
    case Drum::TomMid:
      Place(Tom(kit, kit.tomPitch * 1.33f, rng), gain * 0.65f, pan, out, at);
      break;
    case Drum::TomHigh:
      Place(Tom(kit, kit.tomPitch * 1.78f, rng), gain * 0.6f, pan, out, at);
      break;
    case Drum::Clap:
      Place(Clap(rng), gain * 0.5f, pan, out, at);
      break;
    case Drum::Metal:
      Place(Metal(kit), gain * 0.45f, pan, out, at);
      break;
    case Drum::Shaker:
      Place(Shaker(rng), gain * 0.3f, pan, out, at);
      break;
    case Drum::Rim:
      Place(Rim(rng), gain * 0.4f, pan, out, at);
      break;
  }
}

}  // namespace assetgen::audio
