// The settings dialog's handlers on data/information.ini, driven without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "ConfigToolSupport.h"
#include "Confing.h"
#include "core/IniFile.h"
#include "core/Settings.h"

namespace {

using namespace confing;

using configtest::TGameFolder;
using configtest::TScriptedMessages;

// A settings file as the game leaves it, with the ranking values from `ranking`(index 0–35).
std::string GameFile(bool fullScreen, bool music, const std::function<int(int)>& ranking) {
  // Also builds expected results: since the tests compare whole files, the same call with other
  // arguments states exactly which values a handler may have changed.
  std::string text = "[Screen]\nFullScreen=" + std::string(fullScreen ? "1" : "0") +
                     "\nScreenMode=32\n[Draw]\nDrawTime=all\n[Score]\n";
  for (int i = 0; i < RankingCount; ++i) text += RankingKey(i) + "=" + std::to_string(ranking(i)) + "\n";
  text +=
      "AllCrear=1\nWhetherExtraOpen=1\n[SystemResult]\nAllTime=123456\nPlayTime=7\n[Sound]\nWhetherMusic=" +
      std::string(music ? "1" : "0") + "\nMusicVolume=80\nSEVolume=80\n[Records]\n";
  // The other difficulties' rankings, valued from 36 on.
  int index = RankingCount;
  // The index runs on across the difficulties, so no two keys share a value under SomeScores; the
  // first key here gets ranking(36), which is 37000.
  for (const std::string_view difficulty : RecordedDifficultyNames)
    for (int i = 0; i < DifficultyRecordCount; ++i)
      text += DifficultyRecordKey(difficulty, i) + "=" + std::to_string(ranking(index++)) + "\n";
  return text;
}

// Distinct and non-zero for every index, so a lost, swapped or uncleared ranking shows up in the
// comparison: index 0 gives 1000, index 35 gives 36000.
int SomeScores(int i) {
  return 1000 * (i + 1);
}
// The state expected after the records are cleared.
int NoScores(int) {
  return 0;
}

// The member order matters: form is built from folder and messages, so both must be declared
// before it, and they outlive it on destruction. The data folder starts without a settings file; a
// test that needs one writes it before calling a handler.
struct Dialog {
  TGameFolder folder;
  TScriptedMessages messages;
  TForm1 form{folder.SettingsFile(), messages};
};

TEST(ConfingFormCreate, TicksTheBoxesFromTheFile) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nullopt: no file
    bool checkBox1;                   // music
    bool checkBox2;                   // full screen
  };
  // Besides the values, the cases vary the form of the file: "both" uses CR LF line ends, and the
  // last two check that names match in any case but only within their own section.
  const Case cases[] = {
      {"no file", std::nullopt, false, false},
      {"empty file", "", false, false},
      {"full screen only", "[Screen]\nFullScreen=1\n", false, true},
      {"music only", "[Sound]\nWhetherMusic=1\n", true, false},
      {"both", "[Screen]\r\nFullScreen=1\r\n[Sound]\r\nWhetherMusic=1\r\n", true, true},
      {"both off", GameFile(false, false, SomeScores), false, false},
      {"any non-zero is on", "[Screen]\nFullScreen=2\n[Sound]\nWhetherMusic=-1\n", true, true},
      {"malformed reads as off", "[Screen]\nFullScreen=yes\n[Sound]\nWhetherMusic=\n", false, false},
      {"names in any case", "[screen]\nfullscreen=1\n[SOUND]\nWHETHERMUSIC=1\n", true, true},
      {"key in the wrong section", "[Sound]\nFullScreen=1\n[Screen]\nWhetherMusic=1\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog d;
    if (c.file) d.folder.WriteSettings(*c.file);
    // Both boxes start ticked, so an unticked result has to come from FormCreate and not from the
    // initial state.
    d.form.CheckBox1 = d.form.CheckBox2 = true;
    d.form.FormCreate();
    EXPECT_EQ(d.form.CheckBox1, c.checkBox1);
    EXPECT_EQ(d.form.CheckBox2, c.checkBox2);
    EXPECT_TRUE(d.messages.shown.empty());
    // Reading must not create the file: it exists afterwards only if the case wrote it.
    EXPECT_EQ(d.folder.SettingsExist(), c.file.has_value());
  }
}

TEST(ConfingOk, AddsWhetherMusicWhenOnlyFullScreenIsThere) {
  Dialog d;
  d.folder.WriteSettings("[Screen]\nFullScreen=1\n");
  d.form.FormCreate();
  ASSERT_FALSE(d.form.CheckBox1);
  ASSERT_TRUE(d.form.CheckBox2);
  d.form.Button1Click();
  // The missing section goes to the end of the file and the existing lines keep their place. The
  // unticked music box is written as an explicit 0, not left out.
  EXPECT_EQ(d.folder.ReadSettings(), "[Screen]\nFullScreen=1\n[Sound]\nWhetherMusic=0\n");
  EXPECT_TRUE(d.form.CloseRequested());
  EXPECT_TRUE(d.messages.shown.empty());
  EXPECT_EQ(d.folder.DataEntries(), 1);
}

TEST(ConfingOk, WritesBothBoxesAndLeavesEveryOtherLine) {
  Dialog d;
  d.folder.WriteSettings(GameFile(true, false, SomeScores));
  d.form.FormCreate();
  // Both boxes are turned to the opposite of what was read, so each key has to change: FullScreen
  // from 1 to 0, WhetherMusic from 0 to 1.
  d.form.CheckBox2 = false;
  d.form.CheckBox1 = true;
  d.form.Button1Click();
  // Comparing the whole text also proves that the volumes, times and rankings came through
  // unchanged.
  EXPECT_EQ(d.folder.ReadSettings(), GameFile(false, true, SomeScores));
  EXPECT_TRUE(d.form.CloseRequested());
}

// A file saved with lone CR line ends (an old Mac editor) is read, and OK rewrites its own keys
// in place with the same ending instead of appending a second set that the game would never read.
TEST(ConfingOk, ReadsAndKeepsCarriageReturnLineEnds) {
  std::string file = GameFile(true, false, SomeScores);
  // GameFile writes only LF, so swapping each for CR gives a file without a single LF; the
  // expected text is converted in the same way.
  std::replace(file.begin(), file.end(), '\n', '\r');
  Dialog d;
  d.folder.WriteSettings(file);
  d.form.FormCreate();
  EXPECT_TRUE(d.form.CheckBox2);
  EXPECT_FALSE(d.form.CheckBox1);
  d.form.CheckBox1 = true;
  d.form.Button1Click();
  std::string expected = GameFile(true, true, SomeScores);
  std::replace(expected.begin(), expected.end(), '\n', '\r');
  EXPECT_EQ(d.folder.ReadSettings(), expected);
}

// Guards against saving a copy held since FormCreate. The file has zero rankings when the dialog
// opens and gets real scores before OK; a stale copy would put the zeros back. Only FullScreen may
// differ from the second version.
TEST(ConfingOk, ReadsTheFileAgainSoRankingsWrittenMeanwhileStay) {
  Dialog d;
  d.folder.WriteSettings(GameFile(false, false, NoScores));
  d.form.FormCreate();
  d.folder.WriteSettings(GameFile(false, false, SomeScores));  // the game shut down meanwhile
  d.form.CheckBox2 = true;
  d.form.Button1Click();
  EXPECT_EQ(d.folder.ReadSettings(), GameFile(true, false, SomeScores));
}

TEST(ConfingOk, WithoutTheFileWritesNothingAndCloses) {
  Dialog d;
  d.form.FormCreate();
  // The ticks differ from the defaults, so there would be something to save; even so, an absent
  // file is no error, and OK closes without a box.
  d.form.CheckBox1 = d.form.CheckBox2 = true;
  d.form.Button1Click();
  EXPECT_FALSE(d.folder.SettingsExist());
  EXPECT_EQ(d.folder.DataEntries(), 0);
  EXPECT_TRUE(d.form.CloseRequested());
  EXPECT_TRUE(d.messages.shown.empty());
}

TEST(ConfingCancel, LeavesTheFileByteIdentical) {
  Dialog d;
  // A comment, spaces around the equals sign, a blank line and a last line without an ending:
  // details that a rewrite could easily normalise, so even saving the same values might show.
  const std::string file = "; kept as it is\r\n[Screen]\r\nFullScreen = 0\r\n\r\n[Sound]\r\nWhetherMusic=1";
  d.folder.WriteSettings(file);
  d.form.FormCreate();
  // Both boxes are changed first, so a Cancel that saved would alter the file.
  d.form.CheckBox1 = false;
  d.form.CheckBox2 = true;
  d.form.Button2Click();
  EXPECT_TRUE(d.form.CloseRequested());
  EXPECT_EQ(d.folder.ReadSettings(), file);
  EXPECT_EQ(d.folder.DataEntries(), 1);
  EXPECT_TRUE(d.messages.shown.empty());
}

// The checks here do not stop the test, and the box is taken by reference, so callers first assert
// the number of boxes shown before indexing into the list.
void ExpectBox(const TScriptedMessages::Box& box, std::string_view text, std::string_view caption,
               TMessageButtons buttons) {
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.caption, caption);
  EXPECT_EQ(box.buttons, buttons);
}

TEST(ConfingClearRecords, CancelInTheConfirmationWritesNothingAndShowsNoSecondBox) {
  Dialog d;
  const std::string file = GameFile(true, true, SomeScores);
  d.folder.WriteSettings(file);
  // Answers only the confirmation. Had the handler gone on, a second box would be recorded and the
  // rankings would be zero.
  d.messages.answers = {TMessageResult::Cancel};
  d.form.Button3Click();
  ASSERT_EQ(d.messages.shown.size(), 1u);
  ExpectBox(d.messages.shown[0], "スコアデータを削除します。よろしいですかな？", "確認",
            TMessageButtons::OkCancel);
  EXPECT_EQ(d.folder.ReadSettings(), file);
  EXPECT_EQ(d.folder.DataEntries(), 1);
  EXPECT_FALSE(d.form.CloseRequested());
}

// No answer is queued, so the confirmation gets OK from the empty queue. FormCreate is not called
// either: clearing works on the file alone and does not depend on the boxes having been read. Both
// switches are 1 in the file and must still be 1 afterwards, although the form's boxes were never
// set.
TEST(ConfingClearRecords, ZeroesEveryDifficultysRankingsAndNothingElse) {
  Dialog d;
  d.folder.WriteSettings(GameFile(true, true, SomeScores));
  d.form.Button3Click();
  EXPECT_EQ(d.folder.ReadSettings(), GameFile(true, true, NoScores));
  ASSERT_EQ(d.messages.shown.size(), 2u);
  ExpectBox(d.messages.shown[0], "スコアデータを削除します。よろしいですかな？", "確認",
            TMessageButtons::OkCancel);
  ExpectBox(d.messages.shown[1], "削除しました", "終了", TMessageButtons::Ok);
  EXPECT_FALSE(d.form.CloseRequested());
  EXPECT_EQ(d.folder.DataEntries(), 1);
}

// The game's own options (sections Options and Keys) are nothing to the dialog: OK and clearing
// the records leave them as they were, byte for byte.
TEST(ConfingOk, LeavesThePlayersOptionsAndKeysUntouched) {
  const std::string options =
      "[Options]\nWindowScale=3\nSmoothScaling=1\nBgmVolume=40\nSeVolume=70\nShowFps=0\n"
      "[Keys]\nShot=C\nBomb=V\nSlow=Left Shift\nPause=Q\nQuit=F2\nPadShot=x\nPadBomb=y\n"
      "PadSlow=leftshoulder\nPadPause=back\n";
  Dialog d;
  d.folder.WriteSettings(GameFile(true, false, SomeScores) + options);
  d.form.FormCreate();
  // Clearing and OK run one after the other on the same file, so the two extra sections have to
  // survive two rewrites.
  d.form.Button3Click();
  d.form.CheckBox2 = false;
  d.form.CheckBox1 = true;
  d.form.Button1Click();
  EXPECT_EQ(d.folder.ReadSettings(), GameFile(false, true, NoScores) + options);
  // Parses the rewritten file as well, to show that the options can still be read as values and
  // not only that their text is intact.
  const TPlayerOptions read = ReadSettings(d.folder.SettingsFile().string()).Options;
  EXPECT_EQ(read.WindowScale, 3);
  EXPECT_EQ(read.Keys[0], "C");
}

TEST(ConfingClearRecords, AddsMissingRankingKeysInTheGamesOrder) {
  Dialog d;
  // One ranking key is present, ahead of another key of its section, and a blank line separates
  // the next section. This fixes three things: the present key is zeroed where it stands, the
  // missing ones follow the section's last key, and the blank line stays after them.
  d.folder.WriteSettings("[Score]\nScore2_1_1=500\nAllCrear=1\n\n[Sound]\nWhetherMusic=1\n");
  d.form.Button3Click();
  std::string expected = "[Score]\nScore2_1_1=0\nAllCrear=1\n";
  for (int i = 0; i < RankingCount; ++i) {
    // Score2_1_1 already has its line above, so it must not be added a second time.
    if (RankingKey(i) != "Score2_1_1") expected += RankingKey(i) + "=0\n";
  }
  expected += "\n[Sound]\nWhetherMusic=1\n" + configtest::ClearedRecordsSection();
  EXPECT_EQ(d.folder.ReadSettings(), expected);
}

// The confirmation is answered OK by the empty queue, then the normal report follows: with no file
// there are no records to clear, which counts as success.
TEST(ConfingClearRecords, WithoutTheFileStillReportsDeletedAndCreatesNothing) {
  Dialog d;
  d.form.Button3Click();
  ASSERT_EQ(d.messages.shown.size(), 2u);
  ExpectBox(d.messages.shown[1], "削除しました", "終了", TMessageButtons::Ok);
  EXPECT_FALSE(d.folder.SettingsExist());
  EXPECT_EQ(d.folder.DataEntries(), 0);
}

TEST(ConfingClearRecords, OkAfterClearingKeepsTheClearedRankings) {
  Dialog d;
  d.folder.WriteSettings(GameFile(false, false, SomeScores));
  d.form.FormCreate();
  // FormCreate ran before the clearing, so OK must not bring back the scores that were in the file
  // at that time.
  d.form.Button3Click();
  d.form.CheckBox1 = true;
  d.form.Button1Click();
  EXPECT_EQ(d.folder.ReadSettings(), GameFile(false, true, NoScores));
}

TEST(ConfingSettingsInitialise, DoesNothing) {
  Dialog d;
  const std::string file = GameFile(true, false, SomeScores);
  d.folder.WriteSettings(file);
  d.form.FormCreate();
  // Makes the form differ from the file, so a save hidden in this handler would be noticed.
  d.form.CheckBox1 = true;
  d.form.Button4Click();
  EXPECT_EQ(d.folder.ReadSettings(), file);
  EXPECT_TRUE(d.messages.shown.empty());
  EXPECT_FALSE(d.form.CloseRequested());
}

// A settings file that is there but cannot be read or replaced is not taken for an absent one:
// the player is told, and the dialog stays open.
TEST(ConfingFailures, AFileThatCannotBeWrittenIsReported) {
  struct Case {
    const char* name;
    std::function<void(const TGameFolder&)> make;
  };
  // Both cases leave something at the path of the settings file: a directory, which cannot be
  // opened as a file, and a file one byte over TIniFile::MaxBytes.
  const Case cases[] = {
      {"a folder in the file's place",
       [](const TGameFolder& f) { std::filesystem::create_directory(f.SettingsFile()); }},
      {"too large to read",
       [](const TGameFolder& f) { f.WriteSettings(std::string(TIniFile::MaxBytes + 1, ';')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog d;
    c.make(d.folder);
    d.form.CheckBox2 = true;
    d.form.Button1Click();
    ASSERT_EQ(d.messages.shown.size(), 1u);
    ExpectBox(d.messages.shown[0], SaveFailedText, FailureCaption, TMessageButtons::Ok);
    EXPECT_FALSE(d.form.CloseRequested());

    // Emptied so that the count below covers the clearing alone: the confirmation, then the
    // failure text in place of the usual report.
    d.messages.shown.clear();
    d.form.Button3Click();
    ASSERT_EQ(d.messages.shown.size(), 2u);
    ExpectBox(d.messages.shown[1], ClearFailedText, FailureCaption, TMessageButtons::Ok);
    // The only entry is still the folder or the oversized file, so neither failed attempt left a
    // temporary file behind.
    EXPECT_EQ(d.folder.DataEntries(), 1);
  }
}

}  // namespace
