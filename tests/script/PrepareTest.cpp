// Preparation of script text into statement lists and procedure objects.
#include <gtest/gtest.h>

#include "TestDialects.h"
#include "lang/Prepare.h"

namespace {

TStatementList Statements(std::initializer_list<const char*> items) {
  return TStatementList(items.begin(), items.end());
}

}  // namespace

TEST(SplitScriptText, SourceLinesGiveTheDocumentedStatements) {
  struct Case {
    const char* line;
    TStatementList expected;
  };
  const Case cases[] = {
      {"IF TIME = 100 THEN CREATEENEMY(ENEMY1);", Statements({"IF TIME=100THEN;", "CREATEENEMY(ENEMY1);"})},
      {"FOR I := 1 TO 10 DO BEGIN", Statements({"FOR I:=1TO10DO ;", "BEGIN;"})},
      {"PROCEDURE ENEMY1(X, Y: SINGLE);", Statements({"PROCEDURE ENEMY1(X,Y:SINGLE);"})},
      {"END ELSE BEGIN", Statements({"ENDELSE;", "BEGIN;"})},
      {"VAR A: SINGLE;", Statements({"VAR;", "A:SINGLE;"})},
      {"if time = 100 then createenemy(enemy1);", Statements({"IF TIME=100THEN;", "CREATEENEMY(ENEMY1);"})},
      {"XVAR := 1;", Statements({"XVAR;", ":=1;"})},  // ";" after VAR even inside a name
      {"  A := 1; // B := 2;", Statements({"A:=1;"})},
      {"A\t:= 1;", Statements({"A\t:=1;"})},  // tabs stay part of names
      {"USES A.TXT, B.TXT;", Statements({"USES;", "A.TXT,B.TXT;"})},
      {"A;;B;", Statements({"A;", ";", "B;"})},
      {"NO SEMICOLON AT THE END", Statements({})},  // dropped at the end of the file
  };
  for (const auto& c : cases) EXPECT_EQ(SplitScriptText(c.line), c.expected) << c.line;
}

// Every statement keeps the line and column where its first character was written, through the
// ";" the preparation inserts, comments, statements carried across lines and double-byte text.
TEST(SplitScriptText, StatementsKeepWhereTheyWereWritten) {
  struct Case {
    const char* text;
    std::vector<SourcePlace> places;
  };
  const Case cases[] = {
      {"IF TIME = 100 THEN CREATEENEMY(ENEMY1);", {{1, 1}, {1, 20}}},
      {"  A := 1;  B := 2;\n\n\tC;", {{1, 3}, {1, 12}, {3, 2}}},
      {"CREATE\nENEMY(E1);\nX;", {{1, 1}, {3, 1}}},  // a statement starts where it was begun
      {"A := 1 // B;\n  + 2; C;", {{1, 1}, {2, 8}}},
      {"  END ELSE BEGIN X;", {{1, 3}, {1, 12}, {1, 18}}},
      {"@\x82\xA0\x82\xA2; D;\r\nE;", {{1, 1}, {1, 6}, {2, 1}}},  // a double-byte character is one column
      {"VAR A: SINGLE;", {{1, 1}, {1, 5}}},
  };
  for (const Case& c : cases) {
    const TStatementList statements = SplitScriptText(c.text);
    ASSERT_EQ(statements.size(), c.places.size()) << c.text;
    for (std::size_t i = 0; i < statements.size(); ++i)
      EXPECT_EQ(statements.PlaceAt(i), c.places[i]) << c.text << " statement " << i << " " << statements[i];
  }
}

TEST(BuildProcedure, StatementsKeepTheirPlacesThroughTheRewrites) {
  const TStatementList store = SplitScriptText(
      "PROCEDURE P;\nVAR I: SINGLE;\nBEGIN\n  FOR I := 1 TO 3 DO BEGIN\n    X;\n  END;\n  IF I = 3 THEN "
      "Y;\nEND;\n");
  const auto procedure = BuildProcedure(store, 0, "p.txt");
  ASSERT_NE(procedure, nullptr);
  const TStatementList& s = *procedure->Statements;
  ASSERT_EQ(s.size(), 10u);
  EXPECT_EQ(s[3], "FOR(I,1,3)(4,7)");
  EXPECT_EQ(s.PlaceAt(3), (SourcePlace{4, 3}));
  EXPECT_EQ(s[6], "END(3)");
  EXPECT_EQ(s.PlaceAt(6), (SourcePlace{6, 3}));
  EXPECT_EQ(s[7], "IF I=3(8)(9)");
  EXPECT_EQ(s.PlaceAt(7), (SourcePlace{7, 3}));
  EXPECT_EQ(s.PlaceAt(8), (SourcePlace{7, 17}));
}

TEST(SplitScriptText, StatementsCarryAcrossLines) {
  // Joined without a separator.
  EXPECT_EQ(SplitScriptText("CREATE\nENEMY(E1);"), Statements({"CREATEENEMY(E1);"}));
  // "//" before the ";" leaves the statement open; the next line completes it.
  EXPECT_EQ(SplitScriptText("A := 1 // set;\r\nB := 2;"), Statements({"A:=1B:=2;"}));
  // CR alone ends a line too; empty lines are skipped.
  EXPECT_EQ(SplitScriptText("A;\r\rB;\n\n"), Statements({"A;", "B;"}));
  // Text after the last ";" of one line goes in front of the next.
  EXPECT_EQ(SplitScriptText("A; B\n:= 3;"), Statements({"A;", "B:=3;"}));
}

TEST(CompactStatement, KeepsOnlyTheHeaderSpaces) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"  PROCEDURE  MAIN ;", "PROCEDURE  MAIN;"},  // the second space follows "PROCEDURE" + 1 character
      {"IF TIME = 100 THEN;", "IF TIME=100THEN;"},
      {"FOR I := 1 TO 10 DO ;", "FOR I:=1TO10DO ;"},
      {"A := B + C;", "A:=B+C;"},
      {"A:=DIFX + 1;", "A:=DIFX +1;"},  // a space after "...IF" + 1 character survives
      {"X DO Y;", "XDOY;"},             // "DO" keeps its space only in a FOR
  };
  for (const auto& c : cases) EXPECT_EQ(CompactStatement(c.in), c.out) << c.in;
}

TEST(BlockSearch, ProcedureAndBlockEnds) {
  const auto list = Statements({"VAR;", "BEGIN;", "A;", "BEGIN;", "B;", "END;", "END;", "C;"});
  EXPECT_EQ(FindProcedureEnd(list, 0), 6u);
  EXPECT_EQ(FindBlockEnd(list, 3), 5u);
  EXPECT_EQ(FindBlockEnd(list, 2), 2u);  // a single statement is its own block
  EXPECT_FALSE(FindProcedureEnd(Statements({"BEGIN;", "A;"}), 0).has_value());
  EXPECT_EQ(FindBlockEnd(Statements({"BEGIN;", "A;"}), 0), 0u);
  EXPECT_EQ(FindBlockEnd(list, 8), 0u);  // past the end
  // "ENDELSE;" does not close a block.
  EXPECT_EQ(FindBlockEnd(Statements({"BEGIN;", "A;", "ENDELSE;", "BEGIN;", "B;", "END;"}), 0), 0u);
}

namespace {

constexpr const char* kStage = R"(
TYPE
  PROCEDURE MAIN;
  PROCEDURE SUB(A, B: SINGLE);
  PROCEDURE SUB(C: SINGLE);
END;
IMPLEMENTATION
PROCEDURE MAIN;
VAR
  I: SINGLE;
  J: SINGLE;
BEGIN
  IF TIME = 1 THEN MARK(1);
  FOR I := 0 TO 3 DO BEGIN
    MARK(2);
  END;
  FOR J := 1 TO 2 DO MARK(3);
END;
PROCEDURE GHOST;
BEGIN
  MARK(9);
END;
PROCEDURE SUB(A, B: SINGLE);
BEGIN
  MARK(4);
END;
PROCEDURE SUB(A, B: SINGLE);
VAR X: SINGLE;
BEGIN
  MARK(5);
END;
)";

}  // namespace

TEST(PrepareStage, ProcedureTableAndRewrites) {
  const TStatementList store = SplitScriptText(kStage);
  TProcedureTable procedures;
  PrepareStageStatements(store, procedures, {}, "stage.txt");

  ASSERT_EQ(procedures.Count(), 2u);  // SUB declared twice is registered once; GHOST never
  EXPECT_EQ(procedures.NameAt(0), "MAIN");
  EXPECT_EQ(procedures.NameAt(1), "SUB");
  EXPECT_FALSE(procedures.Contains("GHOST"));
  EXPECT_TRUE(procedures.Contains("main"));

  const TSecondStringList2* main = procedures.Find("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->SourceFile, "stage.txt");
  EXPECT_EQ(*main->Statements, Statements({
                                   "VAR;",
                                   "I:SINGLE;",
                                   "J:SINGLE;",
                                   "BEGIN;",
                                   "IF TIME=1(5)(6)",   // 4: one-statement block → 5 and 6
                                   "MARK(1);",          // 5
                                   "FOR(I,0,3)(7,10)",  // 6
                                   "BEGIN;",
                                   "MARK(2);",
                                   "END(6)",             // 9: the block's END marker
                                   "FOR(J,1,2)(11,12)",  // 10
                                   "END(10)",            // 11: the single body statement is lost
                                   "END;",
                               }));
  ASSERT_EQ(main->Locals->Count(), 2u);
  EXPECT_EQ(main->Locals->NameAt(0), "I");
  EXPECT_EQ(main->Locals->NameAt(1), "J");

  // The last header of a name wins, with its own parameters and VAR declarations.
  const TSecondStringList2* sub = procedures.Find("SUB");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(*sub->Statements, Statements({"VAR;", "X:SINGLE;", "BEGIN;", "MARK(5);", "END;"}));
  ASSERT_EQ(sub->Locals->Count(), 3u);
  EXPECT_EQ(sub->Locals->NameAt(0), "A");
  EXPECT_EQ(sub->Locals->NameAt(1), "B");
  EXPECT_EQ(sub->Locals->NameAt(2), "X");
}

TEST(PrepareStage, StageWithoutMainHasNoMainProcedure) {
  const TStatementList store = SplitScriptText(
      "TYPE\nPROCEDURE OPENING;\nEND;\nIMPLEMENTATION\n"
      "PROCEDURE OPENING;\nBEGIN\nSETLOOP(TRUE);\nEND;\n");
  TProcedureTable procedures;
  PrepareStageStatements(store, procedures, {}, "stage.txt");
  EXPECT_FALSE(procedures.Contains("MAIN"));
  EXPECT_EQ(procedures.Find("MAIN"), nullptr);
  ASSERT_NE(procedures.Find("OPENING"), nullptr);
  EXPECT_EQ(*procedures.Find("OPENING")->Statements, Statements({"BEGIN;", "SETLOOP(TRUE);", "END;"}));
}

TEST(PrepareStage, MalformedStructureStaysHarmlessAndIsReported) {
  // A body without BEGIN/END has no end: empty statement list. An IF and a FOR with an unbalanced
  // block are made harmless without touching statement 0.
  CapturedErrors errors;
  const TStatementList store = SplitScriptText(
      "TYPE PROCEDURE A; PROCEDURE B; END;\nIMPLEMENTATION\nPROCEDURE A;\nX := 1;\n"
      "PROCEDURE B;\nBEGIN\nIF X = 1 THEN BEGIN\nFOR I := 1 TO 2 DO BEGIN\nEND;\n");
  TProcedureTable procedures;
  PrepareStageStatements(store, procedures, {}, "bad.txt");
  ASSERT_NE(procedures.Find("A"), nullptr);
  EXPECT_TRUE(procedures.Find("A")->Statements->empty());
  // B's BEGIN never closes, so B has no end either.
  ASSERT_NE(procedures.Find("B"), nullptr);
  EXPECT_TRUE(procedures.Find("B")->Statements->empty());

  ASSERT_EQ(errors.Reports.size(), 2u);
  EXPECT_EQ(errors.Reports[0].Procedure, "A");
  EXPECT_EQ(errors.Reports[1].Procedure, "B");

  // An IF or FOR right before the procedure's END has no block (FindBlockEnd gives 0): the IF
  // leads to the next statement either way, the FOR stays as written (no dialect runs it), and
  // statement 0 is not overwritten by an END marker.
  const auto c = BuildProcedure(Statements({"PROCEDURE C;", "BEGIN;", "IF X=1THEN;", "END;"}), 0, "bad.txt");
  EXPECT_EQ(*c->Statements, Statements({"BEGIN;", "IF X=1(2)(2)", "END;"}));
  const auto d =
      BuildProcedure(Statements({"PROCEDURE D;", "BEGIN;", "FOR I:=1TO2DO ;", "END;"}), 0, "bad.txt");
  EXPECT_EQ(*d->Statements, Statements({"BEGIN;", "FOR I:=1TO2DO ;", "END;"}));
  ASSERT_EQ(errors.Reports.size(), 4u);
  EXPECT_EQ(errors.Reports[2].Index, 1);
  EXPECT_NE(errors.Reports[2].Reason.find("IF without its block"), std::string::npos);
  EXPECT_NE(errors.Reports[3].Reason.find("FOR without its block"), std::string::npos);
}

TEST(PrepareUnit, TypeAndImplementation) {
  TProcedureTable procedures;
  procedures.Register("MAIN");
  PrepareUnitText(
      "uses other.txt;\ntype\n procedure shot(n: single);\nend;\nimplementation\n"
      "procedure shot(n: single);\nbegin\n  mark(n);\nend;\n",
      procedures, "unit.txt");
  ASSERT_EQ(procedures.Count(), 2u);
  const TSecondStringList2* shot = procedures.Find("SHOT");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(*shot->Statements, Statements({"BEGIN;", "MARK(N);", "END;"}));
  ASSERT_EQ(shot->Locals->Count(), 1u);
  EXPECT_EQ(shot->Locals->NameAt(0), "N");
}

TEST(PrepareStage, UsesListIsReadThroughTheReader) {
  std::vector<std::string> asked;
  const UnitFileReader reader = [&](std::string_view name, std::string& text, std::string& label) {
    asked.emplace_back(name);
    if (name != "DATA\\SCRIPT\\UNIT.TXT") return false;
    text = "TYPE PROCEDURE FROMUNIT; END;\nIMPLEMENTATION\nPROCEDURE FROMUNIT;\nBEGIN\nEND;\n";
    label = "unit.txt";
    return true;
  };
  const TStatementList store =
      SplitScriptText("USES DATA\\SCRIPT\\UNIT.TXT, missing.txt, data\\script\\unit.txt;\n");
  TProcedureTable procedures;
  PrepareStageStatements(store, procedures, reader, "stage.txt");
  EXPECT_EQ(asked,
            (std::vector<std::string>{"DATA\\SCRIPT\\UNIT.TXT", "MISSING.TXT"}));  // the repeat is read once
  ASSERT_NE(procedures.Find("FROMUNIT"), nullptr);
  EXPECT_EQ(procedures.Find("FROMUNIT")->SourceFile, "unit.txt");
}

// A name declared in TYPE that no header implements is reported once at load, with the file that
// declared it, and has no body (not the statements that follow its declaration); so is a unit
// that USES names but does not exist.
TEST(PrepareStage, DeclaredButNeverImplementedAndMissingUnitsAreReported) {
  CapturedErrors errors;
  const UnitFileReader reader = [&](std::string_view name, std::string& text, std::string& label) {
    if (name != "UNIT.TXT") return false;
    text =
        "TYPE PROCEDURE INUNIT; PROCEDURE UNITONLY; END;\nIMPLEMENTATION\nPROCEDURE INUNIT;\nBEGIN\nEND;\n";
    label = "unit.txt";
    return true;
  };
  const TStatementList store = SplitScriptText(
      "USES UNIT.TXT, GONE.TXT;\nTYPE\nPROCEDURE MAIN;\nPROCEDURE GHOST;\nPROCEDURE E;\nEND;\n"
      "IMPLEMENTATION\nPROCEDURE MAIN;\nBEGIN\nCREATEENEMY(GHOST);\nEND;\nPROCEDURE E;\nBEGIN\nEND;\n");
  TProcedureTable procedures;
  PrepareStageStatements(store, procedures, reader, "stage.txt");

  EXPECT_TRUE(procedures.Contains("GHOST"));
  EXPECT_EQ(procedures.Find("GHOST"), nullptr) << "no body made of what follows the declaration";
  EXPECT_EQ(procedures.Find("UNITONLY"), nullptr);
  ASSERT_NE(procedures.Find("E"), nullptr);
  EXPECT_EQ(*procedures.Find("E")->Statements, Statements({"BEGIN;", "END;"}));
  ASSERT_NE(procedures.Find("INUNIT"), nullptr);

  ASSERT_EQ(errors.Reports.size(), 3u);
  EXPECT_EQ(errors.Reports[0].File, "stage.txt");
  EXPECT_EQ(errors.Reports[0].Statement, "UNIT.TXT,GONE.TXT;");
  EXPECT_EQ(errors.Reports[0].Reason, "the unit GONE.TXT named in USES does not exist");
  EXPECT_EQ(errors.Reports[1].File, "unit.txt");
  EXPECT_EQ(errors.Reports[1].Procedure, "UNITONLY");
  EXPECT_EQ(errors.Reports[1].Reason, "procedure UNITONLY is declared in TYPE but never implemented");
  EXPECT_EQ(errors.Reports[2].File, "stage.txt");
  EXPECT_EQ(errors.Reports[2].Procedure, "GHOST");
  EXPECT_EQ(errors.Reports[2].Reason, "procedure GHOST is declared in TYPE but never implemented");
  // Each says where: the USES list, and the declarations in the unit and in the stage.
  EXPECT_EQ(errors.Reports[0].Place, (SourcePlace{1, 6}));
  EXPECT_EQ(errors.Reports[1].Place, (SourcePlace{1, 24}));
  EXPECT_EQ(errors.Reports[2].Place, (SourcePlace{4, 1}));
}

TEST(PrepareLimits, HugeInputsAreCutOffInsteadOfExhaustingTheGame) {
  CapturedErrors errors;
  // 20000 lines without any ";": the open statement is dropped once it passes the limit
  // instead of being carried (and re-scanned) through the whole file.
  std::string noSemicolons;
  for (int i = 0; i < 20000; ++i) noSemicolons += std::string(100, 'X') + "\n";
  noSemicolons += "A;\n";
  const TStatementList split = SplitScriptText(noSemicolons, "big.txt");
  ASSERT_EQ(split.size(), 1u);
  EXPECT_LT(split[0].size(), kMaxStatementLength + 200);
  EXPECT_EQ(split[0].substr(split[0].size() - 2), "A;");

  // 30000 headers without bodies of their own: the body of each runs to the file's one END, so
  // they would hold 450 million statement copies. The budget stops that and says so.
  std::string headers = "TYPE\n";
  for (int i = 0; i < 30000; ++i) headers += "PROCEDURE P" + std::to_string(i) + ";\n";
  headers += "END;\nIMPLEMENTATION\n";
  for (int i = 0; i < 30000; ++i) headers += "PROCEDURE P" + std::to_string(i) + ";\n";
  headers += "BEGIN\nEND;\n";
  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_NE(errors.Reports[0].Reason.find("longer than 8192"), std::string::npos);
  errors.Reports.clear();
  TProcedureTable procedures;
  PrepareStageStatements(SplitScriptText(headers), procedures, {}, "big.txt");
  EXPECT_EQ(procedures.Count(), 30000u);
  ASSERT_NE(procedures.Find("P0"), nullptr);  // built from its last header, not the TYPE one
  EXPECT_EQ(procedures.Find("P0")->Statements->front(), "PROCEDURE P1;");
  EXPECT_EQ(procedures.Find("P0")->Statements->size(), 30001u);
  EXPECT_EQ(procedures.Find("P100"), nullptr);  // the budget ran out well before
  EXPECT_EQ(procedures.Find("P29999"), nullptr);
  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_NE(errors.Reports[0].Reason.find("too large"), std::string::npos);
}
