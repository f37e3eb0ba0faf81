// The synthesiser's preset voices, shared by the pieces of music and the sound effects: one row per
// voice, every field not named keeps the instrument's default.
#pragma once

#include "Synth.h"

namespace assetgen::audio::presets {

// two detuned saws through a resonant low-pass, delayed vibrato
inline constexpr Instrument SawLead{.wave = Wave::Saw,
                                    .wave2 = Wave::Square,
                                    .mix2 = 0.35f,
                                    .unison = 2,
                                    .detuneCents = 14.0f,
                                    .stereoSpread = 0.15f,
                                    .amp = {0.008f, 0.35f, 0.75f, 0.14f},
                                    .cutoff = 2400.0f,
                                    .resonance = 0.25f,
                                    .filterEnv = 1.3f,
                                    .filterDecay = 0.22f,
                                    .keyTrack = 0.6f,
                                    .vibratoDepth = 0.14f,
                                    .vibratoDelay = 0.22f};

// narrow pulse with an octave above: bright and chip-like
inline constexpr Instrument PulseLead{.wave = Wave::Square,
                                      .wave2 = Wave::Square,
                                      .mix2 = 0.3f,
                                      .semitones2 = 12.0f,
                                      .pulseWidth = 0.3f,
                                      .amp = {0.004f, 0.2f, 0.7f, 0.1f},
                                      .cutoff = 4200.0f,
                                      .filterEnv = 0.6f,
                                      .filterDecay = 0.15f,
                                      .keyTrack = 0.4f,
                                      .vibratoRate = 6.0f,
                                      .vibratoDepth = 0.16f,
                                      .vibratoDelay = 0.18f,
                                      .gain = 0.8f};

// triangle with breath and slow vibrato: soft, for calm pieces
inline constexpr Instrument FluteLead{.wave = Wave::Triangle,
                                      .wave2 = Wave::Sine,
                                      .mix2 = 0.35f,
                                      .semitones2 = 12.0f,
                                      .noise = 0.05f,
                                      .amp = {0.05f, 0.4f, 0.85f, 0.3f},
                                      .cutoff = 3500.0f,
                                      .keyTrack = 0.7f,
                                      .vibratoRate = 4.8f,
                                      .vibratoDepth = 0.18f,
                                      .vibratoDelay = 0.3f,
                                      .gain = 1.2f};

// two-operator FM: clear, cold attack
inline constexpr Instrument GlassLead{.unison = 2,
                                      .detuneCents = 8.0f,
                                      .stereoSpread = 0.2f,
                                      .fmRatio = 2.0f,
                                      .fmIndex = 2.2f,
                                      .fmDecay = 0.35f,
                                      .fmSustain = 0.35f,
                                      .amp = {0.003f, 0.6f, 0.6f, 0.25f},
                                      .cutoff = 7000.0f,
                                      .vibratoDepth = 0.1f,
                                      .vibratoDelay = 0.3f,
                                      .gain = 1.1f};

// FM bell with a long decay
inline constexpr Instrument Bell{.fmRatio = 3.5f,
                                 .fmIndex = 2.6f,
                                 .fmDecay = 0.25f,
                                 .fmSustain = 0.1f,
                                 .amp = {0.002f, 1.4f, 0.0f, 0.9f},
                                 .cutoff = 9000.0f,
                                 .gain = 0.9f};

// FM electric piano
inline constexpr Instrument EPiano{.unison = 2,
                                   .detuneCents = 6.0f,
                                   .stereoSpread = 0.2f,
                                   .fmRatio = 1.0f,
                                   .fmIndex = 1.4f,
                                   .fmDecay = 0.3f,
                                   .fmSustain = 0.15f,
                                   .amp = {0.003f, 1.6f, 0.0f, 0.5f},
                                   .cutoff = 5000.0f,
                                   .gain = 1.1f};

// saw with a snapping filter, no sustain
inline constexpr Instrument Pluck{.wave = Wave::Saw,
                                  .wave2 = Wave::Square,
                                  .mix2 = 0.4f,
                                  .semitones2 = -12.0f,
                                  .amp = {0.002f, 0.4f, 0.0f, 0.2f},
                                  .cutoff = 900.0f,
                                  .resonance = 0.2f,
                                  .filterEnv = 2.6f,
                                  .filterDecay = 0.1f,
                                  .keyTrack = 0.5f};

// short square blip for fast ostinatos
inline constexpr Instrument ArpBlip{.wave = Wave::Square,
                                    .pulseWidth = 0.4f,
                                    .amp = {0.001f, 0.16f, 0.0f, 0.08f},
                                    .cutoff = 1700.0f,
                                    .filterEnv = 2.0f,
                                    .filterDecay = 0.06f,
                                    .keyTrack = 0.6f};

// three detuned saws, slow attack, wide
inline constexpr Instrument Pad{.wave = Wave::Saw,
                                .unison = 3,
                                .detuneCents = 20.0f,
                                .stereoSpread = 0.7f,
                                .amp = {0.35f, 1.0f, 0.8f, 0.7f},
                                .cutoff = 1300.0f,
                                .keyTrack = 0.3f,
                                .gain = 0.8f};

// four saws with a triangle, gentle vibrato
inline constexpr Instrument StringPad{.wave = Wave::Saw,
                                      .wave2 = Wave::Triangle,
                                      .mix2 = 0.5f,
                                      .unison = 4,
                                      .detuneCents = 22.0f,
                                      .stereoSpread = 0.8f,
                                      .amp = {0.45f, 1.0f, 0.85f, 0.8f},
                                      .cutoff = 2000.0f,
                                      .keyTrack = 0.3f,
                                      .vibratoRate = 4.5f,
                                      .vibratoDepth = 0.05f,
                                      .gain = 0.75f};

// triangles, dark and soft
inline constexpr Instrument WarmPad{.wave = Wave::Triangle,
                                    .wave2 = Wave::Saw,
                                    .mix2 = 0.25f,
                                    .unison = 3,
                                    .detuneCents = 12.0f,
                                    .stereoSpread = 0.6f,
                                    .amp = {0.6f, 1.0f, 0.9f, 1.0f},
                                    .cutoff = 1500.0f,
                                    .keyTrack = 0.2f,
                                    .gain = 1.0f};

// saw + sub through a plucked filter, lightly driven
inline constexpr Instrument DriveBass{.wave = Wave::Saw,
                                      .sub = 0.6f,
                                      .amp = {0.003f, 0.22f, 0.6f, 0.06f},
                                      .cutoff = 420.0f,
                                      .resonance = 0.3f,
                                      .filterEnv = 2.2f,
                                      .filterDecay = 0.09f,
                                      .keyTrack = 0.2f,
                                      .drive = 0.3f};

// square + sub, round
inline constexpr Instrument SquareBass{.wave = Wave::Square,
                                       .pulseWidth = 0.45f,
                                       .sub = 0.5f,
                                       .amp = {0.003f, 0.25f, 0.7f, 0.07f},
                                       .cutoff = 650.0f,
                                       .filterEnv = 1.5f,
                                       .filterDecay = 0.12f,
                                       .keyTrack = 0.2f};

// sine and triangle, for quiet pieces
inline constexpr Instrument SubBass{.wave = Wave::Sine,
                                    .wave2 = Wave::Triangle,
                                    .mix2 = 0.35f,
                                    .amp = {0.01f, 0.4f, 0.85f, 0.25f},
                                    .cutoff = 900.0f,
                                    .keyTrack = 0.0f,
                                    .gain = 0.65f};

// short bright chord hits
inline constexpr Instrument SawStab{.wave = Wave::Saw,
                                    .unison = 3,
                                    .detuneCents = 16.0f,
                                    .stereoSpread = 0.5f,
                                    .amp = {0.002f, 0.2f, 0.0f, 0.09f},
                                    .cutoff = 2400.0f,
                                    .filterEnv = 1.5f,
                                    .filterDecay = 0.08f,
                                    .keyTrack = 0.3f};

}  // namespace assetgen::audio::presets
