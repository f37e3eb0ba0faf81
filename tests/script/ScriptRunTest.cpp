// The stage runner on small stage files, headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestDialects.h"
#include "common/GameWorld.h"
#include "core/TextEncoding.h"

namespace fs = std::filesystem;

namespace {

// The stage runner of a whole headless game, its stage files in the world's scratch folder.
class ScriptRunTest : public worldtest::GameWorld {
 protected:
  // Writes a stage whose declaration part lists OPENING and MAIN, replacing an earlier file of
  // that number. The two bodies go in as they are, so each statement passed needs its own
  // semicolon and line break. The last parameter lands between TYPE and END only: a procedure
  // declared there still needs its body, which a test appends to the file afterwards.
  void writeStage(int n, const std::string& main, const std::string& opening = "",
                  const std::string& extra = "") {
    std::ofstream(root_ / "data" / "Script" / ("Stage" + std::to_string(n) + ".txt"))
        << "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\n"
        << extra << "END;\nIMPLEMENTATION\n"
        << "PROCEDURE OPENING;\nBEGIN\n"
        << opening << "END;\n"
        << "PROCEDURE MAIN;\nBEGIN\n"
        << main << "END;\n";
  }

  // The path is a copy, while the names below are references, so a test reads and sets the very
  // objects the runner works on.
  fs::path root_ = folder.Path();
  TPlayField& field_ = field;
  PlaySession& session_ = session;
  TState& state_ = state;
  TScriptRun& run_ = runner;
};

// The counter goes up before the walk: it is 0 after the load, and the first walk already reads
// TIME as 1.
TEST_F(ScriptRunTest, TimeIsOneOnTheFirstFrameAndSetMainCountRestartsIt) {
  writeStage(1, "IF TIME = 1 THEN SETSTAGEOPENINGTEXTURE1(0);\nIF TIME = 5 THEN SETMAINCOUNT(0);\n");
  run_.LoadStage(1);
  ASSERT_TRUE(run_.Loaded);
  EXPECT_EQ(run_.MainCount, 0);
  run_.RunFrame();
  EXPECT_EQ(run_.MainCount, 1);
  // Frames two to five. In the fifth the counter rises to 5, the condition holds and the walk
  // writes 0, which stands because nothing is added after the walk.
  for (int i = 0; i < 4; ++i) run_.RunFrame();
  EXPECT_EQ(run_.MainCount, 0) << "SETMAINCOUNT(0) in the frame of TIME 5";
  run_.RunFrame();
  EXPECT_EQ(run_.MainCount, 1) << "TIME reads 1 in the next frame";
}

// TIME is 1 and 2 in the first two frames, so the condition first holds in the third.
TEST_F(ScriptRunTest, StageClearStartsTheTally) {
  writeStage(1, "IF TIME = 3 THEN STAGEADJUSTMENT;\n");
  run_.LoadStage(1);
  for (int i = 0; i < 2; ++i) run_.RunFrame();
  EXPECT_FALSE(session_.ClearActive);
  run_.RunFrame();
  EXPECT_TRUE(session_.ClearActive);
  // The full 300 is still there after the frame that set it: that frame takes nothing off the
  // countdown.
  EXPECT_EQ(session_.ClearCountdown, 300);
}

// OPENING runs inside LoadStage, so its effects are checked before any RunFrame.
TEST_F(ScriptRunTest, OpeningKnowsShotModeButMainDoesNot) {
  field_.ShotMode = ShotMode::SIDEWAYS;
  // Neither starting value is one that the first load should leave, so a command that did nothing
  // would show up.
  field_.PlayFieldOriginX = 7;
  writeStage(1, "SETSHOTMODE(SLANT);\n", "SETLOOP(TRUE);\nSETSHOTMODE(VERTICAL);\nNOVELMODE(MAIN);\n");
  run_.LoadStage(1);
  EXPECT_EQ(field_.ShotMode, ShotMode::VERTICAL);
  EXPECT_EQ(field_.PlayFieldOriginX, 30);
  EXPECT_EQ(run_.Mode, RunnerMode::ModeGame) << "NOVELMODE inside OPENING is undone by the end of the load";
  run_.RunFrame();
  EXPECT_EQ(field_.ShotMode, ShotMode::VERTICAL) << "SETSHOTMODE in Main does nothing";
  writeStage(2, "", "SETSHOTMODE(SIDEWAYS);\n");
  run_.Unload();
  run_.LoadStage(2);
  EXPECT_EQ(field_.ShotMode, ShotMode::SIDEWAYS);
  EXPECT_EQ(field_.PlayFieldOriginX, 30) << "only VERTICAL resets the origin";
}

TEST_F(ScriptRunTest, ForBodyRunsOncePerWalkInTheStageDialect) {
  // The stage dialect executes neither FOR nor its END marker: the body runs once per walk.
  writeStage(1, "FOR K := 1 TO 10 DO BEGIN\nSETMAINCOUNT(100);\nSTAGEADJUSTMENT;\nEND;\n");
  run_.LoadStage(1);
  run_.RunFrame();
  // The counter went from 0 to 1 before the walk, so the 100 written by the body is what remains.
  EXPECT_EQ(run_.MainCount, 100);
  EXPECT_TRUE(session_.ClearActive);
}

// This file ends after its declarations, with no procedure body at all. It still counts as loaded,
// and the counter rises once a frame with nothing to walk.
TEST_F(ScriptRunTest, StageWithoutMainOnlyCountsFrames) {
  std::ofstream(root_ / "data" / "Script" / "Stage3.txt") << "TYPE\nPROCEDURE OPENING;\nEND;\n";
  run_.LoadStage(3);
  ASSERT_TRUE(run_.Loaded);
  for (int i = 0; i < 3; ++i) run_.RunFrame();
  EXPECT_EQ(run_.MainCount, 3);
}

// A missing stage file changes nothing, and is named once: without it the stage would start
// with no enemies, no banner and no end, and nothing saying why.
TEST_F(ScriptRunTest, MissingStageFileChangesNothingAndIsNamedOnce) {
  // A good stage is loaded and run for two frames first, so that the failed loads have a counter
  // and a procedure table to leave alone.
  writeStage(1, "");
  CapturedErrors captured;
  run_.LoadStage(1);
  run_.RunFrame();
  run_.RunFrame();
  run_.LoadStage(9);
  // The second attempt at the same missing file must add no report, so the count below stays at
  // one.
  run_.LoadStage(9);
  EXPECT_EQ(run_.MainCount, 2);
  EXPECT_TRUE(run_.Procedures.Find("MAIN"));
  ASSERT_EQ(captured.Reports.size(), 1u);
  EXPECT_EQ(captured.Reports[0].File, "data/Script/Stage9.txt");
  EXPECT_NE(captured.Reports[0].Reason.find("missing"), std::string::npos) << captured.Reports[0].Reason;
}

TEST_F(ScriptRunTest, PauseStopsTheTimeline) {
  writeStage(1, "");
  run_.LoadStage(1);
  run_.RunFrame();
  // The mode is set directly, as no command is needed for a pause. Frames run in it leave the
  // counter at 1, and the next game frame goes on to 2 with no jump for the time paused.
  run_.Mode = RunnerMode::ModePause;
  run_.RunFrame();
  run_.RunFrame();
  EXPECT_EQ(run_.MainCount, 1);
  run_.Mode = RunnerMode::ModeGame;
  run_.RunFrame();
  EXPECT_EQ(run_.MainCount, 2);
}

// A dialogue command naming an unknown procedure leaves the mode as it was; a known one switches
// the mode and sets up the dialogue from its first line.
TEST_F(ScriptRunTest, DialogueCommandsNeedAProcedure) {
  writeStage(1, "IF TIME = 1 THEN NOVELMODE(NOSUCHSCENE);\nIF TIME = 2 THEN ADVMODE(SCENE);\n", "",
             "PROCEDURE SCENE;\n");
  {
    // Adds the body of SCENE, which so far is only declared. The stream is a temporary, closed at
    // the end of the statement, so the text is on disk before LoadStage reads it.
    std::ofstream(root_ / "data" / "Script" / "Stage1.txt", std::ios::app)
        << "PROCEDURE SCENE;\nBEGIN\nEND;\n";
  }
  run_.LoadStage(1);
  // A value other than 0, so that the check at the end proves ADVMODE set it.
  state_.Overlays.WindowFrames = -1;
  run_.RunFrame();
  EXPECT_EQ(run_.Mode, RunnerMode::ModeGame);
  run_.RunFrame();
  EXPECT_EQ(run_.Mode, RunnerMode::ModeAdv);
  // Compares addresses: the dialogue reads the procedure held in the table, not a copy of it.
  EXPECT_EQ(run_.DialogueLines, run_.Procedures.Find("SCENE"));
  EXPECT_EQ(run_.DialogueIndex, 0);
  EXPECT_EQ(state_.Overlays.WindowFrames, 0);
}

TEST_F(ScriptRunTest, NamedValuesAndProcedureCalls) {
  // A called procedure reads its argument and the stage's named values.
  writeStage(1, "SETUP(TIME + 4);\n", "", "PROCEDURE SETUP(N: SINGLE);\n");
  {
    std::ofstream(root_ / "data" / "Script" / "Stage1.txt", std::ios::app)
        << "PROCEDURE SETUP(N: SINGLE);\nBEGIN\nIF N = TRUE + 4 THEN SETMAINCOUNT(40);\nEND;\n";
  }
  run_.LoadStage(1);
  run_.RunFrame();
  EXPECT_EQ(run_.MainCount, 40) << "TIME 1 + 4 = TRUE + 4";
  // TIME is now 41, so N is 45 and no longer equals TRUE + 4, which is 5. The condition fails and
  // the counter just moves on from 40.
  run_.RunFrame();
  EXPECT_EQ(run_.MainCount, 41);
}

// The literal must arrive as an exact integer: a float would round 2147483647 up to 2147483648,
// which does not fit the counter.
TEST_F(ScriptRunTest, TimeWrapsAtTheTopOfItsRange) {
  writeStage(1, "IF TIME = 1 THEN SETMAINCOUNT(2147483647);\n");
  run_.LoadStage(1);
  run_.RunFrame();
  EXPECT_EQ(run_.MainCount, 2147483647);
  run_.RunFrame();
  // Written as a subtraction because 2147483648 is no int literal, so its negative cannot be
  // written directly as an int.
  EXPECT_EQ(run_.MainCount, -2147483647 - 1);
  run_.RunFrame();
  EXPECT_EQ(run_.MainCount, -2147483647);
}

// Mistakes a stage file can hold, each reported once when the stage loads, with where it is.
TEST_F(ScriptRunTest, StructuralMistakesAreReportedWhenTheStageLoads) {
  const std::string head = "TYPE\nPROCEDURE MAIN;\nEND;\nIMPLEMENTATION\n";
  struct Case {
    // A std::string, since one case holds a zero byte that would end a C string early; the stream
    // then writes the text at its full length.
    std::string file;
    const char* procedure;
    int index;  // statement index in the procedure, -1 for the file as a whole
    const char* reason;
  };
  // BEGIN counts as statement 0, so the first statement after it has index 1, and NOSUCH, which
  // follows SETLOOP, has index 2. VAR stands before BEGIN and takes index 0 itself.
  const Case cases[] = {
      {"", "", -1, "holds no statements"},
      {"  // only a comment\n", "", -1, "holds no statements"},
      {head + "PROCEDURE MAIN;\nBEGIN\n// " + '\0' + "\nEND;\n", "", -1, "not text"},
      {"TYPE\nPROCEDURE OPENING;\nEND;\nIMPLEMENTATION\nPROCEDURE OPENING;\nBEGIN\nEND;\n", "", -1,
       "no procedure MAIN"},
      {head + "PROCEDURE MAIN;\nBEGIN\nSETMAINCOUNT(1);\n", "MAIN", -1, "no balanced BEGIN"},
      {head + "PROCEDURE MAIN;\nBEGIN\nIF TIME = 1 THEN\nEND;\n", "MAIN", 1, "IF without its block"},
      {head + "PROCEDURE MAIN;\nBEGIN\nFOR K := 1 TO 2 DO END;\n", "MAIN", 1, "FOR without its block"},
      {head + "PROCEDURE MAIN;\nBEGIN\nWHILE TIME < 5 DO SETMAINCOUNT(1);\nEND;\n", "MAIN", 1, "no WHILE"},
      {head + "PROCEDURE MAIN;\nVAR\nK: SINGLE;\nBEGIN\nEND;\n", "MAIN", 0, "VAR in MAIN"},
      {head + "PROCEDURE MAIN;\nBEGIN\nK := 3;\nEND;\n", "MAIN", 1, "cannot assign in MAIN"},
      {"TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nEND;\nIMPLEMENTATION\nPROCEDURE OPENING;\nBEGIN\n"
       "SETLOOP(TRUE);\nNOSUCH(1, 2);\nEND;\nPROCEDURE MAIN;\nBEGIN\nEND;\n",
       "OPENING", 2, "no procedure NOSUCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(root_ / "data" / "Script" / "Stage1.txt", std::ios::binary) << c.file;
    // A new capture for each case, so the count starts from zero.
    CapturedErrors captured;
    run_.Unload();
    run_.LoadStage(1);
    // The message is built only when the count is not one, so the list is then either empty or has
    // a second entry to show.
    ASSERT_EQ(captured.Reports.size(), 1u) << (captured.Reports.empty() ? "" : captured.Reports[1].Reason);
    const ScriptErrorReport& r = captured.Reports[0];
    EXPECT_EQ(r.File, "data/Script/Stage1.txt");
    EXPECT_EQ(r.Procedure, c.procedure);
    EXPECT_EQ(r.Index, c.index);
    EXPECT_NE(r.Reason.find(c.reason), std::string::npos) << r.Reason;
    EXPECT_TRUE(run_.Loaded) << "the game goes on";
    for (int frame = 0; frame < 3; ++frame) run_.RunFrame();
    EXPECT_EQ(captured.Reports.size(), 1u) << "reported at load, not again in every frame";
  }
}

// Both encodings must end up as the same statements, held as Shift_JIS.
TEST_F(ScriptRunTest, AStageSavedAsUtf8WithAByteOrderMarkReadsLikeShiftJis) {
  const std::string text =
      "TYPE\nPROCEDURE MAIN;\nPROCEDURE SCENE;\nEND;\nIMPLEMENTATION\nPROCEDURE MAIN;\nBEGIN\n"
      "IF TIME = 2 THEN SETMAINCOUNT(50);\nEND;\nPROCEDURE SCENE;\nBEGIN\n@星の糸を織る夜;\nEND;\n";
  std::ofstream(root_ / "data" / "Script" / "Stage1.txt", std::ios::binary) << "\xEF\xBB\xBF" << text;
  std::ofstream(root_ / "data" / "Script" / "Stage2.txt", std::ios::binary) << Utf8ToShiftJis(text);
  CapturedErrors captured;
  run_.LoadStage(1);
  // Taken by value, because Unload empties the table before the comparison with the second stage.
  const TStatementList fromUtf8 = *run_.Procedures.Find("SCENE")->Statements;
  run_.RunFrame();
  run_.RunFrame();
  EXPECT_EQ(run_.MainCount, 50) << "the first statement is read, not garbled by the mark";
  run_.Unload();
  run_.LoadStage(2);
  EXPECT_EQ(fromUtf8, *run_.Procedures.Find("SCENE")->Statements);
  // Index 1 is the dialogue line, after BEGIN at index 0.
  EXPECT_EQ(fromUtf8[1], Utf8ToShiftJis("@星の糸を織る夜;"));
  EXPECT_TRUE(captured.Reports.empty());
}

TEST_F(ScriptRunTest, UnloadEmptiesTheStage) {
  writeStage(1, "");
  run_.LoadStage(1);
  // Differs from the -1 expected after the reset.
  state_.Overlays.StageBannerTimer = 5;
  run_.Unload();
  EXPECT_EQ(run_.Procedures.Count(), 0u);
  EXPECT_TRUE(run_.StatementStore.empty());
  EXPECT_EQ(state_.Overlays.StageBannerTimer, -1) << "the play state was reset";
  EXPECT_TRUE(run_.Loaded) << "Unload leaves Loaded and Mode to the caller";
}

}  // namespace

// The game's log names the checker's three-mistake fixture at the same lines orbweave_check does.
TEST_F(ScriptRunTest, TheGameReportsScriptMistakesAtTheirLinesWhenTheStageLoads) {
  // Without the overwrite option copy_file throws if the folder already holds a Stage1.txt.
  fs::copy_file(OW_TEST_DIR "/fixtures/three_mistakes.txt", root_ / "data" / "Script" / "Stage1.txt",
                fs::copy_options::overwrite_existing);
  CapturedErrors captured;
  run_.LoadStage(1);
  std::vector<std::string> lines;
  // The first 26 characters are the path (22) and a two-digit line number between colons (4). The
  // reason after them is cut off, so its wording can change freely.
  for (const ScriptErrorReport& r : captured.Reports) lines.push_back(FormatScriptErrorLine(r).substr(0, 26));
  // The order counts too: reports come in the order the checks find the mistakes, here from the
  // bottom of the file up.
  EXPECT_EQ(lines, (std::vector<std::string>{"data/Script/Stage1.txt:30:", "data/Script/Stage1.txt:23:",
                                             "data/Script/Stage1.txt:17:"}));
  for (int frame = 0; frame < 100; ++frame) run_.RunFrame();
  EXPECT_EQ(captured.Reports.size(), 3u) << "the walks add nothing: every mistake was said at load";
}
