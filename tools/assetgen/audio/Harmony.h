// Keys and chords for the composer: scale-step ladders, chord tones, and chord progressions laid
// out in time. Internal to the music generator.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "Music.h"

namespace assetgen::audio {

[[nodiscard]] int Mod(int a, int m);
[[nodiscard]] int FloorDiv(int a, int b);

[[nodiscard]] const std::array<int, 7>& ScaleOf(Mode mode);

// The key as a ladder of scale steps: index 0 is the tonic, 7 the octave above.
struct Key {
  int tonic;
  const std::array<int, 7>* scale;
  [[nodiscard]] int Midi(int index) const {
    return tonic + 12 * FloorDiv(index, 7) + (*scale)[Mod(index, 7)];
  }
};

[[nodiscard]] bool InChord(const Key& key, const Chord& chord, int midi);
[[nodiscard]] bool InScale(const Key& key, int midi);
// The MIDI note of ladder step `index` over `chord`. A scale note a semitone from a chord tone that lies
// outside the scale (the raised seventh over the dominant of a minor key, a borrowed chord's root) is
// bent onto that chord tone.
[[nodiscard]] int NoteOf(const Key& key, const Chord& chord, int index);
// The nearest ladder step (within three) that is a chord tone, looking first in the preferred direction.
[[nodiscard]] int SnapToChord(const Key& key, const Chord& chord, int index, bool preferUp);
[[nodiscard]] int SnapToRoot(const Key& key, const Chord& chord, int index);
// A closing phrase ends on the key's tonic when the chord holds it, else on the chord's root.
[[nodiscard]] int SnapToCadence(const Key& key, const Chord& chord, int index);

// A chord's tones gathered into the octave around `centre`, lowest first.
[[nodiscard]] std::vector<int> Voicing(const Key& key, const Chord& chord, int centre);
// The chord's root at or above `lowest`, within an octave.
[[nodiscard]] int RootNear(const Key& key, const Chord& chord, int lowest);

struct ChordSpan {
  double beat;
  double beats;
  Chord chord;
};

// A progression ("i bVI/bVII iv V", one token per bar) repeated over `bars` bars from beat `start`.
[[nodiscard]] std::vector<ChordSpan> ExpandChords(std::string_view progression, int bars, int beatsPerBar,
                                                  double start);
[[nodiscard]] const Chord& ChordAt(const std::vector<ChordSpan>& spans, double beat);

}  // namespace assetgen::audio
