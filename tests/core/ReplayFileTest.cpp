// The replay file: what is written reads back the same, and nothing damaged, cut short or
// foreign is taken for a replay.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"
#include "core/ReplayCheck.h"
#include "core/ReplayFile.h"

namespace {

// Builds one sample replay and checks that the codec returns it unchanged, refuses damaged or
// out-of-range bytes with a one-line reason, and that the file writer and the clean-up leave the
// folder as expected. Tests take a fresh sample, change either its fields before EncodeReplay or
// the encoded bytes after it, and pass the result to the decoder, mostly through Decodes. The
// sample's numbers are shared state: section one covers frames 1 to 130 in two runs and section
// two holds frame 131 alone, so changing them means changing the frame, run and score expectations
// too.
Replay SampleReplay() {
  Replay r;
  r.GameVersion = "orbweave 1.01";
  r.Scripts = {{"data/Script/Stage1.txt", 0x1234567890abcdefull}, {"data/Script/Stage1Talk.txt", 42}};
  r.Seed = 7;
  r.RandomState = 0xfeedfacecafebeefull;
  r.GameType = 1;
  r.Lives = 5;
  r.Bombs = 2;
  r.Power = 2.5f;
  r.Difficulty = 3;
  // Kind 2 goes with a card number. The refusal table relies on this pair: setting the kind to 1
  // alone leaves card 4 behind, which has to be refused.
  r.PracticeKind = 2;
  r.PracticeCard = 4;
  // A negative score checks that the sign survives the round trip. It also must not show up in
  // TotalScore, which is expected to be exactly section one's 1500000.
  r.Carried.Score = -3;
  r.Carried.PlayFrames = 123456;
  r.Carried.Graze = 99;
  r.Date = 1765843200;
  r.Name = "ヨル";
  ReplaySection one;
  one.GameType = 1;
  one.FirstFrame = 1;
  one.Score = 1500000;
  // Frames 1 to 100 hold button 1 and frames 101 to 130 add left, so 130 appended frames should
  // collapse into two runs.
  for (int i = 0; i < 130; ++i) one.Append(i < 100 ? 1u : (ReplayLeft | 1u));
  one.Hashes = {{60, {1, 2, 3, 4, 5, 6, 7, 8}}, {120, {9, 10, 11, 12, 13, 14, 15, 16}}};
  ReplaySection two;
  two.GameType = 2;
  // Section one ends at frame 130, so this section has to begin at 131 for the frame numbers to
  // run on without a gap.
  two.FirstFrame = 131;
  two.Append(0);
  two.Hashes = {{131, {}}};
  r.Sections = {one, two};
  return r;
}

// Returns the decoder's verdict and also holds every refusal to having a non-empty reason without
// a line break. It uses ADD_FAILURE because the ASSERT macros return nothing and so cannot stand
// in a function that returns bool.
bool Decodes(const std::vector<std::uint8_t>& bytes, std::string* why = nullptr) {
  Replay out;
  std::string error;
  const bool ok = DecodeReplay(bytes, out, error);
  if (why) *why = error;
  if (!ok && error.empty()) ADD_FAILURE() << "a refusal names its reason";
  if (!ok && error.find('\n') != std::string::npos) ADD_FAILURE() << "a refusal is one line: " << error;
  return ok;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  const Replay r = SampleReplay();
  Replay back;
  std::string error;
  ASSERT_TRUE(DecodeReplay(EncodeReplay(r), back, error)) << error;
  EXPECT_EQ(back, r);
  // 130 frames of the first section plus the single frame of the second.
  EXPECT_EQ(back.FrameCount(), 131u);
  EXPECT_EQ(back.TotalScore(), 1500000);
}

TEST(ReplayFile, InputIsRunLengthCoded) {
  const Replay r = SampleReplay();
  // Has to stop the test on a wrong count, because the next line indexes the first run.
  ASSERT_EQ(r.Sections[0].Runs.size(), 2u);
  EXPECT_EQ(r.Sections[0].Runs[0], (ReplayRun{100, 1u}));
  struct Case {
    std::uint32_t frame;
    ReplayButtons buttons;
  };
  // The frames sit on both sides of each change: 100 and 101 at the change of run, 130 and 131 at
  // the change of section. Frame 0, before the start, and frame 132, past the end, read as no
  // buttons instead of failing.
  for (const Case c : {Case{1, 1u}, Case{100, 1u}, Case{101, ReplayLeft | 1u}, Case{130, ReplayLeft | 1u},
                       Case{131, 0u}, Case{132, 0u}, Case{0, 0u}})
    EXPECT_EQ(r.ButtonsAt(c.frame), c.buttons) << "frame " << c.frame;
}

TEST(ReplayFile, EveryFlippedByteIsRefused) {
  const std::vector<std::uint8_t> good = EncodeReplay(SampleReplay());
  for (std::size_t i = 0; i < good.size(); ++i) {
    // Flips the lowest bit, the highest bit and all bits. An exclusive or with a non-zero mask
    // changes the byte whatever it held, so no round tests an undamaged file by accident.
    for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
      std::vector<std::uint8_t> bad = good;
      bad[i] ^= mask;
      EXPECT_FALSE(Decodes(bad)) << "byte " << i << " ^ " << int(mask);
    }
  }
}

TEST(ReplayFile, EveryCutIsRefused) {
  const std::vector<std::uint8_t> good = EncodeReplay(SampleReplay());
  // Starts at the empty file and stops one byte short of the whole, since the full length is the
  // one that must decode.
  for (std::size_t n = 0; n < good.size(); ++n) {
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
    EXPECT_FALSE(Decodes(cut)) << "first " << n << " bytes";
  }
  // The length must match exactly: one extra byte after a complete replay is refused as well.
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(Decodes(longer));
}

TEST(ReplayFile, ForeignFilesAndOtherVersionsAreRefusedByName) {
  std::string why;
  const std::string text = "[Score]\nScore1_1_1=5\n";
  EXPECT_FALSE(Decodes({text.begin(), text.end()}, &why));
  EXPECT_EQ(why, "not a replay file");

  std::vector<std::uint8_t> later = EncodeReplay(SampleReplay());
  // The other bytes, the checksum included, stay as encoded for format 1. The reader must
  // therefore complain about the format before it complains about damage, or the player would not
  // learn that the file is from a later game.
  later[4] = 2;  // format 2, written by a later game
  EXPECT_FALSE(Decodes(later, &why));
  EXPECT_EQ(why, "replay format 2, this game reads format 1");
}

TEST(ReplayFile, TheWriterReplacesAWholeFileAndLeavesNoPartBehind) {
  testsupport::ScratchFolder folder("replayfile");
  const auto path = folder.Path() / "one.owr";
  // The unnamed stream closes at the end of this statement, so the old content is on disk before
  // the writer replaces it.
  std::ofstream(path) << "old";
  std::string error;
  ASSERT_TRUE(WriteReplayFile(path, SampleReplay(), error)) << error;
  Replay back;
  ASSERT_TRUE(ReadReplayFile(path, back, error)) << error;
  EXPECT_EQ(back, SampleReplay());
  // Counts the folder's entries. One means that only the replay is there and no temporary file
  // stayed beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

  // A folder that cannot be written keeps what it had.
  EXPECT_FALSE(WriteReplayFile(folder.Path() / "missing" / "two.owr", SampleReplay(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ReadReplayFile(folder.Path() / "none.owr", back, error));
}

// Every value of a replay's start is held to what the game writes: a file with any other, even
// with a correct checksum, is refused with one line naming the field.
TEST(ReplayFile, AStartValueTheGameNeverWritesIsRefusedByName) {
  // The field is text that the refusal must contain. The change is a plain function pointer, which
  // the lambdas convert to because they capture nothing.
  struct Case {
    const char* field;
    void (*change)(Replay&);
  };
  const Case cases[] = {
      {"game type", [](Replay& r) { r.GameType = 0; }},
      {"game type", [](Replay& r) { r.GameType = 6; }},
      {"game type", [](Replay& r) { r.GameType = 10; }},  // the special script is never recorded
      {"lives", [](Replay& r) { r.Lives = 0; }},
      {"lives", [](Replay& r) { r.Lives = 100; }},
      {"lives", [](Replay& r) { r.Lives = INT32_MIN; }},
      {"bombs", [](Replay& r) { r.Bombs = -1; }},
      {"bombs", [](Replay& r) { r.Bombs = INT32_MAX; }},
      {"power", [](Replay& r) { r.Power = std::numeric_limits<float>::quiet_NaN(); }},
      {"power", [](Replay& r) { r.Power = std::numeric_limits<float>::infinity(); }},
      {"power", [](Replay& r) { r.Power = -1.0f; }},
      {"power", [](Replay& r) { r.Power = 100.5f; }},
      {"difficulty", [](Replay& r) { r.Difficulty = -1; }},
      {"difficulty", [](Replay& r) { r.Difficulty = 4; }},
      {"practice kind", [](Replay& r) { r.PracticeKind = 3; }},
      {"practice kind", [](Replay& r) { r.PracticeKind = 255; }},
      {"practice card", [](Replay& r) { r.PracticeCard = 0; }},
      {"practice card", [](Replay& r) { r.PracticeCard = -1; }},
      {"practice card", [](Replay& r) { r.PracticeCard = 1000; }},
      {"practice card", [](Replay& r) { r.PracticeCard = INT32_MAX; }},
      {"practice card", [](Replay& r) { r.PracticeKind = 1; }},  // a stage practice has no card
      {"play frames", [](Replay& r) { r.Carried.PlayFrames = -1; }},
      {"input cooldown", [](Replay& r) { r.Carried.InputCooldown = -1; }},
      {"input cooldown", [](Replay& r) { r.Carried.InputCooldown = INT32_MAX; }},
      {"graze", [](Replay& r) { r.Carried.Graze = -1; }},
      {"bank frames", [](Replay& r) { r.Carried.BankFrames = -1; }},
      {"shot cooldown", [](Replay& r) { r.Carried.ShotCooldown = -5; }},
      {"ship picture", [](Replay& r) { r.Carried.Picture = 6; }},
      {"ship picture", [](Replay& r) { r.Carried.Picture = -1; }},
      {"shot mode", [](Replay& r) { r.Carried.ShotMode = 3; }},
      {"date", [](Replay& r) { r.Date = -1; }},
      {"name", [](Replay& r) { r.Name = "NINELETTR"; }},
      {"name", [](Replay& r) { r.Name = std::string(4096, 'W'); }},
      {"name", [](Replay& r) { r.Name = "A\nB"; }},
      {"name", [](Replay& r) { r.Name = "\xff\xfe"; }},
      {"game version", [](Replay& r) { r.GameVersion = "orbweave\n1.01"; }},
      {"stage game type", [](Replay& r) { r.Sections[1].GameType = 0; }},
      {"plays no frame",
       [](Replay& r) {
         // The hash for frame 131 goes together with the input, so that the missing frames are
         // what is wrong with the section and not a hash for a frame it no longer has.
         r.Sections[1].Runs.clear();
         r.Sections[1].Hashes.clear();
       }},
      {"plays no frame",
       [](Replay& r) {
         // The case above has an empty section after a played one. Here the only section left is
         // empty, so the whole replay has no frames.
         r.Sections.resize(1);
         r.Sections[0].Runs.clear();
         r.Sections[0].Hashes.clear();
       }},
  };
  for (const Case& c : cases) {
    // A fresh sample for each case keeps an earlier change from causing the refusal.
    Replay r = SampleReplay();
    c.change(r);
    std::string why;
    EXPECT_FALSE(Decodes(EncodeReplay(r), &why)) << c.field;
    EXPECT_NE(why.find(c.field), std::string::npos) << c.field << ": " << why;
  }
  // The edges the game does write read back.
  for (void (*change)(Replay&) :
       {+[](Replay& r) { r.Lives = 99; }, +[](Replay& r) { r.Bombs = 0; }, +[](Replay& r) { r.Power = 0.0f; },
        +[](Replay& r) { r.PracticeCard = 999; }, +[](Replay& r) { r.Name = "ABCDEFGH"; },
        +[](Replay& r) { r.Name = "ヨルヨルヨルヨル"; }, +[](Replay& r) { r.Carried.ShotMode = 2; },
        +[](Replay& r) { r.Date = 0; }}) {
    // These are neighbours of refused values: 99 lives against 100, card 999 against 1000, eight
    // letters against nine. Eight kana take 24 bytes in UTF-8 and still pass, so the name's limit
    // counts characters and not bytes.
    Replay r = SampleReplay();
    change(r);
    std::string why;
    EXPECT_TRUE(Decodes(EncodeReplay(r), &why)) << why;
  }
}

// A script name in a replay names a file under the game's script folder, and nothing else.
TEST(ReplayFile, AScriptNameIsAFileOfTheScriptFolder) {
  // The third name shows that the folder is matched without regard to case.
  for (const char* name : {"data/Script/Stage1.txt", "data/Script/Units/Boss.txt", "DATA/script/stage1.txt"})
    EXPECT_TRUE(IsReplayScriptName(name)) << name;
  // Covers absolute paths, dot segments, empty segments, a bare folder, other folders, backslashes
  // and line breaks. A name with dot segments is refused even where it would still end up inside
  // the script folder, as with data/Script/./Stage1.txt.
  for (const char* name :
       {"", "/etc/passwd", "/dev/zero", "../../../../etc/passwd", "data/Script/../../x.txt",
        "data/Script/./Stage1.txt", "data/Script//Stage1.txt", "data/Script/", "data/Script",
        "data/Graphic/1.bmp", "information.ini", "data\\Script\\Stage1.txt", "data/Script/a\nb.txt",
        "./data/Script/Stage1.txt", "data/Script/.."})
    EXPECT_FALSE(IsReplayScriptName(name)) << name;
  Replay r = SampleReplay();
  // Added after two good names, so the decoder has to check the whole list and not just its first
  // entry.
  r.Scripts.push_back({"../../../../etc/passwd", 1});
  std::string why;
  EXPECT_FALSE(Decodes(EncodeReplay(r), &why));
  EXPECT_NE(why.find("script"), std::string::npos) << why;
}

// A kill between write and rename leaves a temporary file; the replay folder's clean-up removes
// the writer's own (the hidden locked ones, and the older FILE.owr.part) and nothing else.
TEST(ReplayFile, StaleTemporariesOfReplaysAreRemovedAndNothingElse) {
  testsupport::ScratchFolder folder("replaytemporaries");
  const auto file = [&](const std::string& name) {
    std::ofstream(folder.Path() / name) << "x";
    return folder.Path() / name;
  };
  // The first form is a dot, the replay's name, twelve lower-case hex digits and .tmp. Each kept
  // name misses one form by a detail: another extension before the digits, upper-case digits,
  // .part without .owr, or something after .part.
  const std::vector<std::string> stale = {".one.owr.0123456789ab.tmp", "two.owr.part"};
  const std::vector<std::string> kept = {"one.owr", ".information.ini.0123456789ab.tmp", "notes.part",
                                         ".one.owr.0123456789AB.tmp", "one.owr.part.txt"};
  for (const std::string& name : stale) file(name);
  for (const std::string& name : kept) file(name);
  std::filesystem::create_directory(folder.Path() / "three.owr.part");  // not a file: left alone
  // The result is the number of files removed, so the folder named three.owr.part must not be
  // counted.
  EXPECT_EQ(RemoveStaleReplayTemporaries(folder.Path()), 2);
  for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(folder.Path() / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(folder.Path() / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "three.owr.part"));
  // A folder that does not exist counts as nothing to remove and is not an error.
  EXPECT_EQ(RemoveStaleReplayTemporaries(folder.Path() / "missing"), 0);

  // What the writer leaves: the replay and no temporary.
  std::string error;
  ASSERT_TRUE(WriteReplayFile(folder.Path() / "four.owr", SampleReplay(), error)) << error;
  EXPECT_EQ(RemoveStaleReplayTemporaries(folder.Path()), 0);
}

TEST(ReplayFile, DifferingPartsAreNamed) {
  ReplayStateHash a{60, {1, 2, 3, 4, 5, 6, 7, 8}};
  ReplayStateHash b = a;
  EXPECT_EQ(DifferingParts(a, b), "");
  // Parts of the first hash run from 1 to 8, so a zero differs in each place it is set. The frame
  // stays equal, and five parts are left alike to show that they are not named.
  b.Parts[HashScore] = 0;
  b.Parts[HashBullets] = 0;
  b.Parts[HashRandom] = 0;
  EXPECT_EQ(DifferingParts(a, b), "score, bullets, random generator");
}

}  // namespace
