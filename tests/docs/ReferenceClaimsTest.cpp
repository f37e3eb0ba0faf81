// The behaviour the script reference promises in its prose (section 4's quirks, section 3's
// FOR and IF rules, section 5's dialect differences), played in the game: one procedure per
// claim, run once in the dialect the reference names, and the variable R read afterwards.
#include <gtest/gtest.h>

#include <string>

#include "common/GameWorld.h"
#include "objects/EnemyBoss.h"

namespace {

struct Claim {
  const char* What;     // as the reference says it
  const char* Dialect;  // enemy, bullet, stage (a procedure MAIN calls), boss
  const char* Body;     // statements of the procedure P, which has VARs R and I
  float R;
  const char* MoreVar = "";  // a further VAR of P
};

const Claim kClaims[] = {
    {"an unknown function is read as brackets", "enemy", "R := SQRT(-1);", -1.0f},
    {"FOO(3)+1 is 4", "enemy", "R := FOO(3)+1;", 4.0f},
    {"in the bullet dialect an unknown function makes the whole expression 0", "bullet", "R := FOO(3)+1;",
     0.0f},
    {"$ hex inside an expression is an unknown name, 0", "enemy", "R := $FF+1;", 1.0f},
    {"literals beyond single precision lose digits", "enemy", "R := 16777217;", 16777216.0f},
    {"/ is real in the enemy dialect", "enemy", "R := 7/2;", 3.5f},
    {"/ rounds in the bullet dialect", "bullet", "R := 7/2;", 4.0f},
    {"/ rounds in the stage dialect", "stage", "R := 5/2;", 2.0f},
    {"| truncates toward zero", "enemy", "R := -7|2;", -3.0f},
    {"| rounds its operands first", "enemy", "R := 7.6|2;", 4.0f},
    {"% has the sign of the left side", "enemy", "R := -7%3;", -1.0f},
    {"5--3 is 8", "enemy", "R := 5--3;", 8.0f},
    {"RSIN rounds to whole degrees, halves to even", "enemy", "R := RSIN(29.5);", 0.5f},
    {"RANDOM(1) is 0", "enemy", "R := RANDOM(1);", 0.0f},
    {"a FOR runs b - a times", "enemy", "FOR I := 0 TO 3 DO BEGIN\nR := R+I;\nEND;", 6.0f},
    {"a FOR without BEGIN drops its body", "enemy", "FOR I := 0 TO 3 DO R := R+1;", 0.0f},
    {"the stage does not loop: a FOR body runs once", "stage", "FOR I := 0 TO 3 DO BEGIN\nR := R+1;\nEND;",
     1.0f},
    {"a condition with brackets runs its block whatever it says", "enemy", "IF SIN(90) < 0 THEN R := 1;",
     1.0f},
    {"the same condition without brackets", "enemy", "R := SIN(90);\nIF R < 0 THEN R := 5;", 1.0f},
    {"a condition is one comparison", "enemy", "IF 2 >= 1 THEN R := 1;", 1.0f},
    {"an ELSE on a line of its own does nothing: the block after it runs", "enemy",
     "IF 1 = 2 THEN BEGIN\nR := 1;\nEND;\nELSE\nBEGIN\nR := R+2;\nEND;", 2.0f},
    {"a variable named like a bullet command is taken as that command", "enemy", "BU01X := 5;\nR := BU01X;",
     0.0f},
    {"a variable that only begins with a later command is assigned", "enemy", "MOVED := 5;\nR := MOVED;",
     5.0f},
    {"a variable named like a stage name is hidden in the bullet dialect", "bullet", "TIME := 5;\nR := TIME;",
     1.0f},
    {"RANK is the last name tried", "enemy", "RANK := 7;\nR := RANK;", 7.0f},
    {"a boss reads HP from its opening block", "boss", "IF OPENING THEN BEGIN\nHP := 50;\nEND;\nR := HP;",
     50.0f},
    {"a boss variable named like a boss command runs it, even as a declaration", "boss",
     "IF OPENING THEN BEGIN\nHP := 50;\nEND;\nR := HP;", 0.0f, "SETHPX"},
};

void PrintTo(const Claim& claim, std::ostream* out) {
  *out << claim.What;
}

class ReferenceClaims : public worldtest::GameWorld, public ::testing::WithParamInterface<Claim> {};
class ReferenceClaimsWorld : public worldtest::GameWorld {};

TEST_P(ReferenceClaims, HoldInTheGame) {
  const Claim& claim = GetParam();
  const std::string dialect = claim.Dialect;
  const std::string more = *claim.MoreVar ? std::string(claim.MoreVar) + ": SINGLE;\n" : "";
  const std::string p =
      "PROCEDURE P;\nVAR\nR: SINGLE;\nI: SINGLE;\nBU01X: SINGLE;\nMOVED: SINGLE;\nTIME: SINGLE;\n"
      "RANK: SINGLE;\n" +
      more + "BEGIN\n" + claim.Body + "\nEND;\n";
  std::string main = "PROCEDURE MAIN;\nBEGIN\n";
  if (dialect == "enemy") main += "IF TIME = 1 THEN CREATEENEMY(P);\n";
  if (dialect == "stage") main += "IF TIME = 1 THEN P;\n";
  if (dialect == "boss") main += "IF TIME = 1 THEN CREATEBOSS(P);\n";
  if (dialect == "bullet") main += "IF TIME = 1 THEN CREATEENEMY(SHOOTER);\n";
  main += "END;\n";
  const std::string shooter =
      "PROCEDURE SHOOTER;\nBEGIN\nIF COUNT = 1 THEN CREATEBULLET(P, 0, 0, 0);\nEND;\n";
  LoadStage(
      "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE P;\nPROCEDURE SHOOTER;\nEND;\nIMPLEMENTATION\n"
      "PROCEDURE OPENING;\nBEGIN\nSETSHOTMODE(VERTICAL);\nEND;\n" +
      main + p + shooter);
  // One frame: MAIN calls P, or makes the enemy, which walks P (or makes the bullet, which walks
  // P) in that same frame.
  Frame();
  TSecondSingle* r = runner.Procedures.Find("P")->Locals->Find("R");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Value, claim.R) << claim.What;
}

// Enemies walk the VAR declarations too (from their second statement on): a variable named like
// a command runs it every frame, here a bullet.
TEST_F(ReferenceClaimsWorld, AVariableNamedLikeABulletCommandFiresFromItsDeclaration) {
  LoadProcedures("PROCEDURE P;\n", "PROCEDURE P;\nVAR\nA: SINGLE;\nBU01X: SINGLE;\nBEGIN\nEND;\n");
  Spawn("P");
  Frames(3);
  EXPECT_EQ(enemies.Bullets.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Reference, ReferenceClaims, ::testing::ValuesIn(kClaims));

}  // namespace
