/*
 * Turns chord numerals into timed chords and fits melody, bass and harmony notes to them.
 * ExpandChords splits a progression into spans through ParseChord, and ChordAt finds the span for
 * a beat. The snapping functions move a ladder index, not a MIDI note, and test candidates through
 * NoteOf so that bent notes count as chord tones. Chord roots are semitones above the tonic and
 * chord tones are semitones above that root, so pitch comparisons add all three and reduce modulo
 * 12. No state is kept between calls.
 */
#include "Harmony.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace assetgen::audio {

// C++'s % takes the sign of the dividend, so a second wrap is needed: Mod(-1, 12) is 11. m must be
// positive.
int Mod(int a, int m) {
  return ((a % m) + m) % m;
}
// Rounds down for negative values too: FloorDiv(-1, 7) is -1, which puts the ladder step below the
// tonic in the octave beneath.
int FloorDiv(int a, int b) {
  return (a - Mod(a, b)) / b;
}

// Rows are picked by the enumerator's value, so their order must match Mode's.
const std::array<int, 7>& ScaleOf(Mode mode) {
  static constexpr std::array<int, 7> kScales[] = {
      {0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 9, 10}, {0, 1, 3, 5, 7, 8, 10}, {0, 2, 4, 6, 7, 9, 11},
      {0, 2, 4, 5, 7, 9, 10}, {0, 2, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 8, 11}};
  return kScales[static_cast<int>(mode)];
}

// Octaves are ignored, so an added ninth, stored as 14, also matches the note two semitones above
// the root.
bool InChord(const Key& key, const Chord& chord, int midi) {
  for (int tone : chord.tones)
    if (Mod(midi - key.tonic - chord.root - tone, 12) == 0) return true;
  return false;
}

bool InScale(const Key& key, int midi) {
  for (int step : *key.scale)
    if (Mod(midi - key.tonic - step, 12) == 0) return true;
  return false;
}

// With tonic 57, the natural minor scale and chord V, step 6 is 67; 68 is the chord's third and
// outside the scale, so 68 is returned.
int NoteOf(const Key& key, const Chord& chord, int index) {
  const int midi = key.Midi(index);
  if (InChord(key, chord, midi)) return midi;
  // The InScale test keeps ordinary neighbours apart: in C major over I, F stays F although E is a
  // chord tone.
  for (int bend : {1, -1})
    if (InChord(key, chord, midi + bend) && !InScale(key, midi + bend)) return midi + bend;
  return midi;
}

// The preferred side only settles ties. In C major over I, step 3 (F) goes to 4 (G) upwards or 2
// (E) downwards. If nothing fits, the index returns unchanged.
int SnapToChord(const Key& key, const Chord& chord, int index, bool preferUp) {
  const int first = preferUp ? 1 : -1;
  for (int distance = 0; distance <= 3; ++distance)
    for (int sign : {first, -first})
      if (InChord(key, chord, NoteOf(key, chord, index + sign * distance))) return index + sign * distance;
  return index;
}

namespace {

// Nearest note of pitch class `semitones` above the tonic, if the ladder reaches it within a fifth.
int SnapToPitch(const Key& key, const Chord& chord, int index, int semitones, bool& found) {
  // The step below is tried before the one above at equal distance.
  for (int distance = 0; distance <= 4; ++distance)
    for (int sign : {-1, 1})
      if (Mod(NoteOf(key, chord, index + sign * distance) - key.tonic - semitones, 12) == 0) {
        found = true;
        return index + sign * distance;
      }
  found = false;
  return index;
}

}  // namespace

// A root that the ladder does not reach falls back to the nearest chord tone, lower side first.
int SnapToRoot(const Key& key, const Chord& chord, int index) {
  bool found = false;
  const int snapped = SnapToPitch(key, chord, index, chord.root, found);
  return found ? snapped : SnapToChord(key, chord, index, false);
}

// In C major, IV contains C, so the phrase closes on C; V does not, so it closes on G.
int SnapToCadence(const Key& key, const Chord& chord, int index) {
  if (InChord(key, chord, key.tonic)) {
    bool found = false;
    const int snapped = SnapToPitch(key, chord, index, 0, found);
    if (found) return snapped;
  }
  return SnapToRoot(key, chord, index);
}

// With four beats per bar, "i bVI/bVII" over three bars gives i for beats 0 to 4, bVI from 4, bVII
// from 6, then i again from 8.
std::vector<ChordSpan> ExpandChords(std::string_view progression, int bars, int beatsPerBar, double start) {
  std::vector<std::string_view> tokens;
  for (std::size_t pos = 0; pos < progression.size();) {
    const std::size_t end = std::min(progression.find(' ', pos), progression.size());
    if (end > pos) tokens.push_back(progression.substr(pos, end - pos));
    pos = end + 1;
  }
  // Besides supplying a default, this keeps the modulo below from dividing by zero.
  if (tokens.empty()) tokens.push_back("I");
  std::vector<ChordSpan> spans;
  for (int bar = 0; bar < bars; ++bar) {
    const std::string_view token = tokens[bar % tokens.size()];
    std::vector<std::string_view> parts;
    // The <= lets a trailing slash produce an empty part, which still takes its share of the bar.
    for (std::size_t pos = 0; pos <= token.size();) {
      const std::size_t end = std::min(token.find('/', pos), token.size());
      parts.push_back(token.substr(pos, end - pos));
      pos = end + 1;
    }
    const double each = static_cast<double>(beatsPerBar) / parts.size();
    for (std::size_t i = 0; i < parts.size(); ++i)
      spans.push_back({start + bar * beatsPerBar + i * each, each, ParseChord(parts[i])});
  }
  return spans;
}

// The tolerance gives a beat that rounding left just short of a boundary to the next chord. Beats
// past the end get the last chord, so spans must not be empty. The reference lives only as long as
// spans does.
const Chord& ChordAt(const std::vector<ChordSpan>& spans, double beat) {
  for (const ChordSpan& span : spans)
    if (beat < span.beat + span.beats - 1e-9) return span.chord;
  return spans.back().chord;
}

std::vector<int> Voicing(const Key& key, const Chord& chord, int centre) {
  std::vector<int> notes;
  for (int tone : chord.tones) {
    int midi = key.tonic + chord.root + tone;
    midi += 12 * FloorDiv(centre + 6 - midi, 12);
    // The shift above can land exactly on centre + 6; moving that note down keeps the range half
    // open. Around 60, a C major triad becomes 55, 60, 64.
    if (midi >= centre + 6) midi -= 12;
    notes.push_back(midi);
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

int RootNear(const Key& key, const Chord& chord, int lowest) {
  return lowest + Mod(key.tonic + chord.root - lowest, 12);
}

// Reads accidentals, then the numeral, then decorations from left to right. "bVII" has root 11 - 1
// = 10, and "viio7" has root 11 with tones 0, 3, 6, 9.
Chord ParseChord(std::string_view numeral) {
  Chord chord;
  std::size_t i = 0;
  int shift = 0;
  for (; i < numeral.size() && (numeral[i] == 'b' || numeral[i] == '#'); ++i)
    shift += numeral[i] == 'b' ? -1 : 1;
  std::string roman;
  // The first letter's case alone decides between minor and major.
  const bool minor = i < numeral.size() && std::islower(static_cast<unsigned char>(numeral[i]));
  for (; i < numeral.size() && std::string_view("IViv").find(numeral[i]) != std::string_view::npos; ++i)
    roman += static_cast<char>(std::toupper(static_cast<unsigned char>(numeral[i])));
  static constexpr std::pair<std::string_view, int> kDegrees[] = {{"I", 0}, {"II", 2}, {"III", 4}, {"IV", 5},
                                                                  {"V", 7}, {"VI", 9}, {"VII", 11}};
  for (const auto& [name, semitones] : kDegrees)
    if (roman == name) chord.root = semitones;
  chord.root += shift;
  chord.tones = minor ? std::vector<int>{0, 3, 7} : std::vector<int>{0, 4, 7};
  std::string_view rest = numeral.substr(i);
  bool diminished = false;
  // Order matters: "o" and "+" replace the whole tone list, so they must precede sevenths and
  // ninths, and "o" also has to come first for "7" to add 9 instead of 10.
  while (!rest.empty()) {
    if (rest.starts_with("o")) {
      chord.tones = {0, 3, 6};
      diminished = true;
      rest.remove_prefix(1);
    } else if (rest.starts_with("+")) {
      chord.tones = {0, 4, 8};
      rest.remove_prefix(1);
    } else if (rest.starts_with("maj7")) {
      chord.tones.push_back(11);
      rest.remove_prefix(4);
    } else if (rest.starts_with("7")) {
      chord.tones.push_back(diminished ? 9 : 10);
      rest.remove_prefix(1);
    } else if (rest.starts_with("sus4")) {
      // Index 1 is the third; every triad set above has three tones, so it exists.
      chord.tones[1] = 5;
      rest.remove_prefix(4);
    } else if (rest.starts_with("sus2")) {
      chord.tones[1] = 2;
      rest.remove_prefix(4);
    } else if (rest.starts_with("add9")) {
      chord.tones.push_back(14);
      rest.remove_prefix(4);
    } else {
      rest.remove_prefix(1);  // unknown decoration: ignored
    }
  }
  return chord;
}

}  // namespace assetgen::audio
