// The music generator's rules: chord names, and melodies that stay in key and in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "AudioParts.h"
#include "Music.h"

using namespace assetgen::audio;

namespace {

// One row of the chord table. The root is in semitones above the key's tonic and the tones are in
// semitones above that root, so "V7" expects root 7 and tones 0, 4, 7, 10.
struct ChordCase {
  const char* numeral;
  int root;
  std::vector<int> tones;
  // GoogleTest finds this friend by argument-dependent lookup, so a failing case is shown by its
  // numeral instead of as raw bytes.
  friend void PrintTo(const ChordCase& c, std::ostream* os) { *os << c.numeral; }
};

class ParseChordTest : public ::testing::TestWithParam<ChordCase> {};

TEST_P(ParseChordTest, ReadsRootQualityAndAdditions) {
  const Chord chord = ParseChord(GetParam().numeral);
  EXPECT_EQ(chord.root, GetParam().root);
  EXPECT_EQ(chord.tones, GetParam().tones);
}

// Upper case expects a major third (4) and lower case a minor one (3). A leading b or # moves the
// root by a semitone: VI would be 9, so bVI is 8. The suffixes change the tones: "o" lowers the
// fifth to 6, "+" raises it to 8, and "sus4" puts 5 in place of the third.
INSTANTIATE_TEST_SUITE_P(Numerals, ParseChordTest,
                         ::testing::Values(ChordCase{"I", 0, {0, 4, 7}}, ChordCase{"vi", 9, {0, 3, 7}},
                                           ChordCase{"bVI", 8, {0, 4, 7}}, ChordCase{"bII", 1, {0, 4, 7}},
                                           ChordCase{"ii7", 2, {0, 3, 7, 10}},
                                           ChordCase{"V7", 7, {0, 4, 7, 10}},
                                           ChordCase{"IVmaj7", 5, {0, 4, 7, 11}},
                                           ChordCase{"viio", 11, {0, 3, 6}}, ChordCase{"Isus4", 0, {0, 5, 7}},
                                           ChordCase{"#iv", 6, {0, 3, 7}}, ChordCase{"III+", 4, {0, 4, 8}}));

// In C++ the remainder of a negative number is negative or zero, so 12 is added and the remainder
// taken again: -1 gives -1, then 11. The cast drops any fraction of the pitch first.
int PitchClass(float midi) {
  return ((static_cast<int>(midi) % 12) + 12) % 12;
}

}  // namespace

TEST(Composer, EveryPieceLastsBetweenOneAndTwoMinutes) {
  for (int n = kFirstPiece; n <= kLastPiece; ++n) {
    const double seconds = PieceSeconds(StyleOfPiece(n));
    EXPECT_GE(seconds, 60.0) << n;
    EXPECT_LE(seconds, 120.0) << n;
  }
  // The adventure piece has its own, shorter limits, so it is checked apart from the loop.
  EXPECT_GE(PieceSeconds(StyleOfPiece(kAdventurePiece)), 30.0);
  EXPECT_LE(PieceSeconds(StyleOfPiece(kAdventurePiece)), 60.0);
}

// Stage 1 is in D major with only diatonic chords: its melody, harmony voice and bass never leave
// the scale, and the melody keeps to its range.
TEST(Composer, DiatonicPieceStaysInItsKeyAndRange) {
  const PieceStyle style = StyleOfPiece(1);
  const Score score = Compose(style);
  // Pitch classes count from C = 0, so this is D, E, F sharp, G, A, B and C sharp.
  const std::set<int> dMajor{2, 4, 6, 7, 9, 11, 1};
  // Without this stop, an empty melody would pass the loops below with nothing checked.
  ASSERT_FALSE(score.parts[0].notes.empty());
  for (int part : {0, 1, 2, 3}) {
    for (const ScoreNote& note : score.parts[part].notes) {
      EXPECT_TRUE(dMajor.count(PitchClass(note.midi)))
          << "part " << part << " beat " << note.beat << " midi " << note.midi;
    }
  }
  for (const ScoreNote& note : score.parts[0].notes) {
    EXPECT_GE(note.midi, style.leadLow);
    EXPECT_LE(note.midi, style.leadHigh);
  }
}

// A theme comes back recognisably: the first two bars of the two A-theme sections are the same notes.
TEST(Composer, MelodiesRepeatTheirThemes) {
  const PieceStyle style = StyleOfPiece(1);
  const Score score = Compose(style);
  // Positions are in beats. Section 0 comes before the theme, so the two A sections compared are
  // sections 1 and 2.
  const double firstA = style.sections[0].bars * style.beatsPerBar;
  const double secondA = firstA + style.sections[1].bars * style.beatsPerBar;
  std::vector<float> first, second;
  for (const ScoreNote& note : score.parts[0].notes) {
    // The window is half open: a note that starts exactly on the third bar line is left out.
    if (note.beat >= firstA && note.beat < firstA + 2 * style.beatsPerBar) first.push_back(note.midi);
    if (note.beat >= secondA && note.beat < secondA + 2 * style.beatsPerBar) second.push_back(note.midi);
  }
  // Two empty lists would compare equal, so the theme must have some notes first.
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first, second);
}

TEST(Composer, PiecesHaveDistinctCharacters) {
  std::set<std::pair<int, int>> tempoAndKey;
  for (int n = kFirstPiece; n <= kLastPiece; ++n) {
    const PieceStyle style = StyleOfPiece(n);
    // The second number packs tonic and mode together: pitch class 2 gives 2 in mode 0 and 14 in
    // mode 1, so equal tonics in different modes stay apart.
    tempoAndKey.insert({static_cast<int>(style.bpm), style.tonic % 12 + 12 * static_cast<int>(style.mode)});
    const Score score = Compose(style);
    int pitched = 0;
    for (const ScorePart& part : score.parts) pitched += part.notes.empty() ? 0 : 1;
    EXPECT_GE(pitched, 4) << n << ": melody, harmony, bass and more";
    EXPECT_FALSE(score.parts[0].notes.empty()) << n << " has no melody";
    EXPECT_FALSE(score.parts[4].notes.empty()) << n << " has no bass";
    EXPECT_FALSE(score.hits.empty()) << n << " has no percussion";
  }
  // A repeated pair adds nothing to the set, so ten entries mean ten different combinations of
  // tempo and key.
  EXPECT_EQ(tempoAndKey.size(), 10u);
}
