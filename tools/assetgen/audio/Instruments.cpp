/*
 * Builds the synthesiser's voices as plain settings. Each function starts from a default
 * Instrument, assigns the fields that shape its sound and returns the result by value, so a caller
 * can adjust its own copy without affecting others. Unassigned fields keep Instrument's defaults,
 * which means that changing a default also changes the voices that rely on it. The functions share
 * no state and can be called in any order.
 */
#include "Instruments.h"

namespace assetgen::audio::presets {

// vibratoRate is left at the default, so only the depth and the delay are this voice's own.
Instrument SawLead() {
  Instrument i;
  i.wave = Wave::Saw;
  i.wave2 = Wave::Square;
  i.mix2 = 0.35f;
  i.unison = 2;
  i.detuneCents = 14.0f;
  i.stereoSpread = 0.15f;
  i.amp = {0.008f, 0.35f, 0.75f, 0.14f};
  i.cutoff = 2400.0f;
  i.resonance = 0.25f;
  i.filterEnv = 1.3f;
  i.filterDecay = 0.22f;
  i.keyTrack = 0.6f;
  i.vibratoDepth = 0.14f;
  i.vibratoDelay = 0.22f;
  return i;
}

// Both layers are squares; the second sits 12 semitones, one octave, higher.
Instrument PulseLead() {
  Instrument i;
  i.wave = Wave::Square;
  i.pulseWidth = 0.3f;
  i.wave2 = Wave::Square;
  i.mix2 = 0.3f;
  i.semitones2 = 12.0f;
  i.amp = {0.004f, 0.2f, 0.7f, 0.1f};
  i.cutoff = 4200.0f;
  i.filterEnv = 0.6f;
  i.filterDecay = 0.15f;
  i.keyTrack = 0.4f;
  i.vibratoDepth = 0.16f;
  i.vibratoRate = 6.0f;
  i.vibratoDelay = 0.18f;
  i.gain = 0.8f;
  return i;
}

Instrument FluteLead() {
  Instrument i;
  i.wave = Wave::Triangle;
  i.wave2 = Wave::Sine;
  i.mix2 = 0.35f;
  i.semitones2 = 12.0f;
  i.noise = 0.05f;
  i.amp = {0.05f, 0.4f, 0.85f, 0.3f};
  i.cutoff = 3500.0f;
  i.keyTrack = 0.7f;
  i.vibratoDepth = 0.18f;
  i.vibratoRate = 4.8f;
  i.vibratoDelay = 0.3f;
  i.gain = 1.2f;
  return i;
}

// No wave is chosen here: the tone is shaped through the fm fields, and the default wave stays in
// place.
Instrument GlassLead() {
  Instrument i;
  i.fmRatio = 2.0f;
  i.fmIndex = 2.2f;
  i.fmDecay = 0.35f;
  i.fmSustain = 0.35f;
  i.unison = 2;
  i.detuneCents = 8.0f;
  i.stereoSpread = 0.2f;
  i.amp = {0.003f, 0.6f, 0.6f, 0.25f};
  i.cutoff = 7000.0f;
  i.vibratoDepth = 0.1f;
  i.vibratoDelay = 0.3f;
  i.gain = 1.1f;
  return i;
}

// A ratio that is not whole puts FM sidebands off the harmonic series: at 3.5 the first pair lies
// at 4.5 and 2.5 times the note, hence the metallic ring.
Instrument Bell() {
  Instrument i;
  i.fmRatio = 3.5f;
  i.fmIndex = 2.6f;
  i.fmDecay = 0.25f;
  i.fmSustain = 0.1f;
  i.amp = {0.002f, 1.4f, 0.0f, 0.9f};
  i.cutoff = 9000.0f;
  i.gain = 0.9f;
  return i;
}

// With a ratio of 1 the sidebands fall on whole multiples of the note, so the tone stays harmonic,
// unlike Bell's.
Instrument EPiano() {
  Instrument i;
  i.fmRatio = 1.0f;
  i.fmIndex = 1.4f;
  i.fmDecay = 0.3f;
  i.fmSustain = 0.15f;
  i.unison = 2;
  i.detuneCents = 6.0f;
  i.stereoSpread = 0.2f;
  i.amp = {0.003f, 1.6f, 0.0f, 0.5f};
  i.cutoff = 5000.0f;
  i.gain = 1.1f;
  return i;
}

// The second layer lies an octave below the first. The zero in amp is the sustain level, so a held
// note still dies away.
Instrument Pluck() {
  Instrument i;
  i.wave = Wave::Saw;
  i.wave2 = Wave::Square;
  i.mix2 = 0.4f;
  i.semitones2 = -12.0f;
  i.amp = {0.002f, 0.4f, 0.0f, 0.2f};
  i.cutoff = 900.0f;
  i.resonance = 0.2f;
  i.filterEnv = 2.6f;
  i.filterDecay = 0.1f;
  i.keyTrack = 0.5f;
  return i;
}

// Shorter throughout than Pluck, so that fast repeated notes stay separate.
Instrument ArpBlip() {
  Instrument i;
  i.wave = Wave::Square;
  i.pulseWidth = 0.4f;
  i.amp = {0.001f, 0.16f, 0.0f, 0.08f};
  i.cutoff = 1700.0f;
  i.filterEnv = 2.0f;
  i.filterDecay = 0.06f;
  i.keyTrack = 0.6f;
  return i;
}

// The slow 0.35 attack suits held chords; quick notes would end before reaching full level.
Instrument Pad() {
  Instrument i;
  i.wave = Wave::Saw;
  i.unison = 3;
  i.detuneCents = 20.0f;
  i.stereoSpread = 0.7f;
  i.amp = {0.35f, 1.0f, 0.8f, 0.7f};
  i.cutoff = 1300.0f;
  i.keyTrack = 0.3f;
  i.gain = 0.8f;
  return i;
}

Instrument StringPad() {
  Instrument i;
  i.wave = Wave::Saw;
  i.wave2 = Wave::Triangle;
  i.mix2 = 0.5f;
  i.unison = 4;
  i.detuneCents = 22.0f;
  i.stereoSpread = 0.8f;
  i.amp = {0.45f, 1.0f, 0.85f, 0.8f};
  i.cutoff = 2000.0f;
  i.keyTrack = 0.3f;
  i.vibratoDepth = 0.05f;
  i.vibratoRate = 4.5f;
  i.gain = 0.75f;
  return i;
}

// The slowest attack and longest release of the three pads, so successive chords overlap the most.
Instrument WarmPad() {
  Instrument i;
  i.wave = Wave::Triangle;
  i.wave2 = Wave::Saw;
  i.mix2 = 0.25f;
  i.unison = 3;
  i.detuneCents = 12.0f;
  i.stereoSpread = 0.6f;
  i.amp = {0.6f, 1.0f, 0.9f, 1.0f};
  i.cutoff = 1500.0f;
  i.keyTrack = 0.2f;
  i.gain = 1.0f;
  return i;
}

// The low cutoff relies on the filter envelope to open it at each note's start; lowering filterEnv
// dulls the attack.
Instrument DriveBass() {
  Instrument i;
  i.wave = Wave::Saw;
  i.sub = 0.6f;
  i.amp = {0.003f, 0.22f, 0.6f, 0.06f};
  i.cutoff = 420.0f;
  i.resonance = 0.3f;
  i.filterEnv = 2.2f;
  i.filterDecay = 0.09f;
  i.keyTrack = 0.2f;
  i.drive = 0.3f;
  return i;
}

Instrument SquareBass() {
  Instrument i;
  i.wave = Wave::Square;
  i.pulseWidth = 0.45f;
  i.sub = 0.5f;
  i.amp = {0.003f, 0.25f, 0.7f, 0.07f};
  i.cutoff = 650.0f;
  i.filterEnv = 1.5f;
  i.filterDecay = 0.12f;
  i.keyTrack = 0.2f;
  return i;
}

// Unlike the other two basses it has no filter envelope or sub setting of its own.
Instrument SubBass() {
  Instrument i;
  i.wave = Wave::Sine;
  i.wave2 = Wave::Triangle;
  i.mix2 = 0.35f;
  i.amp = {0.01f, 0.4f, 0.85f, 0.25f};
  i.cutoff = 900.0f;
  i.keyTrack = 0.0f;
  i.gain = 0.65f;
  return i;
}

// Three detuned voices as in Pad, but with a 0.002 attack and no sustain, so chords strike and
// vanish.
Instrument SawStab() {
  Instrument i;
  i.wave = Wave::Saw;
  i.unison = 3;
  i.detuneCents = 16.0f;
  i.stereoSpread = 0.5f;
  i.amp = {0.002f, 0.2f, 0.0f, 0.09f};
  i.cutoff = 2400.0f;
  i.filterEnv = 1.5f;
  i.filterDecay = 0.08f;
  i.keyTrack = 0.3f;
  return i;
}

}  // namespace assetgen::audio::presets
