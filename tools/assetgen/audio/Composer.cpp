// Turns a piece's style into a score. Melodies: each theme is a two-bar motif plus two answers (one
// that stays open, one that closes on the chord's root); an eight-bar period plays motif, open answer,
// motif, closing answer. Notes on strong beats and long notes land on chord tones; the rest move by
// scale steps along a rising-then-falling contour, and a leap is followed by a step back.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "Harmony.h"
#include "Music.h"

namespace assetgen::audio {

namespace {

// Melody, harmony and rhythm are laid out on a grid of sixteenth steps and written to one Score in
// beats from the start of the piece. Compose creates a single Arranger, which draws three themes
// up front and then arranges the sections in playing order, so sections naming the same theme
// share its tune. Melodic units hold relative moves only; pitches appear when RealiseUnit walks
// them over the section's chords. All randomness comes from generators seeded by the style, so
// adding, removing or reordering a draw changes everything drawn after it.
constexpr int kStepsPerBeat = 4;

// ---- melody -------------------------------------------------------------------------------------

struct MotifNote {
  int step;    // sixteenths from the start of the unit
  int length;  // sixteenths
  int move;    // scale steps from the previous note (the first note starts at the unit's anchor)
};
using Unit = std::vector<MotifNote>;  // two bars

// The motif is drawn first and both answers copy its first bar, which is what makes them sound
// related.
struct Theme {
  Unit motif, open, close;
  int anchor = 0;         // ladder index the motif starts near
  int sequenceShift = 0;  // the answers start this many scale steps away from the motif
};

// Position is taken within the bar, so a unit's second bar is weighted like its first: step 18 in
// a 16-step bar is position 2 and uses the eighth-note chance.
float OnsetChance(const RhythmFeel& feel, int step, int stepsPerBar) {
  const int pos = step % stepsPerBar;
  if (pos == 0) return 0.92f;
  if (pos % 4 == 0) return feel.beat;
  if (pos % 2 == 0) return feel.eighth;
  return feel.sixteenth;
}

// Returns a signed number of scale steps. Sizes 0 to 4 are weighted towards 1, and a move of 3 or
// more forces a single step the other way. As a unit's first note counts as move 0, a drawn second
// note cannot have move 0 either.
int DrawMove(Random& rng, int previousMove, float upChance) {
  if (std::abs(previousMove) >= 3) return previousMove > 0 ? -1 : 1;  // step back after a leap
  static constexpr float kSizes[] = {0.06f, 0.52f, 0.24f, 0.11f, 0.07f};
  int size = rng.Weighted(kSizes, 5);
  if (size == 0 && previousMove == 0) size = 1;  // no third note in a row on one pitch
  return rng.Chance(upChance) ? size : -size;
}

// Draws a two-bar unit. With `copy`, the first bar is taken from it; `closing` keeps the second bar's
// notes in its first half so the unit ends on a long note.
Unit DrawUnit(Random& rng, const RhythmFeel& feel, int stepsPerBar, bool closing, const Unit* copy) {
  const int steps = 2 * stepsPerBar;
  std::vector<bool> on(steps, false);
  if (copy != nullptr) {
    for (const MotifNote& n : *copy)
      if (n.step < stepsPerBar) on[n.step] = true;
  } else {
    for (int s = 0; s < stepsPerBar; ++s) on[s] = rng.Chance(OnsetChance(feel, s, stepsPerBar));
  }
  on[0] = true;
  // In a 16-step bar a closing unit may start its last note no later than step 24, leaving at
  // least 7 sixteenths for it. Other units may go on to step 30.
  const int last = closing ? stepsPerBar + stepsPerBar / 2 : steps - 2;
  for (int s = stepsPerBar; s <= last; ++s) {
    float chance = OnsetChance(feel, s, stepsPerBar) * (closing ? 0.75f : 1.0f);
    // Onsets in the last quarter of the second bar are made rare, which leaves a breath before the
    // next unit.
    if (s >= steps - stepsPerBar / 4) chance *= 0.3f;
    on[s] = rng.Chance(chance);
  }
  // Syncopation pulls a beat an eighth earlier, for example from step 20 to 18, if that step is
  // free. Bar starts stay put. With a copy, only the second bar is touched, since the moves of the
  // first are looked up by step and must still match.
  for (int s = (copy != nullptr ? stepsPerBar : 0) + 4; s < steps; s += 4)
    if (on[s] && !on[s - 2] && s % stepsPerBar != 0 && rng.Chance(feel.syncopation)) {
      on[s] = false;
      on[s - 2] = true;
    }
  std::vector<int> onsets;
  for (int s = 0; s < steps; ++s)
    if (on[s]) onsets.push_back(s);
  // Guarantees three notes where enough beats are free, filling from the front. The insertion
  // keeps onsets sorted, which the length calculation below relies on. A beat added inside a
  // copied bar has no partner in the copy and keeps move 0.
  for (int beat = 0; onsets.size() < 3 && beat < steps; beat += 4)
    if (!on[beat]) {
      onsets.insert(std::upper_bound(onsets.begin(), onsets.end(), beat), beat);
      on[beat] = true;
    }

  Unit unit;
  int previousMove = 0;
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    const int step = onsets[i];
    const bool final = i + 1 == onsets.size();
    // A note lasts until the next onset; the final one stops a sixteenth before the unit ends. The
    // cap on length then opens rests between notes, but the last note of a closing unit is exempt
    // so that it can ring.
    int length = final ? steps - 1 - step : onsets[i + 1] - step;
    if (!final || !closing) length = std::min(length, feel.longest);
    length = std::max(length, 1);
    int move = 0;
    if (copy != nullptr && step < stepsPerBar) {
      for (const MotifNote& n : *copy)
        if (n.step == step) move = n.move;
    } else if (i > 0) {
      // Upward moves are favoured in the first bar and disfavoured in the second, most strongly
      // when closing.
      const float up = step < stepsPerBar ? 0.62f : (closing ? 0.3f : 0.42f);
      move = DrawMove(rng, previousMove, up);
    }
    if (i == 0) move = 0;
    unit.push_back({step, length, move});
    previousMove = move;
  }
  return unit;
}

Theme DrawTheme(Random& rng, const RhythmFeel& feel, int stepsPerBar, int anchorLow, int anchorHigh) {
  Theme theme;
  theme.motif = DrawUnit(rng, feel, stepsPerBar, false, nullptr);
  theme.open = DrawUnit(rng, feel, stepsPerBar, false, &theme.motif);
  theme.close = DrawUnit(rng, feel, stepsPerBar, true, &theme.motif);
  // The added 1 makes anchorHigh itself a possible result.
  theme.anchor = anchorLow + rng.Below(anchorHigh - anchorLow + 1);
  static constexpr int kShifts[] = {1, -1, 2, -2, 3};
  theme.sequenceShift = kShifts[rng.Below(5)];
  return theme;
}

// Chooses how a unit's last note is treated: left alone, moved to a chord tone other than the
// root, or brought to rest.
enum class Cadence { None, Open, Close };

struct MelodyNote {
  double beat;
  double beats;
  int index;
  int midi;
  Chord chord;
};

// Holds references, so the key and the spans must outlive it.
struct MelodyContext {
  const Key& key;
  const std::vector<ChordSpan>& spans;
  int lowIndex, highIndex;
  int stepsPerBar;
};

// Turns moves into pitches. The index carries over from note to note after snapping, so a
// correction shifts the rest of the line instead of being undone by the next move.
void RealiseUnit(const MelodyContext& ctx, const Unit& unit, double startBeat, int anchor, Cadence cadence,
                 std::vector<MelodyNote>& out) {
  int index = anchor;
  for (std::size_t i = 0; i < unit.size(); ++i) {
    const MotifNote& n = unit[i];
    const double beat = startBeat + static_cast<double>(n.step) / kStepsPerBeat;
    const Chord& chord = ChordAt(ctx.spans, beat);
    const int previous = index;
    index += n.move;
    // Reflects the move instead of sticking at the edge: with a top index of 14, a move of 3 from
    // 13 goes to 10.
    if (index > ctx.highIndex || index < ctx.lowIndex) index = previous - n.move;  // turn back at the edges
    const int pos = n.step % ctx.stepsPerBar;
    // Strong means the bar start, any note of a beat or longer, and the half bar where the bar
    // divides into eights: step 8 of 16 counts, but a 12-step bar has only its start.
    const bool strong = pos == 0 || (pos % 8 == 0 && ctx.stepsPerBar % 8 == 0) || n.length >= 4;
    if (i == 0 || strong) index = SnapToChord(ctx.key, chord, index, n.move >= 0);
    if (i + 1 == unit.size() && cadence == Cadence::Close) index = SnapToCadence(ctx.key, chord, index);
    if (i + 1 == unit.size() && cadence == Cadence::Open) {
      index = SnapToChord(ctx.key, chord, index, true);
      // Chord roots count semitones from the tonic. With tonic 60 and root 7, note 79 leaves 12,
      // which is 0 modulo 12 and therefore the root.
      if (Mod(NoteOf(ctx.key, chord, index) - ctx.key.tonic - chord.root, 12) == 0)
        index = SnapToChord(ctx.key, chord, index + 1, true);  // an open ending avoids the root
    }
    // Runs after all snapping, so the lead's range has the final say.
    index = std::clamp(index, ctx.lowIndex, ctx.highIndex);
    out.push_back(
        {beat, static_cast<double>(n.length) / kStepsPerBeat, index, NoteOf(ctx.key, chord, index), chord});
  }
}

// ---- the band -----------------------------------------------------------------------------------

float AccentOf(char c) {
  switch (c) {
    case 'X':
      return 1.0f;
    case 'x':
      return 0.8f;
    case 'o':
      return 0.45f;
    default:
      return 0.0f;
  }
}

// Short patterns repeat: step 13 of an 8-character pattern reads character 5. An empty pattern is
// silent. Steps must not be negative.
char PatternAt(std::string_view pattern, int step) {
  return pattern.empty() ? '.' : pattern[static_cast<std::size_t>(step) % pattern.size()];
}

// Keeps references to the style and the score, so both must outlive it.
class Arranger {
 public:
  Arranger(const PieceStyle& style, Score& score)
      : style_(style),
        score_(score),
        key_{style.tonic, &ScaleOf(style.mode)},
        stepsPerBar_(style.beatsPerBar * kStepsPerBeat),
        rng_(style.seed * 7919 + 17) {
    // Themes have their own generator, so changes to how sections are played, which draw from
    // rng_, leave the tunes alone. The order A, B, C matters because the three share this one.
    Random themeRandom(style.seed);
    themes_[0] = DrawTheme(themeRandom, style.themeA, stepsPerBar_, 0, 2);
    themes_[1] = DrawTheme(themeRandom, style.themeB, stepsPerBar_, 2, 4);
    themes_[2] = DrawTheme(themeRandom, style.themeC, stepsPerBar_, -1, 2);
    lowIndex_ = IndexAtOrAbove(style.leadLow);
    // Takes the last rung below leadHigh, so leadHigh itself is outside the range even when it is
    // on the scale.
    highIndex_ = IndexAtOrAbove(style.leadHigh) - 1;
    score_.parts.resize(6);
    // Both tables must follow the order of Part, because AddNote indexes the score's parts with
    // it; a swap would give one part's notes to another's instrument.
    const Instrument* instruments[] = {&style.lead, &style.harmony, &style.pad,
                                       &style.arp,  &style.bass,    &style.stab};
    const PartMix* mixes[] = {&style.leadMix, &style.harmonyMix, &style.padMix,
                              &style.arpMix,  &style.bassMix,    &style.stabMix};
    for (int i = 0; i < 6; ++i) {
      score_.parts[i].instrument = *instruments[i];
      score_.parts[i].mix = *mixes[i];
    }
  }

  // `next` is the first chord after this section (for the last section, the first of the piece: the
  // loop comes round to it).
  void Arrange(const Section& section, double start, bool last, const Chord& next) {
    const auto spans = ExpandChords(section.chords, section.bars, style_.beatsPerBar, start);
    // Set before any part is written, as AddNote reads both for each note.
    transpose_ = section.transpose;
    brightness_ = section.brightness;
    // Theme 'O' replaces the normal arrangement with a single held chord.
    if (section.theme == 'O') {
      Ending(section, spans, start);
      return;
    }
    if (section.lead) Melody(section, spans, start);
    if (section.pad) Pad(spans);
    if (section.arp) Arp(spans);
    if (section.bass) Bass(section, spans, next);
    if (section.stabs) Stabs(spans);
    if (section.drums > 0) Drums(section, start, last);
  }

 private:
  enum Part { kLead, kHarmony, kPad, kArp, kBass, kStab };

  int IndexAtOrAbove(int midi) const {
    // The search climbs from -21, so a note below that rung also yields -21.
    int index = -21;
    while (key_.Midi(index) < midi) ++index;
    return index;
  }

  // Transposition happens only here, so the methods that choose notes work in the piece's own key.
  void AddNote(Part part, double beat, double beats, int midi, float velocity) {
    score_.parts[part].notes.push_back(
        {beat, beats, static_cast<float>(midi + transpose_), std::clamp(velocity, 0.05f, 1.0f), brightness_});
  }

  // Takes one draw from rng_ per call, so the order in which parts are written affects the result.
  float Humanise(float velocity) { return velocity + rng_.Bipolar() * 0.05f; }

  void Melody(const Section& section, const std::vector<ChordSpan>& spans, double start) {
    const int themeIndex = section.theme == 'B' ? 1 : (section.theme == 'A' ? 0 : 2);
    const Theme& theme = themes_[themeIndex];
    const MelodyContext ctx{key_, spans, lowIndex_, highIndex_, stepsPerBar_};
    std::vector<MelodyNote> melody;
    // Phrases are four bars long, and bars beyond a multiple of four get no tune: six bars hold
    // one phrase.
    const int phrases = std::max(1, section.bars / 4);
    for (int p = 0; p < phrases; ++p) {
      const double phraseStart = start + p * 4.0 * style_.beatsPerBar;
      // Odd phrases close, and so does the last: twelve bars give open, closing, closing.
      const bool closing = p % 2 == 1 || p + 1 == phrases;
      RealiseUnit(ctx, theme.motif, phraseStart, theme.anchor, Cadence::None, melody);
      // The answer repeats the motif's opening moves from a shifted anchor, so the same figure
      // returns higher or lower.
      const int answerAnchor = theme.anchor + theme.sequenceShift;
      RealiseUnit(ctx, closing ? theme.close : theme.open, phraseStart + 2.0 * style_.beatsPerBar,
                  answerAnchor, closing ? Cadence::Close : Cadence::Open, melody);
    }
    const int octave = 12 * section.leadOctave;
    for (const MelodyNote& n : melody) {
      const bool downbeat = std::fmod(n.beat - start, 1.0) < 1e-6;
      const float velocity = Humanise(downbeat ? 0.86f : 0.74f);
      AddNote(kLead, n.beat, n.beats * style_.leadGate, n.midi + octave, velocity);
      if (section.harmony) {
        int index = n.index - 2;  // a third below, on the scale
        if (n.beats >= 1.0) index = SnapToChord(key_, n.chord, index, false);
        // Reuses the lead's varied velocity, so both voices swell together and no extra draw is
        // taken.
        AddNote(kHarmony, n.beat, n.beats * style_.leadGate, NoteOf(key_, n.chord, index) + octave,
                velocity * 0.8f);
      }
    }
  }

  void Pad(const std::vector<ChordSpan>& spans) {
    for (std::size_t i = 0; i < spans.size(); ++i) {
      double beats = spans[i].beats;
      // A chord that repeats is held rather than struck again.
      while (i + 1 < spans.size() && spans[i + 1].chord.root == spans[i].chord.root &&
             spans[i + 1].chord.tones == spans[i].chord.tones) {
        beats += spans[++i].beats;
      }
      // By now i points at the last span merged, so the start is found by counting back from its
      // end: two equal chords of 4 beats from beat 0 give 4 + 4 - 8 = 0.
      const double beat = spans[i].beat + spans[i].beats - beats;
      for (int midi : Voicing(key_, spans[i].chord, style_.padCentre)) AddNote(kPad, beat, beats, midi, 0.7f);
    }
  }

  void Arp(const std::vector<ChordSpan>& spans) {
    for (const ChordSpan& span : spans) {
      const int root = RootNear(key_, span.chord, style_.arpBase);
      const int count = static_cast<int>(span.chord.tones.size());
      const int first = static_cast<int>(std::lround(span.beat * kStepsPerBeat));
      const int steps = static_cast<int>(std::lround(span.beats * kStepsPerBeat));
      for (int s = first; s < first + steps; ++s) {
        const char c = PatternAt(style_.arpPattern, s % stepsPerBar_);
        if (!std::isdigit(static_cast<unsigned char>(c))) continue;
        const int k = c - '0';
        // Digits beyond the chord's tones continue an octave up: with three tones, 4 means the
        // second tone plus 12.
        const int midi = root + span.chord.tones[k % count] + 12 * (k / count);
        AddNote(kArp, s / double(kStepsPerBeat), 0.22, midi, Humanise(s % 4 == 0 ? 0.8f : 0.62f));
      }
    }
  }

  // Pattern letters choose the note: O is the octave, F the third chord tone, T the second, A an
  // approach to the next bar's chord, and others the root. A dash extends the note before it. The
  // spans must not be empty.
  void Bass(const Section& section, const std::vector<ChordSpan>& spans, const Chord& after) {
    const std::string_view pattern =
        section.drums <= 1 && !style_.bassPatternLight.empty() ? style_.bassPatternLight : style_.bassPattern;
    const int first = static_cast<int>(std::lround(spans.front().beat * kStepsPerBeat));
    const int last = static_cast<int>(std::lround((spans.back().beat + spans.back().beats) * kStepsPerBeat));
    for (int s = first; s < last; ++s) {
      const char c = PatternAt(pattern, (s - first) % stepsPerBar_);
      if (c == '.' || c == '-') continue;
      // Following dashes add a step each, across bar lines but not past the section's end. One
      // letter and two dashes make 3 steps, which sound for 0.66 beats after the 0.88 gate.
      int length = 1;
      while (s + length < last && PatternAt(pattern, (s + length - first) % stepsPerBar_) == '-') ++length;
      const double beat = s / double(kStepsPerBeat);
      const Chord& chord = ChordAt(spans, beat);
      const int root = RootNear(key_, chord, style_.bassRoot);
      int midi = root;
      switch (c) {
        case 'O':
          midi = root + 12;
          break;
        case 'F':
          midi = root + (chord.tones.size() > 2 ? chord.tones[2] : 7);
          break;
        case 'T':
          midi = root + chord.tones[1];
          break;
        case 'A': {
          // The first step of the following bar: step 14 of a 16-step bar gives 16. When that lies
          // beyond this section, the chord passed in as its successor is used.
          const int barEnd = ((s - first) / stepsPerBar_ + 1) * stepsPerBar_ + first;
          const Chord& next = barEnd < last ? ChordAt(spans, barEnd / double(kStepsPerBeat)) : after;
          midi = RootNear(key_, next, style_.bassRoot) - 1;  // a semitone below the next root
          break;
        }
        default:
          break;
      }
      AddNote(kBass, beat, length * 0.25 * 0.88, midi, Humanise(s % 4 == 0 ? 0.9f : 0.75f));
    }
  }

  // Velocities are fixed here, so stabs take nothing from rng_ and the notes of a chord stay
  // balanced.
  void Stabs(const std::vector<ChordSpan>& spans) {
    for (const ChordSpan& span : spans) {
      const int first = static_cast<int>(std::lround(span.beat * kStepsPerBeat));
      const int steps = static_cast<int>(std::lround(span.beats * kStepsPerBeat));
      for (int s = first; s < first + steps; ++s) {
        const char c = PatternAt(style_.stabPattern, s % stepsPerBar_);
        if (c != 'x' && c != 'X') continue;
        for (int midi : Voicing(key_, span.chord, style_.stabCentre))
          AddNote(kStab, s / double(kStepsPerBeat), 0.3, midi, c == 'X' ? 0.95f : 0.75f);
      }
    }
  }

  void Hit(double beat, Drum drum, float velocity, float pan) {
    score_.hits.push_back({beat, drum, std::clamp(Humanise(velocity), 0.05f, 1.0f), pan});
  }

  // Level 1 plays a thin beat: kick at the start and middle of the bar, softened hats and extras,
  // no snare. Level 2 adds the full kick, snare, open hats, an opening crash and a fill. Level 3
  // repeats the crash every four bars and puts quiet hats on empty steps.
  void Drums(const Section& section, double start, bool last) {
    const int level = section.drums;
    for (int bar = 0; bar < section.bars; ++bar) {
      const double barStart = start + bar * style_.beatsPerBar;
      const bool fillBar = !last && level >= 2 && bar + 1 == section.bars;
      // A fill takes the last 4 or 8 steps. Without one the limit equals the bar length, which no
      // step reaches.
      const int fillFrom = fillBar ? stepsPerBar_ - (rng_.Chance(0.5f) ? 4 : 8) : stepsPerBar_;
      if (level >= 2 && (bar == 0 || (level >= 3 && bar % 4 == 0))) Hit(barStart, Drum::Crash, 0.8f, -0.35f);
      for (int s = 0; s < stepsPerBar_; ++s) {
        const double beat = barStart + s / double(kStepsPerBeat);
        const char kick = PatternAt(style_.kick, s), snare = PatternAt(style_.snare, s);
        const char hat = PatternAt(style_.hat, s), extra = PatternAt(style_.extra, s);
        if (kick != '.' && (level >= 2 || s == 0 || s == stepsPerBar_ / 2))
          Hit(beat, Drum::Kick, AccentOf(kick), 0.0f);
        // At level 1 an 'o' falls through to the closed hat, at 0.45 * 0.6 = 0.27.
        if (hat == 'o' && level >= 2) {
          Hit(beat, Drum::OpenHat, 0.6f, 0.3f);
        } else if (hat != '.') {
          Hit(beat, Drum::ClosedHat, AccentOf(hat) * (level == 1 ? 0.6f : 1.0f), 0.3f);
        } else if (level >= 3) {
          Hit(beat, Drum::ClosedHat, 0.35f, 0.3f);
        }
        if (extra != '.') Hit(beat, style_.extraDrum, AccentOf(extra) * (level == 1 ? 0.7f : 1.0f), -0.35f);
        if (level < 2) continue;
        // The fill replaces the snare only; kick, hats and extras carry on beneath it.
        if (s >= fillFrom) {
          Fill(beat, s - fillFrom, stepsPerBar_ - fillFrom);
        } else if (snare != '.') {
          Hit(beat, Drum::Snare, AccentOf(snare), -0.05f);
        }
      }
    }
  }

  // A fill over the last beat or two of a section: toms falling across the stereo field, or a
  // rising snare run.
  void Fill(double beat, int index, int length) {
    if (length == 4) {
      Hit(beat, Drum::Snare, 0.45f + 0.12f * index, -0.05f);
      return;
    }
    if (index % 2 == 1) return;
    static constexpr Drum kToms[] = {Drum::TomHigh, Drum::TomHigh, Drum::TomMid, Drum::TomLow};
    const Drum drum = kToms[std::min(3, index / 2)];
    // Four hits on even steps move from pan 0.4 to -0.2. The last reaches 1.05 before variation,
    // and Hit limits it to 1.
    Hit(beat, drum, 0.75f + 0.05f * index, 0.4f - 0.2f * (index / 2));
  }

  // Only the section's first chord is used, held for its whole length.
  void Ending(const Section& section, const std::vector<ChordSpan>& spans, double start) {
    const double beats = section.bars * style_.beatsPerBar;
    const Chord& chord = spans.front().chord;
    if (section.pad)
      for (int midi : Voicing(key_, chord, style_.padCentre)) AddNote(kPad, start, beats, midi, 0.7f);
    if (section.bass) AddNote(kBass, start, beats * 0.9, RootNear(key_, chord, style_.bassRoot), 0.85f);
    if (section.lead) {
      const int index = SnapToRoot(key_, chord, themes_[0].anchor + 7 * section.leadOctave);
      AddNote(kLead, start, beats * 0.85, NoteOf(key_, chord, index), 0.75f);
    }
    if (section.arp) {
      const int root = RootNear(key_, chord, style_.arpBase);
      // Eight notes half a beat apart climb through the chord and fade from 0.7 to 0.21.
      for (int k = 0; k < 8; ++k) {
        const int tone =
            chord.tones[k % chord.tones.size()] + 12 * (k / static_cast<int>(chord.tones.size()));
        AddNote(kArp, start + k * 0.5, 0.4, root + tone, 0.7f - 0.07f * k);
      }
    }
    if (section.drums > 0) {
      Hit(start, Drum::Kick, 0.9f, 0.0f);
      Hit(start, Drum::Crash, 0.8f, -0.35f);
    }
  }

  const PieceStyle& style_;
  Score& score_;
  Key key_;
  int stepsPerBar_;
  Random rng_;
  std::array<Theme, 3> themes_;
  int lowIndex_ = 0, highIndex_ = 14;
  int transpose_ = 0;
  float brightness_ = 1.0f;
};

}  // namespace

Score Compose(const PieceStyle& style) {
  Score score;
  Arranger arranger(style, score);
  double beat = 0;
  for (std::size_t i = 0; i < style.sections.size(); ++i) {
    // Wraps round, so the last section leads into the first. With no sections the loop never runs
    // and the score has zero beats.
    const Section& following = style.sections[(i + 1) % style.sections.size()];
    const Chord next = ExpandChords(following.chords, 1, style.beatsPerBar, 0.0).front().chord;
    arranger.Arrange(style.sections[i], beat, i + 1 == style.sections.size(), next);
    beat += style.sections[i].bars * style.beatsPerBar;
  }
  score.totalBeats = beat;
  return score;
}

// Adds up the bars as Compose does, so a change to section lengths there must be mirrored here. At
// 120 bpm, 32 bars of 4 beats give 64 seconds plus the tail.
double PieceSeconds(const PieceStyle& style) {
  int bars = 0;
  for (const Section& s : style.sections) bars += s.bars;
  return bars * style.beatsPerBar * 60.0 / style.bpm + style.tailSeconds;
}

}  // namespace assetgen::audio
