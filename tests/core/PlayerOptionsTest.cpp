// The player's options beside the original keys: defaults, ranges, key names that clash, the
// atomic save that keeps every other key, and volume steps.
#include <gtest/gtest.h>

#include "SettingsTestFiles.h"
#include "core/IniFile.h"
#include "core/PlayerOptions.h"
#include "core/Settings.h"

using namespace settingstest;

namespace {

// Checks that player options are read, limited and saved correctly, using real files in a scratch
// folder. Tests of reading hand ini text to ReadFrom, which writes it to a file, runs ReadSettings
// over it and returns just the options. The saving test runs SavePlayerOptions and then
// WriteSettings on one file, to show that each leaves the other's keys alone. Volume steps are
// checked without a file.
TPlayerOptions ReadFrom(const std::string& text) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  WriteText(path, text);
  return ReadSettings(path).Options;
}

}  // namespace

TEST(PlayerOptions, AbsentKeysAreTheDefaults) {
  const TPlayerOptions o = ReadFrom("[Screen]\nFullScreen=1\n");
  EXPECT_EQ(o.WindowScale, 0);
  EXPECT_FALSE(o.SmoothScaling);
  EXPECT_EQ(o.BgmVolume, 100);
  EXPECT_EQ(o.SeVolume, 100);
  EXPECT_TRUE(o.ShowFps);
  EXPECT_TRUE(o.ShowSpellName);
  EXPECT_EQ(o.Keys, (std::array<std::string, 5>{"Z", "X", "D", "Escape", "F1"}));
  EXPECT_EQ(o.PadButtons, (std::array<std::string, 4>{"a", "b", "rightshoulder", "start"}));
  // Ties the literal values above to a default-built struct, so a default changed in the struct
  // alone makes this test fail.
  EXPECT_EQ(o, TPlayerOptions{});
}

TEST(PlayerOptions, ValuesAreReadAndHeldToTheirRanges) {
  struct Case {
    const char* text;
    // Numbers outside the range go to its nearer end: scale 12 becomes 8, volume 150 becomes 100
    // and -5 becomes 0. Text that is no number, or an empty value, gives the default instead, so
    // "loud" reads as 100 and not 0.
    int32_t scale, bgm, se;
    bool smooth, fps;
  };
  const Case cases[] = {
      {"WindowScale=2\nBgmVolume=50\nSeVolume=30\nSmoothScaling=1\nShowFps=0\n", 2, 50, 30, true, false},
      {"WindowScale=12\nBgmVolume=150\nSeVolume=-5\n", 8, 100, 0, false, true},
      {"WindowScale=-1\nBgmVolume=loud\nSeVolume=\n", 0, 100, 100, false, true},
  };
  for (const Case& c : cases) {
    const TPlayerOptions o = ReadFrom(std::string("[Options]\n") + c.text);
    EXPECT_EQ(o.WindowScale, c.scale) << c.text;
    EXPECT_EQ(o.BgmVolume, c.bgm) << c.text;
    EXPECT_EQ(o.SeVolume, c.se) << c.text;
    EXPECT_EQ(o.SmoothScaling, c.smooth) << c.text;
    EXPECT_EQ(o.ShowFps, c.fps) << c.text;
  }
}

TEST(PlayerOptions, TheCardNameBannerCanBeTurnedOff) {
  // The last row turns off a different switch and must leave the banner on.
  const std::pair<const char*, bool> cases[] = {
      {"ShowSpellName=0\n", false}, {"ShowSpellName=1\n", true}, {"ShowFps=0\n", true}};
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(ReadFrom(std::string("[Options]\n") + text).ShowSpellName, shown) << text;
}

TEST(PlayerOptions, TwoActionsNeverShareAKey) {
  struct Case {
    const char* text;
    // Shot is slot 0 and bomb slot 1. An empty value in the file counts as absent and brings the
    // default back, while an empty string in this array means the action has no key. Names clash
    // regardless of case, as C and c do.
    std::array<std::string, 5> keys;
  };
  const Case cases[] = {
      {"Shot=C\n", {"C", "X", "D", "Escape", "F1"}},
      {"Shot=\n", {"Z", "X", "D", "Escape", "F1"}},
      // Bomb asks for shot's key: it keeps its own.
      {"Shot=C\nBomb=c\n", {"C", "X", "D", "Escape", "F1"}},
      // Shot takes bomb's default; bomb's own default is then taken too: bomb has no key here.
      {"Shot=X\n", {"X", "", "D", "Escape", "F1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadFrom(std::string("[Keys]\n") + c.text).Keys, c.keys) << c.text;
}

TEST(PlayerOptions, SavingKeepsEveryOtherKeyAndNeedsTheFile) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  TPlayerOptions o;
  o.BgmVolume = 40;
  o.ShowSpellName = false;
  o.Keys[0] = "C";
  EXPECT_FALSE(SavePlayerOptions(path, o)) << "the game never makes the file";
  EXPECT_FALSE(std::filesystem::exists(path));

  WriteText(path, "[Screen]\nFullScreen=1\n[Score]\nScore1_1_1=900\n");
  ASSERT_TRUE(SavePlayerOptions(path, o));
  const TSettings s = ReadSettings(path);
  EXPECT_EQ(s.Options, o);
  EXPECT_TRUE(s.FullScreen);
  EXPECT_EQ(s.Rankings[0], 900);
  // With a start position of 0, rfind can match only at the beginning, so this is a prefix test:
  // the old text is unchanged and the new section follows it.
  EXPECT_EQ(ReadText(path).rfind("[Screen]\nFullScreen=1\n[Score]\nScore1_1_1=900\n[Options]\n", 0), 0u);

  // The shutdown write changes the original keys only.
  ASSERT_TRUE(WriteSettings(path, s, 0, 0));
  EXPECT_EQ(ReadSettings(path).Options, o);
}

TEST(PlayerOptions, VolumesStepByTen) {
  // A volume between steps moves to the neighbouring multiple of ten, so 55 goes to 60 or 50, not
  // 65 or 45. At 0 and 100 a step outwards changes nothing.
  const std::tuple<int, int, int> cases[] = {{100, 1, 100}, {100, -1, 90}, {0, -1, 0},  {0, 1, 10},
                                             {55, 1, 60},   {55, -1, 50},  {50, -1, 40}};
  for (const auto& [from, direction, to] : cases) EXPECT_EQ(StepVolume(from, direction), to) << from;
}
