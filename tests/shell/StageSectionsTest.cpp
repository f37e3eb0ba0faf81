// A stage's sections read from its MAIN: waves where a new group of enemies starts, marks close
// together one wave, the mid-boss and the boss, nothing from comments, names or other procedures.
#include <gtest/gtest.h>

#include "play/StageSections.h"

namespace {

using Kind = StageSection::Kind;

std::string Stage(const std::string& main, const std::string& others = "") {
  return "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE A;\nEND;\nIMPLEMENTATION\n"
         "PROCEDURE OPENING;\nBEGIN\nEND;\n" +
         others + "PROCEDURE MAIN;\nBEGIN\n" + main +
         "END;\nPROCEDURE A;\nBEGIN\nIF TIME = 5 THEN CREATEENEMY(A);\nEND;\n";
}

TEST(StageSections, WavesMidBossAndBossInTheOrderOfTheirTimes) {
  const std::string main =
      "IF TIME = 1 THEN NOVELMODE(X);\n"
      "IF TIME >= 100 THEN BEGIN\n  IF TIME < 700 THEN BEGIN\n    IF TIME%40 = 0 THEN CREATEENEMY(A);\n  "
      "END;\nEND;\n"
      // A single enemy a moment before a stretch starts belongs to it.
      "IF TIME = 800 THEN CREATEENEMY(A);\n"
      "IF TIME >= 810 THEN BEGIN\n  IF TIME < 1500 THEN BEGIN\n    IF TIME%60 = 0 THEN CREATEENEMY(A);\n  "
      "END;\nEND;\n"
      // Within the stretch of a group: no new wave.
      "IF TIME = 1000 THEN CREATEENEMY(A);\n"
      "IF TIME = 2000 THEN BEGIN\n  NOVELMODE(M);\n  CREATEBOSS(A);\nEND;\n"
      "IF TIME = 2100 THEN SETBACKGRAPHIC1(1, 1, 1);\n"
      "IF TIME >= 2200 THEN BEGIN\n  IF TIME < 2400 THEN CREATEENEMY(A);\nEND;\n"
      "IF TIME = 3000 THEN CREATEBOSS(A);\n";
  const std::vector<StageSection> want = {{Kind::Wave, 1, 100},
                                          {Kind::Wave, 2, 800},
                                          {Kind::MidBoss, 1, 2000},
                                          {Kind::Wave, 3, 2200},
                                          {Kind::Boss, 1, 3000}};
  EXPECT_EQ(FindStageSections(Stage(main)), want);
}

TEST(StageSections, MarksWithoutEnemiesCommentsAndOtherProceduresDoNotCount) {
  const std::string main =
      "// IF TIME = 50 THEN CREATEENEMY(A);\n"
      "{ IF TIME = 60 THEN CREATEENEMY(A); }\n"
      "IF TIME = 70 THEN SETMESSAGE('CREATEENEMY');\n"
      "if time >= 400 then begin\n  if time < 500 then createenemy(a);\nend;\n";
  const std::string before = "PROCEDURE B;\nBEGIN\nIF TIME = 200 THEN CREATEENEMY(A);\nEND;\n";
  const std::vector<StageSection> want = {{Kind::Wave, 1, 400}};
  EXPECT_EQ(FindStageSections(Stage(main, before)), want);
}

TEST(StageSections, AStageWithoutMainHasNone) {
  EXPECT_TRUE(FindStageSections("TYPE\nEND;\nIMPLEMENTATION\nPROCEDURE OPENING;\nBEGIN\nEND;\n").empty());
  EXPECT_TRUE(FindStageSections("").empty());
}

TEST(StageSections, TheSeekStopsAFrameBeforeTheSection) {
  EXPECT_EQ(SectionSeekTime({Kind::Wave, 1, 100}), 99);
  EXPECT_EQ(SectionSeekTime({Kind::Wave, 1, 0}), 0);
}

}  // namespace
