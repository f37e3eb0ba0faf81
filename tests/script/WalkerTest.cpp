// The statement walker: TIME guards, GOTO, calls with shared locals, FOR in both dialects,
// jumps past the end, runaway scripts and the reporting of script errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestDialects.h"

namespace {

// A stage file with a TYPE section for the given procedures and their bodies.
std::string StageSource(std::initializer_list<const char*> names, const std::string& bodies) {
  std::string source = "TYPE\n";
  for (const char* name : names) source += std::string("PROCEDURE ") + name + ";\n";
  return source + "END;\nIMPLEMENTATION\n" + bodies;
}

}  // namespace

TEST(StageWalk, TimeGuardedStatementRunsInItsFrameOnly) {
  CapturedErrors errors;
  TestStage stage(StageSource({"MAIN"}, R"(
PROCEDURE MAIN;
BEGIN
  IF TIME = 2 THEN MARK(7);
  IF TIME >= 3 THEN BEGIN
    MARK(8);
    MARK(9);
  END;
END;
)"));
  stage.Frame();
  EXPECT_TRUE(stage.Marks.empty());
  stage.Frame();
  EXPECT_EQ(stage.Marks, (std::vector<int>{7}));
  stage.Frame();
  stage.Frame();
  EXPECT_EQ(stage.Marks, (std::vector<int>{7, 8, 9, 8, 9}));
  EXPECT_TRUE(errors.Reports.empty());
}

TEST(StageWalk, GotoJumpsToTheWrittenIndex) {
  CapturedErrors errors;
  // Prepared MAIN: 0 BEGIN; 1 MARK(1); 2 GOTO(4); 3 MARK(2); 4 MARK(3); 5 GOTO(X)(7); 6 MARK(4); 7 END;
  TestStage stage(StageSource({"MAIN"},
                              "PROCEDURE MAIN;\nBEGIN\nMARK(1);\nGOTO(4);\nMARK(2);\nMARK(3);\n"
                              "GOTO(X)(7);\nMARK(4);\nEND;\n"));
  ASSERT_TRUE(stage.Frame());
  EXPECT_EQ(stage.Marks, (std::vector<int>{1, 3}));
  EXPECT_TRUE(errors.Reports.empty());
}

TEST(StageWalk, ProcedureCallBindsArgumentsAndSharesLocals) {
  CapturedErrors errors;
  TestStage stage(StageSource({"MAIN", "ADD(A, B: SINGLE)", "COUNTER"}, R"(
PROCEDURE MAIN;
BEGIN
  ADD(1+1, TIME);
  COUNTER;
  COUNTER;
  ADD(5);
  ADD(7,8,9);
  ADD();
END;
PROCEDURE ADD(A, B: SINGLE);
BEGIN
  SHOW(A*10+B);
END;
PROCEDURE COUNTER;
VAR N: SINGLE;
BEGIN
  N := N + 1;
  SHOW(N);
END;
)"));
  stage.Frame();
  // ADD(5) binds only A (B keeps 1 from the call before); extra arguments are dropped; ADD() binds nothing.
  EXPECT_EQ(stage.Shown, (std::vector<float>{21, 1, 2, 51, 78, 78}));
  stage.Shown.clear();
  stage.Frame();
  // A VAR local keeps its value from one call, and one frame, to the next.
  EXPECT_EQ(stage.Shown, (std::vector<float>{22, 3, 4, 52, 78, 78}));
  EXPECT_EQ(stage.Walker.CurrentLocals, nullptr);  // restored after every call
  EXPECT_TRUE(errors.Reports.empty());
}

TEST(StageWalk, LoopsAreInertAndAssignmentNeedsALocal) {
  CapturedErrors errors;
  TestStage stage(StageSource({"MAIN", "SUB"}, R"(
PROCEDURE MAIN;
VAR I: SINGLE;
BEGIN
  FOR I := 0 TO 3 DO BEGIN
    MARK(1);
  END;
  I := 5;
  SHOW(I);
  SUB;
  EXIT;
  MARK(2);
END;
PROCEDURE SUB;
VAR J: SINGLE;
BEGIN
  FOR J := 0 TO 3 DO BEGIN
    SHOW(J);
  END;
  J := 5;
  SHOW(J);
END;
)"));
  ASSERT_TRUE(stage.Frame());
  // The stage executes neither FOR, END markers nor EXIT: a loop body runs once per walk. At the
  // top level there is no variable to assign or read, so I stays unknown (0). In a call the FOR
  // preset still sets J to its start value.
  EXPECT_EQ(stage.Marks, (std::vector<int>{1, 2}));
  EXPECT_EQ(stage.Shown, (std::vector<float>{0, 0, 5}));
  EXPECT_TRUE(errors.Reports.empty());
}

TEST(EnemyWalk, ForRunsItsBodyWithTheVariableIncrementedFirst) {
  CapturedErrors errors;
  TestStage stage(StageSource({"E"}, R"(
PROCEDURE E;
VAR I: SINGLE;
    J: SINGLE;
BEGIN
  FOR I := 0 TO 3 DO BEGIN
    SHOW(I);
  END;
  SHOW(I + 100);
  FOR J := 5 TO 5 DO BEGIN
    SHOW(-1);
  END;
END;
)"));
  TestEnemy enemy(stage.Procedures, *stage.Procedures.Find("E"));
  ASSERT_TRUE(enemy.Frame());
  EXPECT_EQ(enemy.Shown, (std::vector<float>{1, 2, 3, 103}));  // exactly 3 runs; I keeps 3
  enemy.Shown.clear();
  ASSERT_TRUE(enemy.Frame());  // the preset starts every loop afresh
  EXPECT_EQ(enemy.Shown, (std::vector<float>{1, 2, 3, 103}));
  EXPECT_TRUE(errors.Reports.empty());
}

TEST(EnemyWalk, SharedVariablesExitAndFallThrough) {
  CapturedErrors errors;
  TestStage stage(StageSource({"E"}, R"(
PROCEDURE E;
VAR A: SINGLE;
BEGIN
  SHOW(A);
  A := A + 5;
  NOSUCH := 1;
  IF A > 7 THEN EXIT;
  SHOW(COUNT);
END;
)"));
  TSecondStringList2& procedure = *stage.Procedures.Find("E");
  TestEnemy first(stage.Procedures, procedure);
  TestEnemy second(stage.Procedures, procedure);
  first.Frame();   // shows A = 0, sets 5, shows COUNT 1
  second.Frame();  // sees the 5 written by the first enemy, sets 10 and leaves
  EXPECT_EQ(first.Shown, (std::vector<float>{0, 1}));
  EXPECT_EQ(second.Shown, (std::vector<float>{5}));
  // The assignment to a missing name fell through to the following rows (and the call).
  EXPECT_NE(std::find(first.Unclaimed_.begin(), first.Unclaimed_.end(), "NOSUCH:=1;"),
            first.Unclaimed_.end());
  EXPECT_TRUE(errors.Reports.empty());
}

TEST(JumpPastTheEnd, ErrorForTheStageEndOfWalkForEnemies) {
  CapturedErrors errors;
  TestStage stage(StageSource({"MAIN"}, "PROCEDURE MAIN;\nBEGIN\nMARK(1);\nGOTO(9);\nMARK(2);\nEND;\n"));
  EXPECT_FALSE(stage.Frame());
  EXPECT_EQ(stage.Marks, (std::vector<int>{1}));
  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_EQ(errors.Reports[0].Procedure, "MAIN");
  EXPECT_EQ(errors.Reports[0].Index, 2);
  EXPECT_EQ(errors.Reports[0].Statement, "GOTO(9);");

  TestEnemy enemy(stage.Procedures, *stage.Procedures.Find("MAIN"));
  EXPECT_TRUE(enemy.Frame());  // the enemy dialect simply ends its walk
  EXPECT_EQ(errors.Reports.size(), 1u);
}

TEST(ScriptErrors, ReportedOnceWithTheirPlaceAndTheWalkEnds) {
  CapturedErrors errors;
  TestStage stage(StageSource({"MAIN", "SUB"}, R"(
PROCEDURE MAIN;
BEGIN
  MARK(1);
  SUB;
  MARK(2);
END;
PROCEDURE SUB;
VAR Q: SINGLE;
BEGIN
  Q := 1/0;
END;
)"));
  for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(stage.Frame());
  EXPECT_EQ(stage.Marks, (std::vector<int>{1, 1, 1}));  // the rest of each frame's walk is abandoned
  ASSERT_EQ(errors.Reports.size(), 1u);                 // once, not every frame
  const ScriptErrorReport& report = errors.Reports[0];
  EXPECT_EQ(report.File, "test.txt");
  EXPECT_EQ(report.Procedure, "SUB");  // the innermost procedure
  EXPECT_EQ(report.Index, 3);
  EXPECT_EQ(report.Statement, "Q:=1/0;");
  EXPECT_EQ(report.Reason, "division by zero");
  EXPECT_EQ(report.Place, (SourcePlace{16, 3}));  // where "Q := 1/0;" is written
  EXPECT_EQ(stage.Walker.CurrentLocals, nullptr);
  EXPECT_EQ(FormatScriptErrorLine(report),
            "test.txt:16:3: error: division by zero [procedure SUB, statement 3 \"Q:=1/0;\"]");
}

TEST(ScriptErrors, RunawayScriptsAndMalformedStatementsEndTheirWalk) {
  struct Case {
    const char* body;
    const char* reason;
  };
  const Case cases[] = {
      {"GOTO(1);", "statements in one walk"},  // an endless loop
      {"SELF;", "nested too deeply"},          // endless recursion
      {"GOTO(X);", "unreadable statement number"},
      {"GOTO(-1);", "negative statement number"},
      {"MARK(1.5);", "is not an integer"},
  };
  for (const Case& c : cases) {
    CapturedErrors errors;
    TestStage stage(StageSource({"MAIN", "SELF"}, std::string("PROCEDURE MAIN;\nBEGIN\n") + c.body +
                                                      "\nEND;\nPROCEDURE SELF;\nBEGIN\nSELF;\nEND;\n"));
    stage.Walker.SetStatementLimit(10000);
    EXPECT_FALSE(stage.Frame()) << c.body;
    ASSERT_EQ(errors.Reports.size(), 1u) << c.body;
    EXPECT_NE(errors.Reports[0].Reason.find(c.reason), std::string::npos) << errors.Reports[0].Reason;
    EXPECT_EQ(stage.Walker.CurrentLocals, nullptr);
  }
}

// Only the walker whose walk ran past the limit knows it (its owner then stops): the procedure
// itself is not marked, so every other enemy or bullet made from it goes on walking it.
TEST(ScriptErrors, ARunawayWalkIsCutAtTheLimitAndOnlyItsWalkerKnows) {
  CapturedErrors errors;
  TestStage stage(StageSource({"MAIN"}, "PROCEDURE MAIN;\nBEGIN\nMARK(1);\nGOTO(1);\nEND;\n"));
  stage.Walker.SetStatementLimit(10000);
  EXPECT_FALSE(stage.Frame());
  EXPECT_TRUE(stage.Walker.RanAway());
  EXPECT_EQ(stage.Marks.size(), 5000u) << "cut at the limit, two statements a turn";
  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_NE(errors.Reports[0].Reason.find("loop without end"), std::string::npos);

  TestEnemy enemy(stage.Procedures, *stage.Procedures.Find("MAIN"));
  enemy.Walker.SetStatementLimit(100);
  EXPECT_FALSE(enemy.Frame());
  EXPECT_FALSE(enemy.Unclaimed_.empty()) << "another walker of the procedure still walks it";
  EXPECT_TRUE(enemy.Walker.RanAway());

  // A walk ended by another error did not run away, and a walk that ends well clears the mark.
  TestStage bad(StageSource({"MAIN"}, "PROCEDURE MAIN;\nBEGIN\nIF TIME = 2 THEN MARK(X);\nEND;\n"));
  EXPECT_TRUE(bad.Frame());
  EXPECT_FALSE(bad.Frame());
  EXPECT_FALSE(bad.Walker.RanAway());
  EXPECT_TRUE(stage.Walker.Run(*bad.Procedures.Find("MAIN")));
  EXPECT_FALSE(stage.Walker.RanAway());
}

// No finite loop a stage would write is cut: 100,000 turns of a five-statement body.
TEST(EnemyWalk, AHundredThousandTurnsOfAFiveStatementBodyComplete) {
  CapturedErrors errors;
  TestStage stage(StageSource({"E"}, R"(
PROCEDURE E;
VAR I: SINGLE;
    A: SINGLE;
BEGIN
  FOR I := 0 TO 100000 DO BEGIN
    A := A + 2;
    A := A + 2;
    A := A - 1;
    A := A - 1;
    A := A - 1;
  END;
  SHOW(A);
  SHOW(I);
END;
)"));
  TestEnemy enemy(stage.Procedures, *stage.Procedures.Find("E"));
  EXPECT_TRUE(enemy.Frame());
  EXPECT_FALSE(enemy.Walker.RanAway());
  EXPECT_EQ(enemy.Shown, (std::vector<float>{100000, 100000}));
  EXPECT_TRUE(errors.Reports.empty());
}

TEST(ScriptErrors, BlocksWithoutAnEndNeverLoop) {
  CapturedErrors errors;
  // Hand-made lists as the preparation leaves them for an IF or FOR right before END;.
  TSecondStringList2 procedure;
  procedure.Name = "P";
  *procedure.Statements = {"BEGIN;", "MARK(1);", "IF 1=2(3)(1)", "END;"};
  TestStage stage;
  EXPECT_FALSE(stage.Walker.Run(procedure));
  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_EQ(errors.Reports[0].Index, 2);

  TSecondStringList2 loop;
  loop.Name = "L";
  loop.Locals->Add("I");
  *loop.Statements = {"BEGIN;", "FOR(I,0,0)(2,1)", "END;"};
  TestEnemy enemy(stage.Procedures, loop);
  EXPECT_FALSE(enemy.Frame());  // the loop is done at once and "after" points backwards
  EXPECT_EQ(errors.Reports.size(), 2u);

  TSecondStringList2 missing;
  missing.Name = "M";
  *missing.Statements = {"BEGIN;", "FOR(K,0,3)(2,3)", "SHOW(1);", "END(1)", "END;"};
  TestEnemy noVariable(stage.Procedures, missing);
  EXPECT_FALSE(noVariable.Frame());
  ASSERT_EQ(errors.Reports.size(), 3u);
  EXPECT_EQ(errors.Reports[2].Reason, "FOR variable does not exist");
}

TEST(ScriptErrors, DefaultSinkAppendsToTheLogFile) {
  const auto log = std::filesystem::temp_directory_path() / "orbweave_script_errors_test.log";
  std::filesystem::remove(log);
  ForgetReportedScriptErrors();
  SetScriptErrorLogPath(log.string());
  ReportScriptError({"s.txt", "MAIN", 4, "A:=1/0;", "division by zero"});
  ReportScriptError({"s.txt", "MAIN", 4, "A:=1/0;", "division by zero"});  // a repeat is not written
  SetScriptErrorLogPath("script_errors.log");
  ForgetReportedScriptErrors();
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "s.txt: error: division by zero [procedure MAIN, statement 4 \"A:=1/0;\"]\n");
  std::filesystem::remove(log);
}

TEST(RunSingle, ExecutesOneStatementOutsideAWalk) {
  CapturedErrors errors;
  TestStage stage(StageSource({"MAIN"}, "PROCEDURE MAIN;\nBEGIN\nMARK(4);\nMARK(Z);\nEND;\n"));
  const TSecondStringList2& main = *stage.Procedures.Find("MAIN");
  EXPECT_EQ(stage.Walker.RunSingle(main, 1), kNextStatement);
  EXPECT_EQ(stage.Marks, (std::vector<int>{4}));
  EXPECT_FALSE(stage.Walker.RunSingle(main, 2).has_value());
  EXPECT_FALSE(stage.Walker.RunSingle(main, 99).has_value());
  EXPECT_EQ(errors.Reports.size(), 1u);
}

TEST(EnemyWalk, PresetCanRunBeforeTheFrameIsCounted) {
  CapturedErrors errors;
  TestStage stage(StageSource({"E"}, R"(
PROCEDURE E;
VAR I: SINGLE;
BEGIN
  FOR I := COUNT TO 3 DO BEGIN
    SHOW(I);
  END;
END;
)"));
  TestEnemy enemy(stage.Procedures, *stage.Procedures.Find("E"));
  // As an enemy does it: preset with the old COUNT (0), then count the frame, then walk.
  ASSERT_TRUE(enemy.Walker.PresetLoops(enemy.Procedure));
  ++enemy.Count;
  ASSERT_TRUE(enemy.Walker.Run(enemy.Procedure, kEnemyRules.FirstIndex, false));
  EXPECT_EQ(enemy.Shown, (std::vector<float>{1, 2, 3}));
  enemy.Shown.clear();
  ASSERT_TRUE(enemy.Frame());  // counts first, then presets from COUNT = 2
  EXPECT_EQ(enemy.Shown, (std::vector<float>{3}));
  EXPECT_TRUE(errors.Reports.empty());
}
