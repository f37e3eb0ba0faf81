// The synthesiser's voices: one configurable subtractive/FM instrument for pitched parts (lead, pad,
// pluck, bass, bells) and a drum kit of modelled percussion. Each call renders one note or hit and adds
// it into a stereo buffer at a given frame.
#pragma once

#include <cstddef>

#include "Dsp.h"

namespace assetgen::audio {

struct Instrument {
  Wave wave = Wave::Saw;
  Wave wave2 = Wave::Saw;
  float mix2 = 0.0f;          // level of the second oscillator (0 = off)
  float semitones2 = 0.0f;    // second oscillator's interval above the first
  float pulseWidth = 0.5f;    // square waves only
  int unison = 1;             // copies of each oscillator
  float detuneCents = 0.0f;   // total spread of the unison copies
  float stereoSpread = 0.0f;  // how far the copies fan out from the note's pan position
  float sub = 0.0f;           // sine one octave below
  float noise = 0.0f;         // breath / grit
  // Phase modulation: when fmIndex > 0 the oscillators are replaced by a sine carrier modulated by a
  // sine at fmRatio × pitch, whose depth decays from fmIndex to fmIndex × fmSustain over fmDecay s.
  float fmRatio = 0.0f;
  float fmIndex = 0.0f;
  float fmDecay = 0.3f;
  float fmSustain = 0.2f;
  Adsr amp{};
  float cutoff = 16000.0f;  // Hz at middle C
  float resonance = 0.0f;
  float filterEnv = 0.0f;           // octaves the cutoff opens at the note's start
  float filterDecay = 0.2f;         // seconds for the opening to fall back (1/e)
  float keyTrack = 0.5f;            // 1 = cutoff follows pitch fully
  float velocityBrightness = 1.0f;  // octaves of cutoff between velocity 0 and 1
  float vibratoRate = 5.5f;         // Hz
  float vibratoDepth = 0.0f;        // semitones
  float vibratoDelay = 0.25f;       // seconds before the vibrato fades in
  float drive = 0.0f;               // saturation amount (0 = clean)
  float gain = 1.0f;
};

// Renders one note: `gateFrames` of held key plus the release, added into `out` at frame `at`.
// `brightness` scales the cutoff (section dynamics). `rng` supplies start phases and noise.
void RenderNote(const Instrument& instrument, float midi, float velocity, std::size_t gateFrames, float pan,
                float brightness, Random& rng, StereoBuffer& out, std::size_t at);

enum class Drum : unsigned char {
  Kick,
  Snare,
  ClosedHat,
  OpenHat,
  Crash,
  TomLow,
  TomMid,
  TomHigh,
  Clap,
  Metal,
  Shaker,
  Rim,
};

struct DrumKit {
  float kickHigh = 150.0f;  // Hz at the hit
  float kickLow = 48.0f;    // Hz it settles to
  float kickDecay = 0.32f;  // seconds
  float kickClick = 0.4f;
  float snareTone = 190.0f;
  float snareDecay = 0.16f;
  float snareBright = 3500.0f;  // centre of the noise band
  float hatCutoff = 7500.0f;
  float hatDecay = 0.045f;
  float openHatDecay = 0.28f;
  float crashDecay = 1.3f;
  float tomPitch = 110.0f;
  float metalPitch = 330.0f;
  float level = 1.0f;
};

void RenderDrum(const DrumKit& kit, Drum drum, float velocity, float pan, Random& rng, StereoBuffer& out,
                std::size_t at);

}  // namespace assetgen::audio
