// RANK, the difficulty, as every dialect reads it: the stage, enemies, bosses, familiars, scripted
// bullets and the bullets that evaluate their turns; a script's own variable of that name wins.
#include <gtest/gtest.h>

#include "bullets/EnemyTama.h"
#include "common/GameWorld.h"

namespace {

// Runs one stage script at every difficulty and reads back what each procedure stored in its
// variables. LoadReaders supplies the script, Frames plays it so that the stage creates the
// enemies, familiar and boss and the enemy fires, and Seen then fetches a value by procedure and
// variable name. The difficulty goes into the runner before the script is loaded and played.
class RankTest : public worldtest::GameWorld {
 protected:
  // Each reader keeps what it saw in its variable R (the stage: the parameter of SAW).
  void LoadReaders() {
    // The three HIDDEN procedures never assign their own RANK, so it stays 0 and R becomes 100. If
    // difficulty 2 leaked in, R would be 102.
    LoadStage(R"(TYPE
PROCEDURE OPENING;
PROCEDURE MAIN;
PROCEDURE SAW(R: SINGLE);
PROCEDURE HIDDEN;
PROCEDURE E;
PROCEDURE EHIDDEN;
PROCEDURE F;
PROCEDURE B;
PROCEDURE SHOT;
PROCEDURE SHOTHIDDEN;
END;
IMPLEMENTATION
PROCEDURE OPENING;
BEGIN
  SETSHOTMODE(VERTICAL);
END;
PROCEDURE MAIN;
BEGIN
  SAW(RANK);
  HIDDEN;
  IF TIME = 1 THEN BEGIN
    CREATEENEMY(E);
    CREATEENEMY(EHIDDEN);
    CREATETUKAIMA(F);
    CREATEBOSS(B);
  END;
END;
PROCEDURE SAW(R: SINGLE);
BEGIN
END;
PROCEDURE HIDDEN;
VAR
  RANK: SINGLE;
  R: SINGLE;
BEGIN
  R := RANK+100;
END;
PROCEDURE E;
VAR
  R: SINGLE;
BEGIN
  IF OPENING THEN BEGIN
    X := 100; Y := 100; HP := 10;
  END;
  R := RANK;
  IF COUNT = 1 THEN BEGIN
    CREATEBULLET(SHOT, 0, 0, 0);
    CREATEBULLET(SHOTHIDDEN, 0, 0, 0);
    BU21(1, 0, 0, RANK*10, 1, 9999, 0, 0, 15);
  END;
END;
PROCEDURE EHIDDEN;
VAR
  RANK: SINGLE;
  R: SINGLE;
BEGIN
  R := RANK+100;
END;
PROCEDURE F;
VAR
  R: SINGLE;
BEGIN
  R := RANK;
END;
PROCEDURE B;
VAR
  R: SINGLE;
BEGIN
  IF OPENING THEN BEGIN
    X := 200; Y := 100; HP := 10;
  END;
  R := RANK;
END;
PROCEDURE SHOT;
VAR
  R: SINGLE;
BEGIN
  R := RANK;
END;
PROCEDURE SHOTHIDDEN;
VAR
  RANK: SINGLE;
  TIME: SINGLE;
  R: SINGLE;
  T: SINGLE;
BEGIN
  R := RANK+100;
  T := TIME;
END;
)");
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; the null checks
  // and the -1 let a missing name fail without a crash.
  [[nodiscard]] float Seen(const char* procedure, const char* variable = "R") {
    TSecondStringList2* p = runner.Procedures.Find(procedure);
    EXPECT_NE(p, nullptr) << procedure;
    TSecondSingle* v = p ? p->Locals->Find(variable) : nullptr;
    EXPECT_NE(v, nullptr) << procedure << " " << variable;
    return v ? v->Value : -1.0f;
  }
};

TEST_F(RankTest, EveryDialectReadsTheDifficultyAndItsOwnVariableHidesIt) {
  for (int32_t rank = RankEasy; rank <= RankLunatic; ++rank) {
    runner.Rank = rank;
    LoadReaders();
    ParkShip(200, 400);
    // Creation is chained: MAIN makes E at TIME = 1, E fires at its COUNT = 1, and only then can
    // SHOT run and set R.
    Frames(3);
    EXPECT_TRUE(errors.Reports.empty());
    const float r = float(rank);
    EXPECT_EQ(Seen("SAW"), r) << "the stage";
    EXPECT_EQ(Seen("E"), r) << "an enemy";
    EXPECT_EQ(Seen("F"), r) << "a familiar";
    EXPECT_EQ(Seen("B"), r) << "a boss";
    EXPECT_EQ(Seen("SHOT"), r) << "a scripted bullet";
    const auto turning = BulletsOf<TEnemyTamaGo3_2>();
    ASSERT_EQ(turning.size(), 1u);
    EXPECT_FLOAT_EQ(turning[0]->Angle, 10 * r) << "a bullet's turn texts";

    EXPECT_EQ(Seen("HIDDEN"), 100) << "a stage procedure's own RANK";
    EXPECT_EQ(Seen("EHIDDEN"), 100) << "an enemy's own RANK";
    EXPECT_EQ(Seen("SHOTHIDDEN"), 100) << "a bullet's own RANK, unlike its own TIME";
    EXPECT_EQ(Seen("SHOTHIDDEN", "T"), float(runner.MainCount)) << "a variable named TIME is never seen";
    runner.Unload();
  }
}

}  // namespace
