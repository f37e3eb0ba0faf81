// Prepared statements against the rewriting evaluator, in the stage, enemy and bullet dialects:
// the same values bit for bit, variables, commands, random draws and errors (PreparedDifferential.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "script/PreparedDifferential.h"

namespace {

using differential::FirstDifference;

const std::string kScript = R"(TYPE
PROCEDURE MAIN;
PROCEDURE P1(X, Y: SINGLE);
PROCEDURE P2;
END;
IMPLEMENTATION
PROCEDURE MAIN;
VAR A: SINGLE;
    B: SINGLE;
    I: SINGLE;
BEGIN
  A := A + RANDOM(10) * 0.1;
  FOR I := 0 TO 3 DO BEGIN
    B := B - I * SIN(A * 30);
    P1(B, -A);
  END;
  IF COUNT > 1 THEN SETX(GETSELFX + 1.5);
  IF TIME = 2 THEN BEGIN
    SETANGLE(GETANGLETOPLAYER);
    SETSPEED(A / 3);
  END;
  P2;
  BU01(RSIN(A*100), GETANGLETOPLAYERFLOMOBJECT(A, B), 15);
  SETBACKGRAPHIC1(A, B|2, -A%3);
  SETPICTUREID(FOO(1) + 20 + RANK);
END;
PROCEDURE P1(X, Y: SINGLE);
BEGIN
  X := X * Y - -X / 7;
  IF X <> Y THEN EXIT;
  Y := 1 / 0;
END;
PROCEDURE P2;
VAR TIME: SINGLE;
    RANK: SINGLE;
BEGIN
  TIME := TIME + 100;
  SETY(TIME + RANK);
  RANK := RANK + 1;
END;
)";

}  // namespace

// The edge cases of the language, each as a whole expression and inside a script that uses them.
TEST(PreparedDifferential, ExpressionTableInEveryDialect) {
  const std::vector<std::string> expressions = {
      "2+3*4",
      "7-2-1",
      "1-5-2",
      "-3-2",
      "2*-3",
      "1+-2*3",
      "5--3",
      "7/2",
      "5/2",
      "-7/2",
      "7|2",
      "-7|2",
      "7.6|2",
      "-7%3",
      "7%-3",
      "(1+2)*3",
      "3*(1+2)+1",
      "SIN(30)",
      "2*SIN(30)",
      "TAN(45)",
      "RANDOM(3)",
      "RANDOM(2.5)",
      "RANDOM(-1)",
      "1/0",
      "5%0",
      "3+",
      "*3",
      "",
      "-",
      "--X",
      "-(-3)",
      "2*-(-3)",
      "2+-(-3)",
      "-(0-3)",
      "(1)(2)",
      "X(3)",
      "FOO(3)+1",
      "((((1))))",
      "1E38*10",
      "1E-45/2",
      "0.1+0.2",
      "1)",
      "(1",
      "A+B",
      "-A*B",
      "TIME*2-1",
      "GETANGLETOPLAYER/3",
      "RSIN(45.5)",
      "RCOS(-90)+RSIN(1E38)",
      "GETANGLETOPLAYERFLOMOBJECT(1,2)",
      "GETANGLETOPLAYERFLOMOBJECT((1),2)",
      "16777217+1",
      "3E38+3E38",
      "1 + 2",
      "B1*B2-B3",
      "TRUE>FALSE",
      "A<>B",
      "X<=Y",
      "1=1.0",
      "-0*5",
      "0.5|1",
      "1.5|1",
      "2.5%2",
  };
  EXPECT_EQ(FirstDifference(kScript, expressions), "");
}

// A position carried to infinity by a huge velocity: a bracket around it writes "inf" into the
// text, which reads as an unknown name.
TEST(PreparedDifferential, InfiniteValuesInBrackets) {
  const std::string script = R"(TYPE
PROCEDURE MAIN;
END;
IMPLEMENTATION
PROCEDURE MAIN;
VAR A: SINGLE;
    B: SINGLE;
BEGIN
  IF COUNT = 1 THEN BEGIN
    SETX(3E38);
    SETIDOUX(3E38);
    SETY(-3E38);
    MOVE(3E38, 180);
  END;
  A := (GETSELFX);
  B := -(GETSELFX)*2+1;
  SETY((GETSELFX)-5);
  A := A - (GETSELFY) + -(GETSELFX);
END;
)";
  EXPECT_EQ(FirstDifference(script, {"(GETSELFX)", "-(GETSELFY)"}), "");
}

// Generated scripts and expressions, valid, odd and malformed: the fuzzer's structured inputs
// from fixed seeds, so every run of the test checks the same few thousand programs.
TEST(PreparedDifferential, GeneratedScriptsAgree) {
  constexpr std::uint32_t kSeeds = 2000;
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    const std::vector<std::uint8_t> input = differential::SeededInput(seed);
    const std::string difference = differential::CheckInput(input.data(), input.size());
    ASSERT_EQ(difference, "") << "seed " << seed;
  }
}

// The generated programs reach what they are meant to compare: errors, commands, random draws,
// loops, and bullets that stop; otherwise agreement would prove little.
TEST(PreparedDifferential, GeneratedScriptsExerciseTheLanguage) {
  std::size_t errors = 0, commands = 0, differentDraws = 0;
  std::set<std::string> draws;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    const std::vector<std::uint8_t> input = differential::SeededInput(seed);
    differential::Choices choices(input.data() + 1, input.size() - 1);
    const std::string source = differential::Script(choices);
    for (const std::string& line :
         differential::Run<differential::Dialect::Enemy>(source, {}, differential::Road::Compiled)) {
      errors += line.rfind("error", 0) == 0;
      commands += line.rfind("bullet", 0) == 0 || line.rfind("se ", 0) == 0;
      if (line.rfind("random", 0) == 0) draws.insert(line);
    }
  }
  differentDraws = draws.size();
  EXPECT_GT(errors, 10u);
  EXPECT_GT(commands, 10u);
  EXPECT_GT(differentDraws, 30u);  // a frame without RANDOM leaves the next draw as it was
}

// Every script of the crash fuzzer's corpus, as a raw script in every dialect.
TEST(PreparedDifferential, ScriptCorpusAgrees) {
  const std::filesystem::path corpus = std::filesystem::path(OW_TESTS_ROOT) / "script_fuzz" / "corpus";
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes = "\x01";
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(differential::CheckInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename();
    ++inputs;
  }
  EXPECT_GE(inputs, 10);
}
