// The music generator: a piece is described by a style (tempo, key, instruments, patterns, the form as
// a list of sections with their chord progressions); the composer turns it into a score of notes and
// drum hits, with melodies drawn from a seeded generator under simple rules; the mixer renders the
// score with the synthesiser into a finished stereo signal.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Dsp.h"
#include "Synth.h"

namespace assetgen::audio {

enum class Mode : std::uint8_t { Major, Dorian, Phrygian, Lydian, Mixolydian, Minor, HarmonicMinor };

// A chord relative to the key: its root in semitones above the tonic and its tones above that root.
struct Chord {
  int root = 0;
  std::vector<int> tones{0, 4, 7};
};

// Roman numerals: upper case major, lower case minor, "o" diminished, "+" augmented, suffixes "7",
// "maj7", "sus4", "sus2", "add9"; a leading "b" or "#" moves the root by a semitone.
// Degrees count on the major scale: "bVI" in a minor key is the sixth degree of that key.
[[nodiscard]] Chord ParseChord(std::string_view numeral);

// How a theme's rhythm is drawn: onset chances on beats, off-beat eighths and sixteenths, the longest
// note in sixteenths, and the chance that a beat is anticipated by an eighth.
struct RhythmFeel {
  float beat = 0.9f;
  float eighth = 0.5f;
  float sixteenth = 0.1f;
  int longest = 8;
  float syncopation = 0.1f;
};

// One stretch of the form. Themes: 'I' intro, 'A' and 'B' the main themes, 'C' a quieter lyrical
// theme, 'O' the closing bars that hold the tonic and let the loop come round.
struct Section {
  char theme = 'A';
  int bars = 8;
  std::string_view chords;  // one token per bar, "x/y" splits a bar; repeated to fill the section
  int drums = 2;            // 0 none, 1 light, 2 full, 3 driving (sixteenth hats, more crashes)
  bool lead = true;
  bool harmony = false;  // a second voice a third below the lead
  bool arp = true;
  bool bass = true;
  bool pad = true;
  bool stabs = false;
  int transpose = 0;  // semitones, for sections that climb
  int leadOctave = 0;
  float brightness = 1.0f;  // filter opening of the whole band
};

// Level, place and effect sends of one part of the band.
struct PartMix {
  float level = 0.5f;
  float pan = 0.0f;
  float reverb = 0.2f;
  float delay = 0.0f;
};

struct PieceStyle {
  int number = 0;
  std::uint64_t seed = 1;
  float bpm = 120.0f;
  int beatsPerBar = 4;
  int tonic = 60;  // the key's tonic as a MIDI note near the middle of the melody's range
  Mode mode = Mode::Major;
  float swing = 0.0f;  // delay of off-beat sixteenths, as a fraction of a sixteenth
  RhythmFeel themeA{}, themeB{}, themeC{};
  int leadLow = 62, leadHigh = 86;  // MIDI range of the melody
  float leadGate = 0.9f;            // fraction of its written length a melody note is held
  int bassRoot = 36;                // lowest bass root (MIDI)
  int padCentre = 60;
  int arpBase = 64;
  int stabCentre = 64;
  Instrument lead{}, harmony{}, pad{}, arp{}, bass{}, stab{};
  // The usual band's balance; pieces name only the parts they set apart.
  PartMix leadMix{0.34f, 0.0f, 0.25f, 0.16f};
  PartMix harmonyMix{0.2f, -0.3f, 0.3f, 0.1f};
  PartMix padMix{0.14f, 0.0f, 0.45f, 0.0f};
  PartMix arpMix{0.14f, 0.35f, 0.25f, 0.3f};
  PartMix bassMix{0.42f, 0.0f, 0.04f, 0.0f};
  PartMix stabMix{0.14f, -0.25f, 0.25f, 0.1f};
  PartMix drumMix{0.5f, 0.0f, 0.12f, 0.0f};
  // Patterns, one character per sixteenth of a bar (bars of 3 beats have 12).
  // Bass: R root, O octave, F fifth, T third, A approach to the next chord, '-' hold, '.' rest.
  // Arp: digits index the chord's tones upwards from arpBase, '.' rest. Stabs: 'x'.
  std::string_view bassPattern{}, bassPatternLight{}, arpPattern{}, stabPattern{};
  // Drums: 'x' hit, 'X' accent, 'o' soft (an open hat in the hat line), '.' rest. The usual
  // beat is for pieces that name no lines of their own.
  std::string_view kick = "X.......X.x.....", snare = "....X.......X...", hat = "x.x.x.x.x.x.x.x.",
                   extra = "";
  Drum extraDrum = Drum::Shaker;
  DrumKit kit{};
  float reverbRoom = 0.6f, reverbDamp = 0.5f, reverbLevel = 0.25f;
  float delayBeats = 0.75f, delayFeedback = 0.35f, delayLevel = 0.2f;
  float tailSeconds = 1.2f;  // after the last bar; faded to silence so the loop restarts cleanly
  float loudness = -15.5f;   // RMS level of the finished piece, dBFS
  std::vector<Section> sections;
};

struct ScoreNote {
  double beat = 0;
  double beats = 1;
  float midi = 60;
  float velocity = 0.8f;
  float brightness = 1.0f;
};

struct ScorePart {
  Instrument instrument;
  PartMix mix;
  std::vector<ScoreNote> notes;
};

struct ScoreHit {
  double beat = 0;
  Drum drum = Drum::Kick;
  float velocity = 0.8f;
  float pan = 0.0f;
};

struct Score {
  double totalBeats = 0;
  std::vector<ScorePart> parts;
  std::vector<ScoreHit> hits;
};

[[nodiscard]] Score Compose(const PieceStyle& style);

// Renders and mixes the score, compresses it gently, sets its loudness, limits its peaks to
// `ceilingDb` and fades its ends for the loop.
[[nodiscard]] StereoBuffer RenderScore(const Score& score, const PieceStyle& style, float ceilingDb);

// The styles of every piece: 0 is the adventure scenes' WAVE music, 1–10 the Ogg pieces.
[[nodiscard]] PieceStyle StyleOfPiece(int number);

// Length in seconds of a style's form plus tail.
[[nodiscard]] double PieceSeconds(const PieceStyle& style);

}  // namespace assetgen::audio
