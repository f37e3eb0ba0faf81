// The game's pieces of music as styles for the composer. Numbers and titles follow the music
// catalogue: 1 stage 1, 2 stage 2, 3 title, 4 stage 3, 5 boss, 6 final boss, 7 ending, 8 stage 4,
// 9 mid-boss, 10 extra stage; 0 is the adventure scenes' WAVE music.
#include <stdexcept>
#include <string>

#include "Instruments.h"
#include "Music.h"

namespace assetgen::audio {

namespace {

using namespace presets;

// Theme feels: how busy a melody's rhythm is.
constexpr RhythmFeel kRunning{0.9f, 0.6f, 0.12f, 8, 0.2f};
constexpr RhythmFeel kUrgent{0.95f, 0.75f, 0.3f, 6, 0.25f};
constexpr RhythmFeel kSinging{0.8f, 0.35f, 0.04f, 12, 0.25f};
// Zero sixteenths and zero syncopation keep this feel to beats and eighths. kSlow shares that and
// stretches the longest note from 12 sixteenths to 16, a full bar of four.
constexpr RhythmFeel kCalm{0.55f, 0.15f, 0.0f, 12, 0.0f};
constexpr RhythmFeel kSlow{0.45f, 0.08f, 0.0f, 16, 0.0f};

// Common starting point that each piece takes and then overrides. It sets the same mixes and drum
// lines as the member defaults of PieceStyle, and since it runs after them, changing only those
// defaults does not reach the pieces.
PieceStyle Base() {
  PieceStyle s;
  s.leadMix = {0.34f, 0.0f, 0.25f, 0.16f};
  s.harmonyMix = {0.2f, -0.3f, 0.3f, 0.1f};
  s.padMix = {0.14f, 0.0f, 0.45f, 0.0f};
  s.arpMix = {0.14f, 0.35f, 0.25f, 0.3f};
  s.bassMix = {0.42f, 0.0f, 0.04f, 0.0f};
  s.stabMix = {0.14f, -0.25f, 0.25f, 0.1f};
  s.drumMix = {0.5f, 0.0f, 0.12f, 0.0f};
  // The lines are views onto string literals, which live as long as the program, so a style may be
  // copied and returned freely. A line assembled at run time would need an owner that outlives the
  // style.
  s.kick = "X.......X.x.....";
  s.snare = "....X.......X...";
  s.hat = "x.x.x.x.x.x.x.x.";
  s.extra = "";
  return s;
}

PieceStyle StarCorridor() {  // 1: stage 1 — light eighth-note drive and glittering broken chords
  PieceStyle s = Base();
  s.number = 1;
  // The low digits repeat the piece number, giving each piece a seed of its own. The mixer seeds
  // its generator from it as well, so a new seed reaches the rendering as well as the composing.
  s.seed = 0x51A2'0001;
  s.bpm = 152.0f;
  s.tonic = 74;  // D major
  s.mode = Mode::Major;
  s.themeA = kRunning;
  s.themeB = kSinging;
  s.themeC = kCalm;
  s.leadLow = 64;
  s.leadHigh = 88;
  // A lower bound for bass roots, not the tonic itself: the lowest D at or above 34 is 38.
  s.bassRoot = 34;
  s.padCentre = 64;
  s.arpBase = 74;
  s.lead = PulseLead;
  s.harmony = PulseLead;
  // The preset was copied into the style, so this touches the harmony voice alone; the lead, set
  // from the same preset, keeps its own value.
  s.harmony.mix2 = 0.0f;
  s.pad = Pad;
  s.arp = Bell;
  s.arp.amp.decay = 0.5f;
  s.arpMix = {0.2f, 0.35f, 0.25f, 0.3f};
  s.bass = DriveBass;
  // Sixteen characters make one bar of four. Roots fall on the eighths, octaves take beats two and
  // four, and the last sixteenth steps towards the next chord.
  s.bassPattern = "R.R.O.R.R.R.O.RA";
  s.bassPatternLight = "R.......R.......";
  s.arpPattern = "0123454321234543";
  s.hat = "x.X.x.X.x.X.x.Xo";
  // The sections add up to 42 bars, or 168 beats, about 66 s at 152 bpm before the tail. Four
  // chord tokens over 8 bars are played twice through; the B theme spells out all eight.
  s.sections = {
      {.theme = 'I', .bars = 4, .chords = "I IV vi V", .drums = 1, .lead = false},
      {.theme = 'A', .bars = 8, .chords = "I V vi IV", .drums = 2},
      {.theme = 'A', .bars = 8, .chords = "I V vi IV", .drums = 2, .harmony = true},
      {.theme = 'B', .bars = 8, .chords = "IV V iii vi ii V I V", .drums = 3},
      {.theme = 'C', .bars = 4, .chords = "vi IV ii V", .drums = 1, .arp = true, .brightness = 0.8f},
      {.theme = 'A', .bars = 8, .chords = "I V vi IV", .drums = 3, .harmony = true, .brightness = 1.15f},
      {.theme = 'O', .bars = 2, .chords = "I", .drums = 2, .arp = true},
  };
  return s;
}

PieceStyle GlassLabyrinth() {  // 2: stage 2 — cold, glassy, a shadowed melody that keeps changing shape
  PieceStyle s = Base();
  s.number = 2;
  s.seed = 0x51A2'0002;
  s.bpm = 138.0f;
  s.tonic = 69;  // A minor
  s.mode = Mode::Minor;
  s.themeA = kSinging;
  s.themeB = kRunning;
  s.themeC = kCalm;
  s.leadLow = 62;
  s.leadHigh = 86;
  s.bassRoot = 33;
  s.padCentre = 62;
  s.arpBase = 64;
  s.lead = GlassLead;
  s.harmony = GlassLead;
  s.pad = StringPad;
  s.pad.cutoff = 1500.0f;
  s.arp = Bell;
  s.arp.fmRatio = 5.0f;
  s.arp.amp.decay = 0.6f;
  s.arpMix = {0.12f, -0.4f, 0.3f, 0.45f};
  s.bass = SquareBass;
  // The first half of the bar groups its sixteenths 3 + 3 + 2. The kick below hits steps 0, 3 and
  // 6 as well, so change both together to keep them locked.
  s.bassPattern = "R-.R-.R.R-.RO.RA";
  s.bassPatternLight = "R-----.RR-------";
  s.arpPattern = "0.2.4.2.1.3.5.3.";
  s.kick = "X..x..X...x.....";
  s.snare = "....X..o....X.o.";
  s.hat = "x.xxx.x.x.xxx.xo";
  s.kit.snareTone = 210.0f;
  s.kit.snareBright = 4500.0f;
  // Three sixteenths, about 0.33 s at 138 bpm, so the first echo of a note on the beat lands
  // between beats.
  s.delayBeats = 0.75f;
  s.delayLevel = 0.28f;
  s.reverbRoom = 0.75f;
  // ParseChord is given the numeral and not the mode, so flats have to be written out: bVI is F in
  // A minor. The capital V that ends the B theme is E major, whose G sharp lies outside the
  // natural minor. The C theme drops drums and bass together.
  s.sections = {
      {.theme = 'I', .bars = 4, .chords = "i bVI bIII bVII", .drums = 1, .lead = false},
      {.theme = 'A', .bars = 8, .chords = "i bVI bIII bVII", .drums = 2},
      {.theme = 'A', .bars = 8, .chords = "i bVI bIII bVII", .drums = 2, .harmony = true},
      {.theme = 'B', .bars = 8, .chords = "iv bVII bIII bVI iv v bVI V", .drums = 3},
      {.theme = 'C', .bars = 4, .chords = "bVI bVII", .drums = 0, .bass = false, .brightness = 0.8f},
      {.theme = 'A', .bars = 8, .chords = "i bVI bIII bVII", .drums = 3, .harmony = true},
      {.theme = 'O', .bars = 2, .chords = "i", .drums = 2, .arp = true},
  };
  return s;
}

PieceStyle WeavingTheNight() {  // 3: title — quiet, in three, threads of stars laid one by one
  PieceStyle s = Base();
  s.number = 3;
  s.seed = 0x51A2'0003;
  s.bpm = 84.0f;
  // Three beats make a bar of 12 sixteenths, so the kick, snare and hat lines that Base filled
  // with 16 characters are all replaced below, even where they are silent.
  s.beatsPerBar = 3;
  s.tonic = 75;  // E flat major
  s.mode = Mode::Major;
  s.themeA = kCalm;
  s.themeA.eighth = 0.3f;
  s.themeB = kSinging;
  s.themeB.sixteenth = 0.0f;
  s.themeC = kSlow;
  s.leadLow = 65;
  s.leadHigh = 87;
  s.leadGate = 0.95f;
  s.bassRoot = 36;
  s.padCentre = 63;
  s.arpBase = 63;
  s.lead = FluteLead;
  s.harmony = FluteLead;
  s.pad = WarmPad;
  s.arp = Bell;
  s.arp.amp.decay = 2.0f;
  s.arpMix = {0.24f, 0.3f, 0.45f, 0.35f};
  s.bass = SubBass;
  s.leadMix = {0.36f, 0.0f, 0.45f, 0.22f};
  s.padMix = {0.18f, 0.0f, 0.55f, 0.0f};
  s.bassPattern = "R-------F---";
  s.bassPatternLight = "R-----------";
  s.arpPattern = "0.1.2.3.2.1.";
  s.kick = "x...........";
  s.snare = "............";
  s.hat = "............";
  s.extra = "o.o.x.o.o.o.";
  s.extraDrum = Drum::Shaker;
  s.drumMix = {0.35f, 0.0f, 0.3f, 0.0f};
  s.kit.kickHigh = 110.0f;
  s.kit.kickDecay = 0.4f;
  s.kit.kickClick = 0.1f;
  s.reverbRoom = 0.85f;
  s.reverbLevel = 0.35f;
  s.delayBeats = 1.0f;
  // The mixer's closing fade is 0.6 s longer than the tail, so here it lasts 3.2 s.
  s.tailSeconds = 2.6f;
  s.loudness = -17.0f;
  s.sections = {
      {.theme = 'I', .bars = 4, .chords = "I IV", .drums = 0, .lead = false, .bass = false},
      {.theme = 'A', .bars = 8, .chords = "I vi IV V", .drums = 1},
      {.theme = 'B', .bars = 8, .chords = "IVmaj7 iii7 vi7 V ii7 V7 Isus4 I", .drums = 1},
      {.theme = 'A', .bars = 8, .chords = "I vi IV V", .drums = 1, .harmony = true},
      {.theme = 'O', .bars = 4, .chords = "I", .drums = 0, .arp = true},
  };
  return s;
}

PieceStyle IronGarden() {  // 4: stage 3 — heavy bass, bouncing swing, heating up as it goes
  PieceStyle s = Base();
  s.number = 4;
  s.seed = 0x51A2'0004;
  s.bpm = 126.0f;
  s.tonic = 72;  // C minor
  s.mode = Mode::HarmonicMinor;
  // A sixteenth lasts about 119 ms at 126 bpm, so the off-beat ones come roughly 42 ms late. Notes
  // and drum hits go through the same mapping in the mixer and stay together.
  s.swing = 0.35f;
  s.themeA = kRunning;
  s.themeB = kUrgent;
  s.themeC = kCalm;
  s.leadLow = 63;
  s.leadHigh = 84;
  s.bassRoot = 31;
  s.padCentre = 60;
  s.arpBase = 67;
  s.lead = SawLead;
  s.lead.drive = 0.4f;
  // Taken from the preset and not from s.lead, so the drive set above stays with the lead.
  s.harmony = SawLead;
  s.pad = StringPad;
  s.pad.cutoff = 1100.0f;
  s.arp = Pluck;
  s.bass = DriveBass;
  s.bass.drive = 0.6f;
  s.bass.cutoff = 360.0f;
  s.bassMix = {0.48f, 0.0f, 0.04f, 0.0f};
  s.stab = SawStab;
  // Meant for sections that set stabs, here only the last A theme. The hits at 0, 6 and 12 are a
  // beat and a half apart.
  s.stabPattern = "x.....x.....x...";
  s.bassPattern = "R..R..R.R..R..OR";
  s.bassPatternLight = "R..R....R..R....";
  s.arpPattern = "0.1.2.1.0.1.2.3.";
  s.kick = "X..x..x.X..x....";
  s.snare = "....X.......X..o";
  s.hat = "x.xxx.xxx.xxx.xx";
  s.extra = "..x.......x....x";
  s.extraDrum = Drum::Metal;
  s.kit.kickLow = 42.0f;
  s.kit.kickDecay = 0.4f;
  s.kit.metalPitch = 290.0f;
  s.kit.snareTone = 170.0f;
  // Brightness rises from 0.6 through 0.8, 0.9 and 1.0 to 1.25, opening the band section by
  // section, and the close falls back to the default 1.0. Designated initialisers must follow the
  // order of the members in Section, which is why brightness comes last.
  s.sections = {
      {.theme = 'I', .bars = 4, .chords = "i", .drums = 1, .lead = false, .arp = false, .brightness = 0.6f},
      {.theme = 'A', .bars = 8, .chords = "i iv bVI V", .drums = 2, .brightness = 0.8f},
      {.theme = 'A', .bars = 8, .chords = "i iv bVI V", .drums = 2, .harmony = true, .brightness = 0.9f},
      {.theme = 'B', .bars = 8, .chords = "bVI bVII i i iv bVI V V", .drums = 3, .brightness = 1.0f},
      {.theme = 'A',
       .bars = 8,
       .chords = "i iv bVI V",
       .drums = 3,
       .harmony = true,
       .stabs = true,
       .brightness = 1.25f},
      {.theme = 'O', .bars = 2, .chords = "i", .drums = 2, .arp = false},
  };
  return s;
}

PieceStyle CrimsonWheel() {  // 5: boss — fast ticking, sharp chords
  PieceStyle s = Base();
  s.number = 5;
  s.seed = 0x51A2'0005;
  s.bpm = 170.0f;
  s.tonic = 76;  // E minor, raised seventh
  s.mode = Mode::HarmonicMinor;
  s.themeA = kUrgent;
  s.themeB = kRunning;
  s.themeC = kSinging;
  s.leadLow = 64;
  s.leadHigh = 88;
  s.bassRoot = 28;
  s.padCentre = 62;
  s.arpBase = 76;
  s.stabCentre = 66;
  s.lead = SawLead;
  s.lead.cutoff = 3200.0f;
  s.harmony = SawLead;
  s.pad = Pad;
  s.arp = ArpBlip;
  s.bass = DriveBass;
  s.stab = SawStab;
  s.stabMix = {0.17f, -0.25f, 0.22f, 0.1f};
  s.stabPattern = "X..x..x...x..x..";
  // No rests at all: 16 notes a bar, each about 88 ms at 170 bpm. The octaves on steps 2, 6, 10
  // and 14 meet the accents of the hat line.
  s.bassPattern = "RRORRRORRRORRROA";
  s.bassPatternLight = "R.R.R.R.R.R.R.R.";
  s.arpPattern = "0213021302130213";
  s.kick = "X...X...X...X...";
  s.snare = "....X.......X...";
  s.hat = "xxXxxxXxxxXxxxXx";
  s.kit.kickHigh = 170.0f;
  s.kit.snareBright = 3000.0f;
  // Stabs are off unless a section switches them on. The second A theme leaves them out when the
  // harmony voice enters, and the last one uses both.
  s.sections = {
      {.theme = 'I', .bars = 4, .chords = "i bVI iv V", .drums = 2, .lead = false, .stabs = true},
      {.theme = 'A', .bars = 8, .chords = "i bVI iv V", .drums = 2, .stabs = true},
      {.theme = 'A', .bars = 8, .chords = "i bVI iv V", .drums = 3, .harmony = true},
      {.theme = 'B', .bars = 8, .chords = "bVI bVII i i bVI bVII V V", .drums = 3, .stabs = true},
      {.theme = 'C', .bars = 8, .chords = "iv V i bVI", .drums = 1, .arp = true, .brightness = 0.8f},
      {.theme = 'A',
       .bars = 8,
       .chords = "i bVI iv V",
       .drums = 3,
       .harmony = true,
       .stabs = true,
       .brightness = 1.2f},
      {.theme = 'O', .bars = 2, .chords = "i", .drums = 2, .arp = false},
  };
  return s;
}

PieceStyle GreatSpider() {  // 6: final boss — a taut melody that climbs key by key
  PieceStyle s = Base();
  s.number = 6;
  s.seed = 0x51A2'0006;
  s.bpm = 156.0f;
  s.tonic = 71;  // B minor, raised seventh
  s.mode = Mode::HarmonicMinor;
  s.themeA = kSinging;
  s.themeB = kUrgent;
  s.themeC = kCalm;
  s.leadLow = 62;
  s.leadHigh = 84;
  s.bassRoot = 30;
  s.padCentre = 62;
  s.arpBase = 71;
  s.lead = SawLead;
  s.lead.unison = 3;
  s.lead.detuneCents = 18.0f;
  s.harmony = StringPad;
  // A pad preset plays the second voice here. Its envelope is replaced as a whole, on this copy
  // only, so s.pad below still gets the preset's own.
  s.harmony.amp = {0.02f, 0.3f, 0.9f, 0.2f};
  s.harmonyMix = {0.22f, -0.35f, 0.35f, 0.05f};
  s.pad = StringPad;
  s.arp = ArpBlip;
  s.arp.wave = Wave::Saw;
  s.bass = DriveBass;
  s.stab = SawStab;
  s.stabPattern = "X.....x.....x...";
  s.bassPattern = "R.RRR.RRR.RRO.RA";
  s.bassPatternLight = "R---R---R---R---";
  s.arpPattern = "0123210301232103";
  s.kick = "X.....X...X.....";
  s.snare = "....X.......X...";
  s.hat = "x.x.x.x.x.x.x.x.";
  s.kit.tomPitch = 95.0f;
  s.reverbRoom = 0.8f;
  // Transpositions run 0, 0, 2, 3, 5, 7, and the close keeps the 7 of the theme before it, so the
  // key holds until the loop returns to the start. The bII in the B theme is a semitone above the
  // tonic, C in B minor.
  s.sections = {
      {.theme = 'I', .bars = 4, .chords = "i bVI", .drums = 2, .lead = false, .stabs = true},
      {.theme = 'A', .bars = 8, .chords = "i bVI bIII V", .drums = 2},
      {.theme = 'A', .bars = 8, .chords = "i bVI bIII V", .drums = 2, .harmony = true, .transpose = 2},
      {.theme = 'B', .bars = 8, .chords = "iv V i bVI iv bII V V", .drums = 3, .transpose = 3},
      {.theme = 'A',
       .bars = 8,
       .chords = "i bVI bIII V",
       .drums = 3,
       .harmony = true,
       .stabs = true,
       .transpose = 5,
       .brightness = 1.15f},
      {.theme = 'B',
       .bars = 8,
       .chords = "iv V i bVI iv bII V V",
       .drums = 3,
       .harmony = true,
       .stabs = true,
       .transpose = 7,
       .brightness = 1.3f},
      {.theme = 'O', .bars = 2, .chords = "i", .drums = 2, .arp = false, .transpose = 7},
  };
  return s;
}

PieceStyle DawnCadence() {  // 7: ending — bright and calm, morning light after the long night
  PieceStyle s = Base();
  s.number = 7;
  s.seed = 0x51A2'0007;
  s.bpm = 96.0f;
  s.tonic = 67;  // G major
  s.mode = Mode::Major;
  s.themeA = kSinging;
  s.themeA.sixteenth = 0.0f;
  s.themeB = kCalm;
  s.themeC = kSlow;
  s.leadLow = 62;
  s.leadHigh = 84;
  s.bassRoot = 31;
  s.padCentre = 62;
  s.arpBase = 67;
  s.lead = FluteLead;
  s.harmony = EPiano;
  s.pad = WarmPad;
  s.arp = EPiano;
  s.arpMix = {0.2f, 0.3f, 0.3f, 0.15f};
  s.bass = SubBass;
  s.bassPattern = "R-----.RF---R-T-";
  s.bassPatternLight = "R-------F-------";
  s.arpPattern = "0.2.1.2.3.2.1.2.";
  s.kick = "x.......x.x.....";
  // Written out as silence because Base supplies a snare. The rim in the extra line takes its
  // place on beats two and four.
  s.snare = "................";
  s.hat = "x.x.x.x.x.x.x.x.";
  s.extra = "....x.......x...";
  s.extraDrum = Drum::Rim;
  s.drumMix = {0.4f, 0.0f, 0.2f, 0.0f};
  s.kit.kickHigh = 120.0f;
  s.kit.kickClick = 0.15f;
  s.reverbRoom = 0.7f;
  s.reverbLevel = 0.3f;
  s.tailSeconds = 2.4f;
  s.loudness = -16.5f;
  s.sections = {
      {.theme = 'I', .bars = 2, .chords = "I IV", .drums = 0, .lead = false, .bass = false},
      {.theme = 'A', .bars = 8, .chords = "I iii IV V", .drums = 1},
      {.theme = 'B', .bars = 8, .chords = "vi iii IV I ii V I V", .drums = 2},
      {.theme = 'A', .bars = 8, .chords = "I iii IV V", .drums = 2, .harmony = true},
      {.theme = 'O', .bars = 2, .chords = "I", .drums = 0, .arp = true},
  };
  return s;
}

PieceStyle FallingCanopy() {  // 8: stage 4 — falling arpeggios under a driving wide lead
  PieceStyle s = Base();
  s.number = 8;
  s.seed = 0x51A2'0008;
  s.bpm = 148.0f;
  s.tonic = 66;  // F sharp minor
  s.mode = Mode::Minor;
  s.themeA = kRunning;
  s.themeB = kSinging;
  s.themeC = kCalm;
  s.leadLow = 61;
  s.leadHigh = 86;
  s.bassRoot = 30;
  s.padCentre = 61;
  s.arpBase = 73;
  s.lead = SawLead;
  s.lead.unison = 5;
  s.lead.detuneCents = 26.0f;
  s.lead.stereoSpread = 0.3f;
  s.harmony = SawLead;
  s.pad = Pad;
  s.arp = Pluck;
  s.arp.cutoff = 1400.0f;
  s.bass = DriveBass;
  s.bassPattern = "R.R.R.RRR.R.R.OR";
  s.bassPatternLight = "R.......R.......";
  // Falls of five, five and six notes fill the 16 steps, so the second and third start off the
  // beat, at steps 5 and 10, and the next bar starts level again.
  s.arpPattern = "5432154321543210";
  s.hat = "x.o.x.o.x.o.x.o.";
  s.kick = "X.....X...X.....";
  // The roots of i bVII bVI v step down from the tonic: F sharp, E, D, C sharp. The lower-case v
  // leaves the seventh unraised, in line with the natural minor of this piece.
  s.sections = {
      {.theme = 'I', .bars = 4, .chords = "i bVII bVI v", .drums = 1, .lead = false},
      {.theme = 'A', .bars = 8, .chords = "i bVII bVI v", .drums = 2},
      {.theme = 'A', .bars = 8, .chords = "i bVII bVI v", .drums = 2, .harmony = true},
      {.theme = 'B', .bars = 8, .chords = "iv i bVII bIII iv bVI bVII bVII", .drums = 3},
      {.theme = 'C', .bars = 4, .chords = "bVI bVII", .drums = 1, .brightness = 0.75f},
      {.theme = 'A', .bars = 8, .chords = "i bVII bVI v", .drums = 3, .harmony = true, .brightness = 1.2f},
      {.theme = 'O', .bars = 2, .chords = "i", .drums = 2, .arp = true},
  };
  return s;
}

PieceStyle ThousandThreads() {  // 9: mid-boss — a mechanical ostinato closing in, Phrygian
  PieceStyle s = Base();
  s.number = 9;
  s.seed = 0x51A2'0009;
  s.bpm = 160.0f;
  s.tonic = 74;  // D Phrygian
  s.mode = Mode::Phrygian;
  s.themeA = kUrgent;
  s.themeB = kSinging;
  s.themeC = kCalm;
  s.leadLow = 64;
  s.leadHigh = 88;
  s.bassRoot = 26;
  s.padCentre = 62;
  s.arpBase = 62;
  s.stabCentre = 64;
  s.lead = PulseLead;
  s.lead.pulseWidth = 0.22f;
  s.harmony = PulseLead;
  s.pad = Pad;
  s.pad.cutoff = 1000.0f;
  s.arp = ArpBlip;
  s.arpMix = {0.17f, 0.4f, 0.2f, 0.25f};
  s.bass = DriveBass;
  s.stab = SawStab;
  // Stabs, kick and the light bass line share steps 0, 3, 6, 10 and 13; moving a hit in only one
  // of them breaks the unison.
  s.stabPattern = "x..x..x...x..x..";
  s.bassPattern = "R.RRR.RRR.RRR.RA";
  s.bassPatternLight = "R..R..R...R..R..";
  s.arpPattern = "0101202101012021";
  s.kick = "X..X..X...X..X..";
  s.snare = "....X.......X...";
  s.hat = "xxXxxxXxxxXxxxXx";
  s.extra = "....x.......x...";
  s.extraDrum = Drum::Clap;
  // The bII, E flat in D, is the semitone above the tonic that marks the Phrygian mode. The major
  // V in the B theme brings in C sharp, which the mode does not contain.
  s.sections = {
      {.theme = 'I', .bars = 4, .chords = "i bII", .drums = 2, .lead = false},
      {.theme = 'A', .bars = 8, .chords = "i bII i bVII", .drums = 2},
      {.theme = 'A', .bars = 8, .chords = "i bII i bVII", .drums = 2, .harmony = true, .stabs = true},
      {.theme = 'B', .bars = 8, .chords = "iv bVI bII V", .drums = 3},
      {.theme = 'C', .bars = 8, .chords = "bVI bVII i i", .drums = 1, .brightness = 0.8f},
      {.theme = 'A',
       .bars = 8,
       .chords = "i bII i bVII",
       .drums = 3,
       .harmony = true,
       .stabs = true,
       .brightness = 1.2f},
      {.theme = 'O', .bars = 2, .chords = "i", .drums = 2, .arp = false},
  };
  return s;
}

PieceStyle VoidLoom() {  // 10: extra stage — fast, off-kilter accents, raised-seventh minor
  PieceStyle s = Base();
  s.number = 10;
  s.seed = 0x51A2'000A;
  s.bpm = 174.0f;
  s.tonic = 73;  // C sharp minor, raised seventh
  s.mode = Mode::HarmonicMinor;
  s.themeA = kUrgent;
  s.themeB = kRunning;
  s.themeC = kSinging;
  s.leadLow = 64;
  s.leadHigh = 90;
  s.bassRoot = 25;
  s.padCentre = 61;
  s.arpBase = 73;
  s.stabCentre = 64;
  s.lead = SawLead;
  s.lead.unison = 3;
  s.lead.drive = 0.3f;
  s.harmony = GlassLead;
  s.pad = StringPad;
  s.arp = Bell;
  s.arp.amp.decay = 0.35f;
  s.bass = DriveBass;
  s.bass.drive = 0.5f;
  s.stab = SawStab;
  s.stabPattern = "X..X..X...X..X..";
  // The single rest falls on step 8, the third beat, which the bass leaves to the accented kick.
  s.bassPattern = "RRORRROR.RRORROA";
  s.bassPatternLight = "R..R..R.R..R..R.";
  s.arpPattern = "0241024102410241";
  s.kick = "X..X..X.X..X..X.";
  s.snare = "....X.......X..x";
  s.hat = "xxXxxxXxxxXxxxXx";
  s.kit.kickHigh = 180.0f;
  s.kit.snareDecay = 0.13f;
  // The last A theme alone raises leadOctave. The B theme then returns with its earlier chords,
  // now with harmony, stabs and a brightness of 1.25. The 50 bars take about 69 s at 174 bpm.
  s.sections = {
      {.theme = 'I', .bars = 4, .chords = "i", .drums = 3, .lead = false, .stabs = true},
      {.theme = 'A', .bars = 8, .chords = "i bVI bII V", .drums = 2},
      {.theme = 'A', .bars = 8, .chords = "i bVI bII V", .drums = 3, .harmony = true, .stabs = true},
      {.theme = 'B', .bars = 8, .chords = "iv bVI bVII i bII bII V V", .drums = 3},
      {.theme = 'C', .bars = 4, .chords = "bVI V", .drums = 1, .brightness = 0.8f},
      {.theme = 'A',
       .bars = 8,
       .chords = "i bVI bII V",
       .drums = 3,
       .harmony = true,
       .stabs = true,
       .leadOctave = 1,
       .brightness = 1.1f},
      {.theme = 'B',
       .bars = 8,
       .chords = "iv bVI bVII i bII bII V V",
       .drums = 3,
       .harmony = true,
       .stabs = true,
       .brightness = 1.25f},
      {.theme = 'O', .bars = 2, .chords = "i", .drums = 2, .arp = false},
  };
  return s;
}

PieceStyle AdventurePages() {  // 0: the dialogue scenes — calm, no drums, soft keys over a pad
  PieceStyle s = Base();
  s.number = 0;
  s.seed = 0x51A2'0000;
  s.bpm = 92.0f;
  s.tonic = 65;  // F major
  s.mode = Mode::Major;
  s.themeA = kCalm;
  s.themeB = kCalm;
  s.themeC = kSlow;
  s.leadLow = 60;
  s.leadHigh = 81;
  s.bassRoot = 29;
  s.padCentre = 60;
  s.arpBase = 60;
  s.lead = EPiano;
  s.lead.amp.decay = 2.2f;
  s.leadMix = {0.6f, 0.1f, 0.4f, 0.2f};
  s.pad = WarmPad;
  s.padMix = {0.14f, 0.0f, 0.5f, 0.0f};
  s.arp = Bell;
  s.arp.amp.decay = 1.5f;
  s.arpMix = {0.2f, -0.35f, 0.45f, 0.3f};
  s.bass = SubBass;
  s.bassMix = {0.25f, 0.0f, 0.05f, 0.0f};
  s.bassPattern = "R-------F-------";
  s.arpPattern = "0...2...1...3...";
  s.reverbRoom = 0.8f;
  s.reverbLevel = 0.35f;
  s.tailSeconds = 2.5f;
  s.loudness = -18.0f;
  // Every section sets drums to 0, so the drum lines from Base go unheard, and none asks for
  // harmony or stabs, so those instruments keep their defaults. The 16 bars take about 42 s at 92
  // bpm.
  s.sections = {
      {.theme = 'I', .bars = 2, .chords = "Imaj7 IVmaj7", .drums = 0, .lead = false},
      {.theme = 'A', .bars = 8, .chords = "Imaj7 vi7 IVmaj7 V7", .drums = 0},
      {.theme = 'C', .bars = 4, .chords = "ii7 V7 iii7 vi7", .drums = 0},
      {.theme = 'O', .bars = 2, .chords = "Imaj7", .drums = 0, .arp = true},
  };
  return s;
}

}  // namespace

// Builds a fresh style on each call and returns it by value, so a caller may alter its copy
// without affecting later calls.
PieceStyle StyleOfPiece(int number) {
  switch (number) {
    case 0:
      return AdventurePages();
    case 1:
      return StarCorridor();
    case 2:
      return GlassLabyrinth();
    case 3:
      return WeavingTheNight();
    case 4:
      return IronGarden();
    case 5:
      return CrimsonWheel();
    case 6:
      return GreatSpider();
    case 7:
      return DawnCadence();
    case 8:
      return FallingCanopy();
    case 9:
      return ThousandThreads();
    case 10:
      return VoidLoom();
    default:
      // Numbers outside 0 to 10, negative ones included, end here, so an unknown piece stops the
      // caller instead of yielding a default style. A new piece needs a case above as well as its
      // function.
      throw std::out_of_range("no piece of music numbered " + std::to_string(number));
  }
}

}  // namespace assetgen::audio
