// The settings and records file: the read and write orders, rankings, the running-time total.
#include <gtest/gtest.h>

#include <climits>

#include "SettingsTestFiles.h"
#include "core/GameValues.h"
#include "core/IniFile.h"
#include "core/Settings.h"

using namespace settingstest;

// Runs the settings through whole files in a scratch folder: text is written, read into TSettings,
// changed, written back with a start and a current time, and read again. The ranking and
// running-time rules are also checked directly on values in memory. Rankings are a flat array in
// rows of four places, and the key spells out the position: index 35 is 2*16 + 0*4 + 3, hence
// Score3_1_4. Tests further down rely on this layout when they use bare indices.
TEST(Settings, RankingKeysInTheirOrder) {
  const std::pair<int, const char*> cases[] = {{0, "Score1_1_1"},  {3, "Score1_1_4"},  {4, "Score1_2_1"},
                                               {15, "Score1_4_4"}, {16, "Score2_1_1"}, {31, "Score2_4_4"},
                                               {32, "Score3_1_1"}, {35, "Score3_1_4"}};
  for (const auto& [index, key] : cases) EXPECT_EQ(RankingKey(index), key);
}

TEST(Settings, FileWithOnlyFullScreenGainsTheShutdownKeys) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  // Works on a copy, because WriteSettings rewrites the file at the path it is given.
  std::filesystem::copy_file(std::string(OW_TEST_DIR) + "/full_screen_only.ini", path);

  const TSettings read = ReadSettings(path);
  TSettings expected;
  expected.FullScreen = true;
  EXPECT_EQ(read, expected) << "full screen, music off, every record 0";

  // The clock runs from 1000 to 61000, so 60000 is added to an AllTime of 0. The whole text is
  // compared below, which fixes the order of sections and keys and also that no [Sound] section is
  // added.
  ASSERT_TRUE(WriteSettings(path, read, 1000, 61000));
  std::string text = "[Screen]\nFullScreen=1\nScreenMode=32\n[Draw]\nDrawTime=all\n[Score]\n";
  for (int i = 0; i < RankingCount; ++i) text += RankingKey(i) + "=0\n";
  text += "WhetherExtraOpen=0\n[SystemResult]\nAllTime=60000\nPlayTime=0\n[Records]\n";
  // Normal is not in this list because its scores are the ones under [Score].
  for (const char* difficulty : {"Easy", "Hard", "Lunatic"})
    for (int i = 0; i < DifficultyRecordCount; ++i) text += DifficultyRecordKey(difficulty, i) + "=0\n";
  EXPECT_EQ(ReadText(path), text);
}

TEST(Settings, OtherDifficultiesRankUnderTheirOwnKeys) {
  // Index 16 goes straight to group 3 here, while RankingKey(16) is Score2_1_1: these tables have
  // no group 2.
  const std::pair<int, const char*> keys[] = {{0, "Easy1_1_1"},  {3, "Easy1_1_4"},  {4, "Easy1_2_1"},
                                              {15, "Easy1_4_4"}, {16, "Easy3_1_1"}, {19, "Easy3_1_4"}};
  for (const auto& [index, key] : keys) EXPECT_EQ(DifficultyRecordKey("Easy", index), key);
  EXPECT_EQ(DifficultyRecordKey("Lunatic", 18), "Lunatic3_1_3");

  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  WriteText(path, "[Records]\nHard1_3_2=700\nLunatic3_1_1=9\nEasy1_1_1=bad\n[Score]\nScore1_3_2=5\n");
  TSettings s = ReadSettings(path);
  // Type 3 uses the third row of group 1, so Hard1_3_2 lands in its second place. Normal takes the
  // same place from Score1_3_2 instead.
  EXPECT_EQ(RankingRowAt(s.Rankings, s.DifficultyRankings, RankHard, 3), (TRankingRow{0, 700, 0, 0}));
  EXPECT_EQ(RankingRowAt(s.Rankings, s.DifficultyRankings, RankNormal, 3), (TRankingRow{0, 5, 0, 0}));
  EXPECT_EQ(RankingRowAt(s.Rankings, s.DifficultyRankings, RankLunatic, 5), (TRankingRow{9, 0, 0, 0}));
  EXPECT_EQ(RankingRowAt(s.Rankings, s.DifficultyRankings, RankEasy, 1), (TRankingRow{}));
  // Type 10 has no row, and asking for it gives a row of zeros.
  EXPECT_EQ(RankingRowAt(s.Rankings, s.DifficultyRankings, RankLunatic, 10), (TRankingRow{}));

  EXPECT_TRUE(RecordRankedScore(s.Rankings, s.DifficultyRankings, RankEasy, 4, 1234));
  EXPECT_FALSE(RecordRankedScore(s.Rankings, s.DifficultyRankings, RankEasy, 6, 1234));
  // Equal start and current times add nothing to AllTime, so the file can be compared with s as a
  // whole.
  ASSERT_TRUE(WriteSettings(path, s, 0, 0));
  const TSettings back = ReadSettings(path);
  EXPECT_EQ(back, s);
  EXPECT_EQ(RankingRowAt(back.Rankings, back.DifficultyRankings, RankEasy, 4), (TRankingRow{1234, 0, 0, 0}));
  EXPECT_NE(ReadText(path).find("[Records]\nHard1_3_2=700\nLunatic3_1_1=9\nEasy1_1_1=0\n"), std::string::npos)
      << "keys already there keep their place";
}

TEST(Settings, ReadsEveryKeyAndSurvivesARun) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  std::string text =
      "; kept\n[Screen]\nFullScreen=0\nScreenMode=16\n[Sound]\nWhetherMusic=1\nMusicVolume=80\n"
      "SEVolume=70\nUnknownKey=kept\n\n[Score]\nAllCrear=1\n";
  // Gives each key its own value, from 36000 down to 1000, so a key read into the wrong place
  // shows up.
  for (int i = 0; i < RankingCount; ++i)
    text += RankingKey(i) + "=" + std::to_string(1000 * (RankingCount - i)) + "\n";
  text += "[SystemResult]\nAllTime=5000\nPlayTime=77\n[Extra]\nSomething=else\n";
  WriteText(path, text);

  TSettings s = ReadSettings(path);
  EXPECT_FALSE(s.FullScreen);
  EXPECT_TRUE(s.WhetherMusic);
  EXPECT_EQ(s.MusicVolume, 80);
  EXPECT_EQ(s.SEVolume, 70);
  EXPECT_TRUE(s.AllCrear);
  EXPECT_FALSE(s.WhetherExtraOpen);
  EXPECT_EQ(s.AllTime, 5000);
  EXPECT_EQ(s.PlayTime, 77);
  for (int i = 0; i < RankingCount; ++i) EXPECT_EQ(s.Rankings[size_t(i)], 1000 * (RankingCount - i));

  // A run: every rankable type scores, and the extra stage opens.
  for (int type : {0, 1, 2, 3, 4, 5, 6, 10}) RecordRankedScore(s.Rankings, type, 1'000'000);
  s.WhetherExtraOpen = true;
  s.MusicVolume = 1;  // not written by the game
  ASSERT_TRUE(WriteSettings(path, s, 0, 250));

  const TSettings after = ReadSettings(path);
  // Indices 16 to 31 are the Score2 keys, which no game type maps to, so the run must leave them
  // alone.
  for (int i = 16; i < 32; ++i) {
    EXPECT_EQ(after.Rankings[size_t(i)], 1000 * (RankingCount - i)) << "group 2 unchanged: " << RankingKey(i);
  }
  // Types 0 and 1 each insert 1000000 into the first row. The old best of 36000 moves down twice,
  // to index 2, and the two lowest scores of the row drop out.
  EXPECT_EQ(after.Rankings[0], 1'000'000);
  EXPECT_EQ(after.Rankings[1], 1'000'000) << "types 0 and 1 share a row";
  EXPECT_EQ(after.Rankings[2], 36000);
  EXPECT_EQ(after.Rankings[32], 1'000'000);
  EXPECT_TRUE(after.WhetherExtraOpen);
  EXPECT_EQ(after.AllTime, 5250);
  EXPECT_EQ(after.PlayTime, 77);
  // The 1 set in memory never reaches the file, so the 80 that was there is read again.
  EXPECT_EQ(after.MusicVolume, 80);
  const std::string written = ReadText(path);
  // ScreenMode was 16 in the input and is written as 32; the other lines listed must come through
  // as they were.
  for (const char* kept :
       {"; kept\n", "ScreenMode=32\n", "UnknownKey=kept\n", "[Extra]\nSomething=else\n", "AllCrear=1\n"}) {
    EXPECT_NE(written.find(kept), std::string::npos) << kept;
  }
}

TEST(Settings, MissingFileGivesDefaultsAndIsNotCreated) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  EXPECT_EQ(ReadSettings(path), TSettings{});
  TSettings s;
  s.Rankings[0] = 5;
  // Writing needs an existing file: without one it reports failure and creates nothing.
  EXPECT_FALSE(WriteSettings(path, s, 0, 1000));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Settings, MalformedValuesReadAsDefaults) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  // A number is read from its leading digits, so 12points gives 12, while text without any gives
  // 0. 99999999999 does not fit in 32 bits and also gives 0, not the largest value.
  WriteText(path,
            "[Sound]\nWhetherMusic=yes\nMusicVolume=\n[Score]\nScore1_1_1=lots\nScore1_1_2=12points\n"
            "[SystemResult]\nAllTime=99999999999\n");
  const TSettings s = ReadSettings(path);
  EXPECT_FALSE(s.WhetherMusic);
  EXPECT_EQ(s.MusicVolume, 0);
  EXPECT_EQ(s.Rankings[0], 0);
  EXPECT_EQ(s.Rankings[1], 12);
  EXPECT_EQ(s.AllTime, 0);
}

TEST(Settings, EqualScoresGoBelow) {
  struct Case {
    TRankingRow row;
    int32_t score;
    TRankingRow expected;
  };
  // A new score pushes the lower ones down and the last falls off: 5000 takes third place and 1000
  // is lost. A score of 1000 only equals the last place, so it would go below it and the row stays
  // the same.
  const Case cases[] = {
      {{9000, 5000, 3000, 1000}, 5000, {9000, 5000, 5000, 3000}},
      {{9000, 5000, 3000, 1000}, 9001, {9001, 9000, 5000, 3000}},
      {{9000, 5000, 3000, 1000}, 9000, {9000, 9000, 5000, 3000}},
      {{9000, 5000, 3000, 1000}, 1001, {9000, 5000, 3000, 1001}},
      {{9000, 5000, 3000, 1000}, 1000, {9000, 5000, 3000, 1000}},
      {{9000, 5000, 3000, 1000}, 0, {9000, 5000, 3000, 1000}},
      {{0, 0, 0, 0}, 0, {0, 0, 0, 0}},
      {{0, 0, 0, 0}, 10, {10, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(InsertRankedScore(c.row, c.score), c.expected) << c.score;
}

TEST(Settings, RowsOfTheGameTypes) {
  // Type 5 jumps to 32, past the unused group 2; -1 means the type has no row.
  const std::pair<int, int> cases[] = {{0, 0},  {1, 0},  {2, 4},   {3, 8},  {4, 12},
                                       {5, 32}, {6, -1}, {10, -1}, {-1, -1}};
  for (const auto& [type, index] : cases) EXPECT_EQ(RankingRowIndex(type), index) << type;

  std::array<int32_t, RankingCount> rankings{};
  rankings[12] = 9000;
  rankings[13] = 5000;
  rankings[14] = 3000;
  rankings[15] = 1000;
  EXPECT_TRUE(RecordRankedScore(rankings, 4, 5000));
  EXPECT_EQ((std::array<int32_t, 4>{rankings[12], rankings[13], rankings[14], rankings[15]}),
            (std::array<int32_t, 4>{9000, 5000, 5000, 3000}));
  const auto before = rankings;
  // Even a score above all the others is refused for a type without a row, and the array stays
  // untouched.
  EXPECT_FALSE(RecordRankedScore(rankings, 10, 50000));
  EXPECT_EQ(rankings, before);
}

TEST(Settings, RunningTimeWrapsIn32Bits) {
  struct Case {
    int32_t allTime, start, now, expected;
  };
  // The expected total is allTime + (now - start), wrapped to 32 bits: INT_MIN - INT_MAX comes to
  // 1, and INT_MAX + 1 to INT_MIN. Signed overflow is undefined in C++, so plain int32_t
  // arithmetic cannot be relied on for these cases.
  const Case cases[] = {
      {0, 1000, 61000, 60000},  {5000, 0, 250, 5250}, {INT_MAX, 0, 1, INT_MIN},  // the total wraps
      {0, INT_MAX, INT_MIN, 1},  // the clock wrapped between start and now
      {100, -10, 10, 120},      {-5, 0, 0, -5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllTimeAtShutdown(c.allTime, c.start, c.now), c.expected)
        << c.allTime << " " << c.start << " " << c.now;
  }
}
