// The checker: each kind of finding at the line and column it is written, and as an error or a
// warning; the three-mistake fixture both here and (ScriptRunTest) in the game's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/CapturedErrors.h"
#include "lang/Prepare.h"
#include "lang/ScriptCheck.h"
#include "lang/ScriptFiles.h"

namespace {

// The preparation's reports and then the checker's, for a stage text with OPENING and MAIN.
std::vector<ScriptErrorReport> Check(const std::string& text) {
  // This reader refuses whatever unit it is asked for, so nothing is read from disk and a USES
  // line in the text ends as the missing-unit finding.
  const UnitFileReader units = [](std::string_view, std::string&, std::string&) { return false; };
  // The capture has to stand before the preparation runs, because the preparation hands back no
  // list: its findings are picked up from here, while the checker returns its own.
  CapturedErrors errors;
  const TStatementList store = SplitScriptText(text, "t.txt");
  TProcedureTable procedures;
  PrepareStageStatements(store, procedures, units, "t.txt");
  std::vector<ScriptErrorReport> reports = errors.Reports;
  // The checker runs on the table the preparation has just filled, so the order of the two calls
  // matters. Its findings go behind the preparation's, which means the joined list is not sorted
  // by line.
  for (ScriptErrorReport& report : CheckScript({procedures, true, "t.txt"}))
    reports.push_back(std::move(report));
  return reports;
}

// A stage whose MAIN (from line 7 on) holds `main`, and whose further procedures `more` follow;
// `declared` lists them for TYPE, on line 4.
std::string Stage(const std::string& main, const std::string& declared = "", const std::string& more = "") {
  return "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\n" + declared +
         "\nEND;\nIMPLEMENTATION\nPROCEDURE MAIN;\nBEGIN\n" + main +
         "END;\nPROCEDURE OPENING;\nBEGIN\nEND;\n" + more;
}

}  // namespace

// A table of small stage texts, each built to give exactly one finding, so a case also fails when
// the checker says something extra about otherwise good code.
TEST(ScriptCheck, EachFindingAtItsPlace) {
  struct Case {
    const char* what;
    std::string text;
    Severity level;
    SourcePlace place;
    const char* reason;
  };
  const std::string enemy = "PROCEDURE E;";
  auto withEnemy = [&](const std::string& body) {
    return Stage("CREATEENEMY(E);\n", enemy, "PROCEDURE E;\nBEGIN\n" + body + "END;\n");
  };
  // A finding inside an IF is placed at the command after THEN, not at the IF: two spaces and the
  // 17 characters of "IF TIME = 5 THEN " put CREATEENEMY at column 20. The missing unit is placed
  // at its name, column 6 after "USES ".
  const Case cases[] = {
      {"an enemy command the enemy does not know",
       withEnemy("  FIRE(1);\n"),
       Severity::Error,
       {16, 3},
       "no procedure FIRE to call, nor a command of the enemy dialect"},
      {"a stage command in an enemy",
       withEnemy("  SETMAINCOUNT(1);\n"),
       Severity::Error,
       {16, 3},
       "no procedure SETMAINCOUNT to call"},
      {"too few arguments",
       withEnemy("  BU01(1, 2);\n"),
       Severity::Error,
       {16, 3},
       "BU01 takes 3 arguments, given 2"},
      {"a comma inside a function's brackets",
       withEnemy("  BU01(1, GETANGLETOPLAYERFLOMOBJECT(1, 2), 3);\n"),
       Severity::Error,
       {16, 3},
       "also one inside a function's brackets"},
      {"a scripted bullet that does not exist",
       withEnemy("  CREATEBULLET(NOPE, 1, 2, 3);\n"),
       Severity::Error,
       {16, 3},
       "CREATEBULLET names no procedure NOPE"},
      {"an enemy that does not exist",
       Stage("  IF TIME = 5 THEN CREATEENEMY(NOPE);\n"),
       Severity::Error,
       {9, 20},
       "CREATEENEMY names no procedure NOPE"},
      {"a GOTO past the end", Stage("  GOTO(0)(9);\n"), Severity::Error, {9, 3}, "GOTO to statement 9"},
      {"a call with too many arguments",
       Stage("  P(1, 2);\n", "PROCEDURE P(A: SINGLE);", "PROCEDURE P(A: SINGLE);\nBEGIN\nEND;\n"),
       Severity::Error,
       {9, 3},
       "P takes 1 argument, given 2"},
      {"a missing unit",
       "USES GONE.TXT;\n" + Stage(""),
       Severity::Error,
       {1, 6},
       "GONE.TXT named in USES does not exist"},
      {"a procedure nothing uses",
       Stage("", "PROCEDURE IDLE;", "PROCEDURE IDLE;\nBEGIN\nEND;\n"),
       Severity::Warning,
       {13, 1},
       "procedure IDLE is never used"},
      {"an unknown function",
       withEnemy("  MOVE(SQRT(-1), 90);\n"),
       Severity::Warning,
       {16, 3},
       "unknown function SQRT: read as plain brackets"},
      {"$ hex in an expression",
       withEnemy("  MOVE($10, 90);\n"),
       Severity::Warning,
       {16, 3},
       "$10 is an unknown name"},
      {"a number beyond single precision",
       withEnemy("  MOVE(16777217, 90);\n"),
       Severity::Warning,
       {16, 3},
       "16777217 is beyond single precision: it is read as 16777216"},
      {"a scene statement the novel does not know",
       Stage("  NOVELMODE(S);\n", "PROCEDURE S;", "PROCEDURE S;\nBEGIN\n  @HELLO;\n  MOVE(1, 2);\nEND;\n"),
       Severity::Error,
       {17, 3},
       "a novel scene does not know this statement"},
      {"an IF whose condition has brackets",
       Stage("  IF (TIME) = 5 THEN CLEANBULLET;\n"),
       Severity::Warning,
       {9, 3},
       "the condition ends at its first \"(\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ScriptErrorReport> reports = Check(c.text);
    // The count is asserted before reports[0] is read. The message is built only on failure, where
    // a list that is not empty holds at least two reports, so reports[1] exists and shows the
    // unexpected one.
    ASSERT_EQ(reports.size(), 1u) << (reports.empty() ? "nothing" : FormatScriptErrorLine(reports[1]));
    EXPECT_EQ(reports[0].Level, c.level) << FormatScriptErrorLine(reports[0]);
    EXPECT_EQ(reports[0].Place, c.place) << FormatScriptErrorLine(reports[0]);
    // The reason is matched as a part of the whole text, so the wording around it may change
    // without breaking the case.
    EXPECT_NE(reports[0].Reason.find(c.reason), std::string::npos) << reports[0].Reason;
  }
}

TEST(ScriptCheck, AForWithoutBeginLosesItsBody) {
  const auto reports =
      Check(Stage("CREATEENEMY(E);\n", "PROCEDURE E;",
                  "PROCEDURE E;\nVAR I: SINGLE;\nBEGIN\n  FOR I := 1 TO 3 DO\n    MOVE(1, 90);\nEND;\n"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Level, Severity::Warning);
  // The extra parentheses keep the macro from taking the comma inside the braces as a separator
  // between its arguments.
  EXPECT_EQ(reports[0].Place, (SourcePlace{17, 3}));
  EXPECT_NE(reports[0].Reason.find("FOR without BEGIN"), std::string::npos);
}

// A procedure the stage and a boss both run: a stage command in it does nothing for the boss,
// which is what such a procedure is written for; said as a warning, not an error.
TEST(ScriptCheck, ACommandOfAnotherDialectInASharedProcedureIsAWarning) {
  const auto reports =
      Check(Stage("  CREATEBOSS(B);\n  HOLD(0);\n", "PROCEDURE B;\nPROCEDURE HOLD(D: SINGLE);",
                  "PROCEDURE B;\nBEGIN\n  HOLD(1);\nEND;\n"
                  "PROCEDURE HOLD(D: SINGLE);\nBEGIN\n  IF D = 0 THEN SETMUSIC(5);\nEND;\n"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Level, Severity::Warning);
  EXPECT_EQ(reports[0].Place, (SourcePlace{22, 17}));
  EXPECT_NE(reports[0].Reason.find("SETMUSIC is a stage command, unknown to the boss dialect"),
            std::string::npos);
}

// The mid-boss hold: the stage holds TIME with SETMAINCOUNT in a procedure the boss also calls
// (to let it go on); the SETMAINCOUNT doing nothing in the boss's walk is what it is written for.
TEST(ScriptCheck, TheMidBossHoldIsAnIdiomTheCheckerKnows) {
  const auto reports =
      Check(Stage("  CREATEBOSS(B);\n  HOLD(0);\n", "PROCEDURE B;\nPROCEDURE HOLD(D: SINGLE);",
                  "PROCEDURE B;\nBEGIN\n  HOLD(1);\nEND;\n"
                  "PROCEDURE HOLD(D: SINGLE);\nVAR\n  GONE: SINGLE;\nBEGIN\n  IF D = 1 THEN GONE := 1;\n"
                  "  IF GONE = 0 THEN SETMAINCOUNT(5);\nEND;\n"));
  EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : FormatScriptErrorLine(reports[0]));
}

TEST(ScriptCheck, TheThreeMistakesFixtureGivesThreeErrorsAtTheirLines) {
  CapturedErrors errors;
  TStatementList store;
  TProcedureTable procedures;
  std::string label;
  // The load must succeed in spite of the mistakes in the fixture, and it fills in the label that
  // the checker then receives as the name of the text.
  ASSERT_TRUE(LoadStageFile(OW_TEST_DIR "/fixtures/three_mistakes.txt", store, procedures, {}, &label));
  std::vector<ScriptErrorReport> reports = errors.Reports;
  for (ScriptErrorReport& report : CheckScript({procedures, true, label}))
    reports.push_back(std::move(report));
  std::vector<std::uint32_t> lines;
  for (const ScriptErrorReport& report : reports) {
    EXPECT_EQ(report.Level, Severity::Error) << FormatScriptErrorLine(report);
    lines.push_back(report.Place.Line);
  }
  // Preparation findings come before checker findings whatever their lines, so the numbers are
  // sorted before they are compared.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::uint32_t>{17, 23, 30}));
}
