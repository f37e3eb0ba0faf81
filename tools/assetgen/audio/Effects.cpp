// The 21 sound effects (data/Music/effect/0–20.wav), each synthesised from sweeps, noise and the
// preset voices. Levels are set per effect: the player's volley repeats every six frames, so it is
// quiet and over in 80 ms (the next volley cuts it off); the menu sounds are short and clicky; the
// explosions carry low thumps for weight.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AudioParts.h"
#include "Instruments.h"

namespace assetgen::audio {

namespace {

float Decay(float t, float tau) {
  return std::exp(-t / tau);
}
// Linear ramp that starts at exactly 0, so a sound multiplied by it begins without a click.
float Attack(float t, float seconds) {
  return std::min(1.0f, t / seconds);
}
// Exponential glide from `from` to `to` Hz over `duration` seconds, then held.
float Glide(float from, float to, float t, float duration) {
  // Equal times give equal musical intervals, so halfway from 1500 to 600 Hz is about 949 Hz, not
  // 1050. Both ends must be above zero for the ratio to make sense.
  return from * std::pow(to / from, std::min(t / duration, 1.0f));
}

// This length is what AddMono and Blast fill: both stop at the end of the buffer and don't grow
// it.
StereoBuffer Silence(float seconds) {
  return StereoBuffer(static_cast<std::size_t>(seconds * kSampleRate));
}

// Calls `sample(t)` for every frame and adds the result, panned, into the buffer.
void AddMono(StereoBuffer& out, float pan, float startSeconds, const std::function<float(float)>& sample) {
  // `sample` is called once per frame, in order, with t restarting at 0 at the start time. The
  // callers' lambdas rely on this, as they advance phases, oscillators and filters on each call.
  // They may capture locals by reference because all calls happen before this returns.
  const PanGains gains = Pan(pan);
  const std::size_t first = static_cast<std::size_t>(startSeconds * kSampleRate);
  for (std::size_t i = first; i < out.Frames(); ++i) {
    const float v = sample(static_cast<float>(i - first) / kSampleRate);
    out.left[i] += v * gains.left;
    out.right[i] += v * gains.right;
  }
}

// Tiny fade at the end against clicks, then the peak set to `peakDb`.
StereoBuffer Finish(StereoBuffer out, float peakDb) {
  // 220 frames, about 5 ms, or the whole buffer if it is shorter. The loop counts back from the
  // end, so the last frame gets a gain of 0.
  const std::size_t fade = std::min<std::size_t>(out.Frames(), kSampleRate / 200);
  for (std::size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / fade;
    out.left[out.Frames() - 1 - i] *= g;
    out.right[out.Frames() - 1 - i] *= g;
  }
  // Measured after the fade, since the fade may lower the peak. Because of this scaling, only the
  // balance between layers matters inside an effect, not their absolute gains; -7 dB puts the
  // loudest sample at about 0.447. A silent buffer is left alone to avoid dividing by zero.
  const float peak = out.Peak();
  if (peak > 0.0f) out.Scale(DbToGain(peakDb) / peak);
  return out;
}

void Bells(StereoBuffer& out, const std::vector<float>& midis, float spacing, float decay,
           std::uint64_t seed) {
  // Works on a copy, so the changed decay doesn't reach the shared preset.
  Instrument bell = presets::Bell;
  bell.amp.decay = decay;
  Random rng(seed);
  for (std::size_t k = 0; k < midis.size(); ++k) {
    // Notes alternate sides, starting on the left, to spread the run across the stereo field.
    const float pan = (k % 2 == 0 ? -0.4f : 0.4f);
    RenderNote(bell, midis[k], 0.8f, kSampleRate / 20, pan, 1.0f, rng, out,
               static_cast<std::size_t>(k * spacing * kSampleRate));
  }
}

// A burst of noise falling through a low-pass with a sine thump under it: the explosion family.
void Blast(StereoBuffer& out, float start, float pan, float size, std::uint64_t seed) {
  // Each stream gets its own seed derived from the one given: 1111 also yields 34448 and 145544.
  // Different noise on the left and right is what makes the blast sound wide; equal seeds would
  // collapse it towards the middle.
  Random noiseLeft(seed), noiseRight(seed * 31 + 7), crackle(seed * 131 + 3);
  SvFilter left, right;
  OnePole crackleTone;
  crackleTone.SetCutoff(2500.0f);
  float phase = 0.0f;
  const PanGains gains = Pan(pan);
  const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
  for (std::size_t i = first; i < out.Frames(); ++i) {
    const float t = static_cast<float>(i - first) / kSampleRate;
    // The cutoff moves slowly enough to be refreshed every 16 frames, about 0.36 ms, which saves a
    // tangent per side on the frames between. The first frame always qualifies, so the filters are
    // set before they process anything.
    if ((i - first) % 16 == 0) {
      const float cutoff = Glide(6000.0f, 140.0f, t, 0.8f * size);
      left.SetCutoff(cutoff, 0.1f);
      right.SetCutoff(cutoff * 1.05f, 0.1f);
    }
    const float env = Attack(t, 0.002f) * Decay(t, 0.22f * size);
    // The phase is summed from the momentary frequency. Computing sin(2π·hz·t) with a gliding hz
    // would bend the pitch wrongly, because every change would also apply to the time already
    // passed.
    phase += Glide(85.0f, 32.0f, t, 0.3f * size) / kSampleRate;
    // Driving the sine to 2 before clipping flattens its peaks to about 0.98 and adds overtones,
    // so the thump can still be heard on small speakers.
    const float thump = SoftClip(2.0f * std::sin(2.0f * kPi * phase)) * Decay(t, 0.18f * size);
    // Starts at about 176 pops a second (0.004 × 44100) and thins out with the decay. The
    // amplitude is drawn only when a pop occurs, so changing the probability also changes all
    // later draws.
    const float pop = crackle.Chance(0.004f * Decay(t, 0.3f * size)) ? crackle.Bipolar() * 3.0f : 0.0f;
    // Subtracting the low-passed part leaves a high-pass. The filter must also run on frames
    // without a pop, so that each click's tail dies away.
    const float grit = (pop - crackleTone.LowPass(pop)) * 0.5f;
    // Panning only tilts the noise and grit, and each side keeps at least 0.4 of them: hard left
    // gives 1.25 on the left and 0.4 on the right. The thump is the same on both sides, so the
    // bass stays centred.
    out.left[i] +=
        (left.Process(noiseLeft.Bipolar()) * env * 1.3f + grit) * (0.4f + gains.left * 0.85f) + thump * 0.8f;
    out.right[i] += (right.Process(noiseRight.Bipolar()) * env * 1.3f + grit) * (0.4f + gains.right * 0.85f) +
                    thump * 0.8f;
  }
}

StereoBuffer ItemPickup() {
  StereoBuffer out = Silence(0.16f);
  // Two notes, the second starting at 0.05 s while the first still rings, so they overlap into one
  // rising chirp.
  for (auto [start, hz, tau] : {std::tuple{0.0f, 1568.0f, 0.03f}, std::tuple{0.05f, 2093.0f, 0.045f}}) {
    float phase = 0.0f;
    // The bindings are copied under their own names because C++17 doesn't let a lambda capture
    // structured bindings directly.
    AddMono(out, 0.0f, start, [&, hz = hz, tau = tau](float t) {
      phase += hz / kSampleRate;
      const float p = 2.0f * kPi * phase;
      // The sine's phase is modulated at twice its own frequency, which adds odd harmonics. Their
      // depth fades within a few hundredths of a second, leaving a bright strike and then a nearly
      // pure tone.
      return (std::sin(p + 0.6f * std::sin(2.0f * p) * Decay(t, 0.02f))) * Attack(t, 0.001f) * Decay(t, tau);
    });
  }
  return Finish(std::move(out), -3.0f);
}

StereoBuffer PlayerVolley() {
  // Ten times a second for as long as the button is held: soft, mid-range and very short, with
  // nothing above ~6 kHz to grate.
  StereoBuffer out = Silence(0.085f);
  Oscillator pulse;
  Random noise(101);
  SvFilter tone, air(SvFilter::Mode::BandPass);
  tone.SetCutoff(3800.0f, 0.1f);
  air.SetCutoff(3200.0f, 0.2f);
  OnePole smooth;
  smooth.SetCutoff(6000.0f);
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    const float body = tone.Process(pulse.Next(Wave::Square, Glide(1500.0f, 600.0f, t, 0.045f), 0.3f));
    const float hiss = air.Process(noise.Bipolar()) * Decay(t, 0.008f) * 0.5f;
    // The final low-pass sits after the sum so that it softens both the pulse and the hiss. With a
    // tau of 0.014 s the sound has dropped by more than 50 dB when the buffer ends.
    return smooth.LowPass(body * 0.6f + hiss) * Attack(t, 0.002f) * Decay(t, 0.014f);
  });
  return Finish(std::move(out), -7.0f);
}

StereoBuffer EnemyShot() {
  StereoBuffer out = Silence(0.13f);
  Oscillator square;
  SvFilter tone;
  tone.SetCutoff(3000.0f, 0.2f);
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    // Most of the downward sweep is heard only faintly: when the glide ends at 0.1 s, the decay
    // has already reduced the level to about 3 %.
    return tone.Process(square.Next(Wave::Square, Glide(1300.0f, 340.0f, t, 0.1f), 0.5f)) *
           Attack(t, 0.001f) * Decay(t, 0.028f);
  });
  return Finish(std::move(out), -1.0f);
}

StereoBuffer GrazeTick() {
  StereoBuffer out = Silence(0.05f);
  Random noise(303);
  SvFilter band(SvFilter::Mode::BandPass);
  band.SetCutoff(7000.0f, 0.5f);
  float phase = 0.0f;
  AddMono(out, 0.15f, 0.0f, [&](float t) {
    phase += 3520.0f / kSampleRate;
    // The noise fades faster than the tone, so the ear gets a click first and then a short high
    // ping.
    return (band.Process(noise.Bipolar()) * Decay(t, 0.005f) +
            0.5f * std::sin(2.0f * kPi * phase) * Decay(t, 0.008f)) *
           Attack(t, 0.0005f);
  });
  return Finish(std::move(out), -4.0f);
}

StereoBuffer Bomb() {
  StereoBuffer out = Silence(2.2f);
  float phase = 0.0f;
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    phase += Glide(70.0f, 30.0f, t, 0.6f) / kSampleRate;
    return SoftClip(1.8f * std::sin(2.0f * kPi * phase)) * Attack(t, 0.004f) * Decay(t, 0.5f) * 0.7f;
  });
  Random noiseLeft(404), noiseRight(405);
  SvFilter left, right;
  // Written out instead of using AddMono because each side needs its own noise and filter; AddMono
  // would give both sides the same signal.
  for (std::size_t i = 0; i < out.Frames(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    if (i % 16 == 0) {
      // The filter opens for 0.35 s and then closes until 1.95 s. Both glides meet at 6000 Hz, so
      // the sweep turns without a jump; change the two values together.
      const float cutoff =
          t < 0.35f ? Glide(300.0f, 6000.0f, t, 0.35f) : Glide(6000.0f, 400.0f, t - 0.35f, 1.6f);
      left.SetCutoff(cutoff, 0.3f);
      right.SetCutoff(cutoff * 1.1f, 0.3f);
    }
    const float env = Attack(t, 0.05f) * Decay(t, 0.6f) * 0.6f;
    out.left[i] += left.Process(noiseLeft.Bipolar()) * env;
    out.right[i] += right.Process(noiseRight.Bipolar()) * env;
  }
  // The bells go on top of the thump and noise, 0.03 s apart, before Finish sets the level of the
  // whole mix.
  Bells(out, {74.0f, 78.0f, 81.0f, 86.0f}, 0.03f, 1.5f, 406);
  return Finish(std::move(out), -1.0f);
}

StereoBuffer Laser() {
  StereoBuffer out = Silence(0.7f);
  Oscillator sawA(0.0f), sawB(0.3f), square(0.6f);
  float whine = 0.0f;
  SvFilter tone;
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    tone.SetCutoff(Glide(800.0f, 4000.0f, t, 0.1f), 0.35f);
    whine += Glide(1400.0f, 1900.0f, t, 0.6f) / kSampleRate;
    // The two saws differ by 0.7 Hz and drift slowly against each other, which thickens the buzz.
    // Their different start phases keep the jumps from lining up at the start.
    const float buzz = sawA.Next(Wave::Saw, 110.0f) + sawB.Next(Wave::Saw, 110.7f) +
                       0.6f * square.Next(Wave::Square, 220.0f);
    const float tremolo = 1.0f - 0.3f * (0.5f + 0.5f * std::sin(2.0f * kPi * 30.0f * t));
    // Full level until 0.5 s, then a fade that starts from 1, so there is no step. The 0.2 s left
    // over are four tau, enough to fall below 2 %.
    const float env = Attack(t, 0.008f) * (t < 0.5f ? 1.0f : Decay(t - 0.5f, 0.05f));
    return (tone.Process(buzz) * 0.5f + 0.35f * std::sin(2.0f * kPi * whine)) * tremolo * env;
  });
  return Finish(std::move(out), -2.0f);
}

StereoBuffer PlayerDeath() {
  StereoBuffer out = Silence(1.1f);
  Oscillator square;
  Random noise(606);
  OnePole crunch;
  crunch.SetCutoff(2000.0f);
  float thump = 0.0f;
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    // The wobble is a share of the current pitch, so it shrinks along with the fall: ±48 Hz at
    // 1200 Hz but only ±2.4 Hz at 60 Hz.
    const float hz = Glide(1200.0f, 60.0f, t, 0.8f) * (1.0f + 0.04f * std::sin(2.0f * kPi * 12.0f * t));
    thump += Glide(90.0f, 40.0f, t, 0.2f) / kSampleRate;
    return (0.45f * square.Next(Wave::Square, hz) * Decay(t, 0.35f) +
            crunch.LowPass(noise.Bipolar()) * Decay(t, 0.25f) +
            0.8f * std::sin(2.0f * kPi * thump) * Decay(t, 0.2f)) *
           Attack(t, 0.002f);
  });
  return Finish(std::move(out), -1.0f);
}

StereoBuffer Extend() {
  StereoBuffer dry = Silence(0.9f);
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  for (int k = 0; k < 4; ++k) {
    // A new oscillator for each note, so every note starts from the same phase and none shares
    // state with the one before it.
    Oscillator square;
    float sine = 0.0f;
    const float tau = k == 3 ? 0.3f : 0.12f;
    AddMono(dry, k % 2 == 0 ? -0.2f : 0.2f, 0.07f * k, [&, hz = notes[k]](float t) {
      // Runs at twice the note's frequency, adding a softer octave above the square.
      sine += 2.0f * hz / kSampleRate;
      return (0.5f * square.Next(Wave::Square, hz) + 0.3f * std::sin(2.0f * kPi * sine)) * Attack(t, 0.002f) *
             Decay(t, tau);
    });
  }
  // MonoSum copies the notes before the delay starts writing, so the echoes can be added to the
  // same buffer without feeding back into their own source. Whatever would sound after the
  // buffer's end is dropped.
  PingPongDelay(MonoSum(dry), dry, 0.3f, 0.12f, 0.35f, 5000.0f);
  return Finish(std::move(dry), -2.0f);
}

StereoBuffer PowerUp() {
  StereoBuffer out = Silence(0.4f);
  Oscillator triangle, square;
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    const float hz = Glide(400.0f, 1800.0f, t, 0.3f);
    const float sparkle = 0.75f + 0.25f * std::sin(2.0f * kPi * 25.0f * t);
    // Holds until just after the glide has reached its top at 0.3 s, then fades over the last 0.08
    // s.
    const float env = Attack(t, 0.005f) * (t < 0.32f ? 1.0f : Decay(t - 0.32f, 0.02f));
    return (triangle.Next(Wave::Triangle, hz) + 0.2f * square.Next(Wave::Square, 2.0f * hz)) * sparkle * env;
  });
  return Finish(std::move(out), -3.0f);
}

StereoBuffer BossCharge() {
  StereoBuffer out = Silence(1.6f);
  Oscillator saw;
  Random noise(909);
  SvFilter tone, band(SvFilter::Mode::BandPass);
  float tremoloPhase = 0.0f;
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    tone.SetCutoff(Glide(400.0f, 5000.0f, t, 1.55f), 0.4f);
    band.SetCutoff(Glide(500.0f, 6000.0f, t, 1.55f), 0.5f);
    // The tremolo quickens from 6 to 30 Hz, passing 18 Hz at 0.8 s. Since its rate changes, its
    // phase has to be accumulated like that of a gliding tone.
    tremoloPhase += (6.0f + 24.0f * t / 1.6f) / kSampleRate;
    const float tremolo = 0.7f + 0.3f * std::sin(2.0f * kPi * tremoloPhase);
    // The power of 1.5 holds the build-up back: halfway through, the level is only about 35 %.
    // After 1.55 s it is cut off with a 12 ms tau, giving an abrupt stop that still doesn't click.
    const float swell =
        std::pow(std::min(t / 1.55f, 1.0f), 1.5f) * (t < 1.55f ? 1.0f : Decay(t - 1.55f, 0.012f));
    return (tone.Process(saw.Next(Wave::Saw, Glide(90.0f, 700.0f, t, 1.55f))) * 0.6f +
            band.Process(noise.Bipolar()) * 0.8f) *
           tremolo * swell;
  });
  return Finish(std::move(out), -1.0f);
}

StereoBuffer SpellDeclared() {
  StereoBuffer out = Silence(1.5f);
  float kick = 0.0f;
  Random noise(1010);
  OnePole burst;
  burst.SetCutoff(3000.0f);
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    kick += Glide(120.0f, 45.0f, t, 0.15f) / kSampleRate;
    return SoftClip(1.5f * std::sin(2.0f * kPi * kick)) * Decay(t, 0.25f) * 0.8f +
           burst.LowPass(noise.Bipolar()) * Decay(t, 0.08f) * 1.2f;
  });
  // One tone on each side, 6 Hz apart, so together they shimmer instead of sounding like a single
  // centred tone.
  for (auto [pan, hz] : {std::pair{-0.6f, 1760.0f}, std::pair{0.6f, 1766.0f}}) {
    float carrier = 0.0f, modulator = 0.0f;
    AddMono(out, pan, 0.0f, [&, hz = hz](float t) {
      carrier += hz / kSampleRate;
      // A modulator at 1.41 times the carrier gives partials that aren't multiples of the pitch,
      // which sounds metallic. The falling index below turns the bright strike into a milder ring.
      modulator += hz * 1.41f / kSampleRate;
      const float index = 3.0f * Decay(t, 0.15f) + 0.4f;
      return std::sin(2.0f * kPi * carrier + index * std::sin(2.0f * kPi * modulator)) * Attack(t, 0.001f) *
             Decay(t, 0.6f) * 0.35f;
    });
  }
  Instrument swell = presets::Pad;
  swell.amp = {0.01f, 0.7f, 0.0f, 0.3f};
  swell.cutoff = 500.0f;
  swell.filterEnv = -0.0f;
  Random rng(1011);
  // The five notes form an E minor ninth chord, all starting at frame 0.
  for (float midi : {64.0f, 67.0f, 71.0f, 74.0f, 78.0f})
    RenderNote(swell, midi, 0.8f, kSampleRate, 0.0f, 2.5f, rng, out, 0);
  // Brings the buffer back to 1.5 s should the notes have lengthened it. This must come before
  // Finish, whose end fade and peak have to apply to the final length.
  out.Resize(static_cast<std::size_t>(1.5f * kSampleRate));
  return Finish(std::move(out), -1.0f);
}

StereoBuffer Explosion() {
  StereoBuffer out = Silence(1.0f);
  // The size of 1 is the reference: it scales the noise, thump and crackle times together, so a
  // larger value gives a longer, slower explosion.
  Blast(out, 0.0f, 0.0f, 1.0f, 1111);
  return Finish(std::move(out), -1.0f);
}

StereoBuffer SpellCapture() {
  StereoBuffer dry = Silence(1.3f);
  Bells(dry, {84.0f, 88.0f, 91.0f, 95.0f, 96.0f}, 0.06f, 0.8f, 1212);
  Random noise(1213);
  SvFilter air(SvFilter::Mode::HighPass);
  air.SetCutoff(8000.0f, 0.2f);
  AddMono(dry, 0.0f, 0.0f, [&](float t) {
    return air.Process(noise.Bipolar()) * (0.6f + 0.4f * std::sin(2.0f * kPi * 18.0f * t)) *
           Attack(t, 0.05f) * Decay(t, 0.3f) * 0.3f;
  });
  // Comes after both the bells and the air noise, so both are echoed.
  PingPongDelay(MonoSum(dry), dry, 0.25f, 0.15f, 0.3f, 6000.0f);
  return Finish(std::move(dry), -2.0f);
}

StereoBuffer Warning() {
  StereoBuffer out = Silence(1.3f);
  Oscillator square, triangle;
  SvFilter tone;
  tone.SetCutoff(2500.0f, 0.2f);
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    // Splits time into 0.16 s beeps that alternate between 880 and 660 Hz. At t = 0.5 the slot is
    // 3 and local is 0.02, so the 660 Hz beep is at full level. Eight slots last 1.28 s, and the
    // rest of the buffer stays silent.
    const int slot = static_cast<int>(t / 0.16f);
    const float local = t - slot * 0.16f;
    // Each beep rises in 5 ms and falls in its last 20 ms, so the pitch switches while the level
    // is near zero.
    const float env = slot < 8 ? Attack(local, 0.005f) * std::min(1.0f, (0.16f - local) / 0.02f) : 0.0f;
    const float hz = slot % 2 == 0 ? 880.0f : 660.0f;
    return tone.Process(0.5f * square.Next(Wave::Square, hz) + triangle.Next(Wave::Triangle, hz)) * env;
  });
  return Finish(std::move(out), -6.0f);
}

StereoBuffer FamiliarAppear() {
  StereoBuffer out = Silence(0.5f);
  float phases[4] = {0, 0, 0, 0};
  Random noise(1414);
  SvFilter band(SvFilter::Mode::BandPass);
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    // Root, fifth, octave, and the fifth above that. Each partial keeps its own phase, and
    // dividing by k + 1 makes the higher ones quieter.
    static constexpr float kRatios[4] = {1.0f, 1.5f, 2.0f, 3.0f};
    const float hz = Glide(600.0f, 1800.0f, t, 0.4f);
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) {
      phases[k] += hz * kRatios[k] / kSampleRate;
      sum += std::sin(2.0f * kPi * phases[k]) / (k + 1);
    }
    band.SetCutoff(Glide(1000.0f, 7000.0f, t, 0.4f), 0.4f);
    const float shimmer = 0.6f + 0.4f * std::sin(2.0f * kPi * 20.0f * t);
    return (sum * shimmer + band.Process(noise.Bipolar()) * 0.6f) * Attack(t, 0.03f) * Decay(t, 0.15f);
  });
  return Finish(std::move(out), -3.0f);
}

StereoBuffer MenuCursor() {
  StereoBuffer out = Silence(0.06f);
  Oscillator square;
  Random noise(1515);
  SvFilter click(SvFilter::Mode::HighPass);
  click.SetCutoff(4000.0f, 0.0f);
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    // A 2 ms noise click marks the start, and the slightly falling square behind it gives the
    // click a pitch.
    return (0.6f * square.Next(Wave::Square, Glide(1500.0f, 1200.0f, t, 0.02f)) * Decay(t, 0.012f) +
            click.Process(noise.Bipolar()) * Decay(t, 0.002f)) *
           Attack(t, 0.0005f);
  });
  return Finish(std::move(out), -3.0f);
}

StereoBuffer MenuConfirm() {
  StereoBuffer dry = Silence(0.3f);
  for (auto [start, hz, tau] : {std::tuple{0.0f, 1046.5f, 0.025f}, std::tuple{0.06f, 1568.0f, 0.07f}}) {
    // Declared inside the loop so the second note starts with fresh phases and an empty filter.
    Oscillator square, triangle;
    SvFilter tone;
    tone.SetCutoff(7000.0f, 0.0f);
    AddMono(dry, 0.0f, start, [&, hz = hz, tau = tau](float t) {
      return tone.Process(0.5f * square.Next(Wave::Square, hz) + 0.6f * triangle.Next(Wave::Triangle, hz)) *
             Attack(t, 0.001f) * Decay(t, tau);
    });
  }
  PingPongDelay(MonoSum(dry), dry, 0.2f, 0.07f, 0.2f, 6000.0f);
  return Finish(std::move(dry), -2.0f);
}

StereoBuffer BossDefeat() {
  StereoBuffer out = Silence(2.8f);
  // A large centred blast, then two small ones left and right and a medium one in the middle.
  // Separate seeds keep the noise from repeating. Blast adds to the buffer, so the bursts overlap.
  Blast(out, 0.0f, 0.0f, 2.2f, 1717);
  Blast(out, 0.25f, -0.6f, 0.8f, 1718);
  Blast(out, 0.5f, 0.6f, 0.8f, 1719);
  Blast(out, 0.8f, 0.0f, 1.0f, 1720);
  Random noise(1721);
  OnePole rumble;
  rumble.SetCutoff(200.0f);
  // The 200 Hz low-pass removes most of the noise's energy, hence the gain of 3 to keep the rumble
  // audible under the blasts.
  AddMono(out, 0.0f, 0.0f,
          [&](float t) { return rumble.LowPass(noise.Bipolar()) * Attack(t, 0.1f) * Decay(t, 1.0f) * 3.0f; });
  return Finish(std::move(out), -1.0f);
}

StereoBuffer BulletCancel() {
  StereoBuffer out = Silence(0.7f);
  for (int k = 0; k < 20; ++k) {
    // The glide is read once at each ping's start time, so the pitch falls in steps and stays
    // fixed within a ping. Ping 10 starts at 0.25 s with about 2191 Hz.
    const float hz = Glide(4000.0f, 1200.0f, k * 0.025f, 0.5f);
    float phase = 0.0f;
    AddMono(out, k % 2 == 0 ? -0.5f : 0.5f, k * 0.025f, [&, hz](float t) {
      phase += hz / kSampleRate;
      // Later pings are quieter, from 1 for the first down to 0.24 for the twentieth.
      return std::sin(2.0f * kPi * phase) * Attack(t, 0.001f) * Decay(t, 0.04f) * (1.0f - k / 25.0f);
    });
  }
  Random noise(1818);
  SvFilter air(SvFilter::Mode::HighPass);
  air.SetCutoff(6000.0f, 0.2f);
  AddMono(out, 0.0f, 0.0f,
          [&](float t) { return air.Process(noise.Bipolar()) * Attack(t, 0.01f) * Decay(t, 0.3f) * 0.3f; });
  return Finish(std::move(out), -3.0f);
}

StereoBuffer CountdownTick() {
  StereoBuffer out = Silence(0.09f);
  float low = 0.0f, high = 0.0f;
  Random noise(1919);
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    // The upper tone is 2.7 times the lower, not a whole multiple, so the tick sounds like struck
    // wood or metal. It is damped by both its own and the common decay, an effective tau of about
    // 4.3 ms.
    low += 1100.0f / kSampleRate;
    high += 2970.0f / kSampleRate;
    return (std::sin(2.0f * kPi * low) + 0.4f * std::sin(2.0f * kPi * high) * Decay(t, 0.006f) +
            noise.Bipolar() * 0.3f * Decay(t, 0.0015f)) *
           Attack(t, 0.0005f) * Decay(t, 0.015f);
  });
  return Finish(std::move(out), -3.0f);
}

StereoBuffer HeavyShot() {
  StereoBuffer out = Silence(0.35f);
  float sine = 0.0f;
  Oscillator square;
  SvFilter tone;
  tone.SetCutoff(1000.0f, 0.2f);
  Random noise(2020);
  OnePole puff;
  puff.SetCutoff(1500.0f);
  AddMono(out, 0.0f, 0.0f, [&](float t) {
    sine += Glide(200.0f, 60.0f, t, 0.15f) / kSampleRate;
    // Three layers with different lengths: the noise puff goes first, then the square, and the low
    // sine lasts longest, which leaves the weight at the end.
    return (SoftClip(1.6f * std::sin(2.0f * kPi * sine)) * Decay(t, 0.1f) +
            0.4f * tone.Process(square.Next(Wave::Square, Glide(300.0f, 100.0f, t, 0.1f))) * Decay(t, 0.05f) +
            puff.LowPass(noise.Bipolar()) * 1.5f * Decay(t, 0.04f)) *
           Attack(t, 0.001f);
  });
  return Finish(std::move(out), -1.0f);
}

}  // namespace

// Slot meanings (the game itself plays 1, 2, 5, 10, 11, 15 and 16; the rest are for stage scripts'
// SETSE): 0 item pickup, 1 player volley, 2 enemy shot, 3 graze, 4 bomb, 5 laser, 6 player death,
// 7 extra life, 8 power up, 9 boss charge, 10 spell card declared, 11 explosion, 12 spell card captured,
// 13 warning alarm, 14 familiar appears, 15 menu cursor / cancel, 16 menu confirm, 17 boss defeated,
// 18 bullets cancelled, 19 countdown tick, 20 heavy shot.
StereoBuffer RenderEffect(int number) {
  using Maker = StereoBuffer (*)();
  // The position in this table is the effect's number, so the order must not change. A new effect
  // goes at the end with kEffectCount raised to match; a count above the number of entries would
  // leave null pointers here.
  static constexpr Maker kEffects[kEffectCount] = {
      ItemPickup,     PlayerVolley, EnemyShot,   GrazeTick,     Bomb,         Laser,         PlayerDeath,
      Extend,         PowerUp,      BossCharge,  SpellDeclared, Explosion,    SpellCapture,  Warning,
      FamiliarAppear, MenuCursor,   MenuConfirm, BossDefeat,    BulletCancel, CountdownTick, HeavyShot};
  if (number < 0 || number >= kEffectCount)
    throw std::out_of_range("no sound effect " + std::to_string(number));
  // Makers keep nothing between calls and use fixed seeds, so effects can be rendered in any
  // order, and repeated, with the same result.
  return kEffects[number]();
}

}  // namespace assetgen::audio
