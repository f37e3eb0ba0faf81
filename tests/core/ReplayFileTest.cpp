// The replay file: what is written reads back the same, and nothing damaged, cut short or
// foreign is taken for a replay.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/ScratchFolder.h"
#include "core/ReplayFile.h"

namespace {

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
  r.PracticeKind = 2;
  r.PracticeCard = 4;
  r.Carried.Score = -3;
  r.Carried.PlayFrames = 123456;
  r.Carried.Graze = 99;
  r.Date = 1765843200;
  r.Name = "ヨル";
  ReplaySection one;
  one.GameType = 1;
  one.FirstFrame = 1;
  one.Score = 1500000;
  for (int i = 0; i < 130; ++i) one.Append(i < 100 ? 1u : (ReplayLeft | 1u));
  one.Hashes = {{60, {1, 2, 3, 4, 5, 6, 7, 8}}, {120, {9, 10, 11, 12, 13, 14, 15, 16}}};
  ReplaySection two;
  two.GameType = 2;
  two.FirstFrame = 131;
  two.Append(0);
  two.Hashes = {{131, {}}};
  r.Sections = {one, two};
  return r;
}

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
  EXPECT_EQ(back.FrameCount(), 131u);
  EXPECT_EQ(back.TotalScore(), 1500000);
}

TEST(ReplayFile, InputIsRunLengthCoded) {
  const Replay r = SampleReplay();
  ASSERT_EQ(r.Sections[0].Runs.size(), 2u);
  EXPECT_EQ(r.Sections[0].Runs[0], (ReplayRun{100, 1u}));
  struct Case {
    std::uint32_t frame;
    ReplayButtons buttons;
  };
  for (const Case c : {Case{1, 1u}, Case{100, 1u}, Case{101, ReplayLeft | 1u}, Case{130, ReplayLeft | 1u},
                       Case{131, 0u}, Case{132, 0u}, Case{0, 0u}})
    EXPECT_EQ(r.ButtonsAt(c.frame), c.buttons) << "frame " << c.frame;
}

TEST(ReplayFile, EveryFlippedByteIsRefused) {
  const std::vector<std::uint8_t> good = EncodeReplay(SampleReplay());
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
      std::vector<std::uint8_t> bad = good;
      bad[i] ^= mask;
      EXPECT_FALSE(Decodes(bad)) << "byte " << i << " ^ " << int(mask);
    }
  }
}

TEST(ReplayFile, EveryCutIsRefused) {
  const std::vector<std::uint8_t> good = EncodeReplay(SampleReplay());
  for (std::size_t n = 0; n < good.size(); ++n) {
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
    EXPECT_FALSE(Decodes(cut)) << "first " << n << " bytes";
  }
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
  later[4] = 2;  // format 2, written by a later game
  EXPECT_FALSE(Decodes(later, &why));
  EXPECT_EQ(why, "replay format 2, this game reads format 1");
}

TEST(ReplayFile, TheWriterReplacesAWholeFileAndLeavesNoPartBehind) {
  testsupport::ScratchFolder folder("replayfile");
  const auto path = folder.Path() / "one.owr";
  std::ofstream(path) << "old";
  std::string error;
  ASSERT_TRUE(WriteReplayFile(path, SampleReplay(), error)) << error;
  Replay back;
  ASSERT_TRUE(ReadReplayFile(path, back, error)) << error;
  EXPECT_EQ(back, SampleReplay());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

  // A folder that cannot be written keeps what it had.
  EXPECT_FALSE(WriteReplayFile(folder.Path() / "missing" / "two.owr", SampleReplay(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ReadReplayFile(folder.Path() / "none.owr", back, error));
}

TEST(ReplayFile, DifferingPartsAreNamed) {
  ReplayStateHash a{60, {1, 2, 3, 4, 5, 6, 7, 8}};
  ReplayStateHash b = a;
  EXPECT_EQ(DifferingParts(a, b), "");
  b.Parts[HashScore] = 0;
  b.Parts[HashBullets] = 0;
  b.Parts[HashRandom] = 0;
  EXPECT_EQ(DifferingParts(a, b), "score, bullets, random generator");
}

}  // namespace
