// Scripted bullets: their start, the order of speed and angle, the velocity commands, the picture
// rule, the dialect's names and expressions, variables shared through the procedure, NOMORESCRIPT,
// and CREATEBULLET from an enemy.
#include <cmath>

#include "bullets/EnemyTamaScript.h"
#include "common/GameWorld.h"

namespace {

using worldtest::GameWorld;

class ScriptBulletTest : public GameWorld {
 protected:
  // A stage with the bullet procedure P (and any others).
  void LoadBullet(const std::string& body, const std::string& vars = "", const std::string& more = "",
                  const std::string& moreNames = "") {
    // The script declares each procedure by name before the bodies, so a procedure passed in more
    // needs its heading in moreNames. The VAR line is written only when there are variables to
    // follow it.
    LoadProcedures("PROCEDURE P;\n" + moreNames, "PROCEDURE P;\n" + (vars.empty() ? "" : "VAR\n" + vars) +
                                                     "BEGIN\n" + body + "END;\n" + more);
  }
  TEnemyTamaScript* Make(float b1 = 0, float b2 = 0, float b3 = 0) {
    TSecondStringList2* p = runner.Procedures.Find("P");
    EXPECT_NE(p, nullptr);
    auto bullet = context.Makers.MakeScriptBullet(*p, b1, b2, b3);
    // The plain pointer is taken before the move, which leaves the owning one empty. The world
    // owns the bullet from then on, so the result is good only until the bullet is removed.
    auto* raw = static_cast<TEnemyTamaScript*>(bullet.get());
    context.AddBullet(std::move(bullet));
    return raw;
  }
  // Reads the procedure's own variables, which its bullets share, so after a step it shows what
  // the last writer left. NAN for an unknown name equals nothing, so the caller's comparison fails
  // as well.
  float Var(const std::string& name, const std::string& procedure = "P") {
    TSecondSingle* v = runner.Procedures.Find(procedure)->Locals->Find(name);
    EXPECT_NE(v, nullptr) << name;
    return v ? v->Value : NAN;
  }
  // The bullets' part of a frame: Update, Move, the removal test.
  void Step() { enemies.Process(); }
};

// No Step is run, so these are the values from creation, before any script line has acted.
TEST_F(ScriptBulletTest, ItStartsStillAtTheCornerWithoutPictureOrDamage) {
  LoadBullet("");
  TEnemyTamaScript* b = Make(1, 2, 3);
  EXPECT_FLOAT_EQ(b->PosX, 0);
  EXPECT_FLOAT_EQ(b->PosY, 0);
  EXPECT_FLOAT_EQ(b->VelX, 0);
  EXPECT_FLOAT_EQ(b->Speed, 0);
  EXPECT_EQ(b->Picture, 0);
  EXPECT_EQ(b->HitRadius, 0);
  EXPECT_FALSE(b->Rotates);
  EXPECT_EQ(b->HitDamage, 0);
  EXPECT_EQ(b->Age, 0);
  EXPECT_STREQ(b->ClassName(), "TEnemyTamaScript");
}

TEST_F(ScriptBulletTest, SpeedThenAngleSendsItStraightDown) {
  // COUNT is already 1 when the script first runs. SETANGLE applies the speed of 3 set just before
  // it, giving the velocity (0, 3), and the move in the same step takes Y to 3.
  LoadBullet("IF COUNT = 1 THEN SETSPEED(3);\nIF COUNT = 1 THEN SETANGLE(90);\n");
  TEnemyTamaScript* b = Make();
  Step();
  // The cosine of 90 degrees is not exactly 0 in floating point, hence the tolerance.
  EXPECT_NEAR(b->VelX, 0, 1e-6);
  EXPECT_FLOAT_EQ(b->VelY, 3);
  EXPECT_NEAR(b->PosX, 0, 1e-6);
  EXPECT_FLOAT_EQ(b->PosY, 3);
  Step();
  EXPECT_FLOAT_EQ(b->PosY, 6);

  // The other order recomputes the velocity from the speed as well.
  LoadBullet(
      "IF COUNT = 1 THEN SETANGLE(90);\nIF COUNT = 1 THEN SETSPEED(3);\nIF COUNT = 1 THEN SETX(50);\n"
      "IF COUNT = 1 THEN SETY(60);\n");
  // Removes the bullet of the first script; b must not be used from here on.
  enemies.ClearBullets();
  TEnemyTamaScript* c = Make();
  Step();
  EXPECT_FLOAT_EQ(c->PosX, 50);
  EXPECT_FLOAT_EQ(c->PosY, 63) << "SETX and SETY place it, then it moves";
}

TEST_F(ScriptBulletTest, SetIdouXAfterSetAngleMovesRightWhileItPointsDown) {
  LoadBullet(
      "IF COUNT = 1 THEN SETANGLE(90);\nIF COUNT = 1 THEN SETIDOUX(2);\nIF COUNT = 1 THEN SETIDOUY(0);\n"
      "IF COUNT = 1 THEN SETY(100);\nIF COUNT = 1 THEN SETPICTUREID(25);\n");
  TEnemyTamaScript* b = Make();
  Step();
  EXPECT_FLOAT_EQ(b->PosX, 2);
  EXPECT_FLOAT_EQ(b->PosY, 100);
  // SETIDOUX and SETIDOUY write the velocity directly and leave Angle and Speed alone, so the
  // bullet travels right while its picture still points down.
  EXPECT_FLOAT_EQ(b->Angle, 90);
  EXPECT_FLOAT_EQ(b->Speed, 0);
  // Empties the queue, so that the count below covers this one Draw.
  background.Scene->Render(nullptr);
  b->Draw();
  const auto quads = QuadsOf(textures.Get(TextureKind::Bullet, 25));
  ASSERT_EQ(quads.size(), 1u);
  // The 35 × 8 picture turned by 90 degrees: its top-left corner lies right of the centre.
  EXPECT_NEAR(quads[0].v[0].x, 4, 1e-4);
  // The corner (−17.5, −4) turned by 90 degrees becomes (4, −17.5).
  EXPECT_NEAR(quads[0].v[0].y, -17.5, 1e-4);
}

TEST_F(ScriptBulletTest, TheFirstPictureFixesTheRadiusAndEachPictureTurnsAgain) {
  ParkShip(200, 400);  // away from the corner, where the bullets sit and would hit the ship
  struct Case {
    const char* script;
    int32_t picture, radius;
    bool rotates;
  };
  // Picture 25 gives radius 6, and a following 15 changes the picture but not that radius. Picture
  // 45 leaves the radius at 0, so a following 15 still sets its own radius of 4 and stops the
  // turning. 80.5 rounds to 80, not 81.
  for (const Case& c : {
           Case{"SETPICTUREID(15);", 15, 4, false},
           Case{"SETPICTUREID(65);", 65, 2, true},
           Case{"SETPICTUREID(80.5);", 80, 8, true},  // halves to even
           Case{"SETPICTUREID(45);", 45, 0, true},
           Case{"SETPICTUREID(7);", 7, 0, true},  // slot 7 is empty: kept, and not drawn
           Case{"SETPICTUREID(25);\nSETPICTUREID(15);", 15, 6, true},
           Case{"SETPICTUREID(45);\nSETPICTUREID(15);", 15, 4, false},
       }) {
    SCOPED_TRACE(c.script);
    LoadBullet(std::string("IF COUNT = 1 THEN BEGIN\n") + c.script + "\nEND;\n");
    enemies.ClearBullets();
    TEnemyTamaScript* b = Make();
    Step();
    EXPECT_EQ(b->Picture, c.picture);
    EXPECT_EQ(b->HitRadius, c.radius);
    EXPECT_EQ(b->Rotates, c.rotates);
  }
  LoadBullet("SETPICTUREID(7);\n");
  enemies.ClearBullets();
  TEnemyTamaScript* missing = Make();
  Step();
  background.Scene->Render(nullptr);
  missing->Draw();
  EXPECT_TRUE(Quads().empty()) << "an empty picture slot is not drawn";
}

TEST_F(ScriptBulletTest, ExpressionsOfTheBulletDialect) {
  struct Case {
    const char* expression;
    float value;
  };
  ParkShip(100, 300);
  runner.MainCount = 42;
  for (const Case& c : {
           Case{"7/2", 4},  // rounded quotient, halves to even
           Case{"5/2", 2},
           Case{"FOO(3)+1", 0},  // an unknown function makes the whole expression 0
           Case{"B1+B2*B3", 1 + 2 * 3},
           Case{"COUNT", 1},
           Case{"TIME", 42},
           Case{"GETPLAYERY", 300},
           Case{"TRUE+FALSE", 1},
           Case{"GETSELFX", 0},
           Case{"GETPICTUREID", 0},
       }) {
    SCOPED_TRACE(c.expression);
    LoadBullet(std::string("R := ") + c.expression + ";\n", "R: SINGLE;\n");
    // Set again after loading, so that TIME is 42 whatever loading does to the counter.
    runner.MainCount = 42;
    enemies.ClearBullets();
    Make(1, 2, 3);
    Step();
    EXPECT_FLOAT_EQ(Var("R"), c.value);
  }
  // GETANGLETOPLAYERFLOMOBJECT takes both its arguments on the right of an assignment.
  LoadBullet("R := GETANGLETOPLAYERFLOMOBJECT(100, 200);\n", "R: SINGLE;\n");
  enemies.ClearBullets();
  Make();
  Step();
  // The ship is still parked at (100, 300), straight below the point (100, 200), and down is 90
  // degrees.
  EXPECT_FLOAT_EQ(Var("R"), 90);
}

TEST_F(ScriptBulletTest, StageNamesComeBeforeTheProceduresVariables) {
  // The procedure declares its own TIME and COUNT, but a name is looked up among the stage's names
  // first, so R and S receive the frame counter and the bullet's age.
  LoadBullet("R := TIME;\nS := COUNT;\n", "TIME: SINGLE;\nCOUNT: SINGLE;\nR: SINGLE;\nS: SINGLE;\n");
  runner.MainCount = 9;
  Make();
  Step();
  EXPECT_FLOAT_EQ(Var("R"), 9) << "a variable named TIME is never seen";
  EXPECT_FLOAT_EQ(Var("S"), 1);
}

TEST_F(ScriptBulletTest, BulletsOfOneProcedureShareItsVariablesButNotTheirOwnValues) {
  LoadBullet("IF B1 = 1 THEN SHARED := SHARED + 10;\nIF B1 = 2 THEN SEEN := SHARED;\nMINE := B1;\n",
             "SHARED: SINGLE;\nSEEN: SINGLE;\nMINE: SINGLE;\n");
  // Bullets run in the order they were made, and the results depend on it. In the first step
  // bullet 1 raises SHARED to 10, then bullet 2 copies 10 into SEEN and writes MINE last, leaving
  // 2. The second step gives 20.
  Make(1);
  Make(2);
  Step();
  EXPECT_FLOAT_EQ(Var("SHARED"), 10);
  EXPECT_FLOAT_EQ(Var("SEEN"), 10) << "the second bullet sees the first one's write";
  EXPECT_FLOAT_EQ(Var("MINE"), 2);
  Step();
  EXPECT_FLOAT_EQ(Var("SEEN"), 20);
}

TEST_F(ScriptBulletTest, TheStageCallingTheProcedureSharesItsVariablesToo) {
  LoadStage(
      "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE P(V: SINGLE);\nEND;\nIMPLEMENTATION\n"
      "PROCEDURE OPENING;\nBEGIN\nEND;\nPROCEDURE MAIN;\nBEGIN\nIF TIME = 1 THEN P(5);\nEND;\n"
      "PROCEDURE P(V: SINGLE);\nBEGIN\nSETY(V*10);\nEND;\n");
  // MAIN must run before the bullet does: its call P(5) stores 5 in V, and the bullet, which is
  // given no V of its own, reads the same variable and places itself at 5 × 10 = 50.
  runner.RunFrame();  // the stage sets V to 5
  TEnemyTamaScript* b = Make();
  Step();
  EXPECT_FLOAT_EQ(b->PosY, 50);
}

TEST_F(ScriptBulletTest, NoMoreScriptFreezesCountAndKeepsTheLastVelocity) {
  LoadBullet("SETY(100);\nSETIDOUX(1);\nIF COUNT = 3 THEN NOMORESCRIPT;\nAFTER := COUNT;\n",
             "AFTER: SINGLE;\n");
  TEnemyTamaScript* b = Make();
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_TRUE(b->Finished);
  EXPECT_FLOAT_EQ(Var("AFTER"), 3) << "the rest of that walk still ran";
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(b->Age, 3) << "COUNT stands";
  // One pixel in each of the eight steps: three with the script running and five after it ended.
  EXPECT_FLOAT_EQ(b->PosX, 8);
  EXPECT_FLOAT_EQ(b->PosY, 100);
}

// A loop without end stops the bullet that took it, which flies on unscripted; the other
// bullets of the procedure go on.
TEST_F(ScriptBulletTest, ALoopWithoutEndStopsOnlyTheBulletThatRanIt) {
  LoadBullet(
      "SETY(COUNT);\nSETIDOUX(1);\nIF B1 = 1 THEN BEGIN\nFOR I := 0 TO 10 DO BEGIN\nI := I - "
      "1;\nEND;\nEND;\n",
      "I: SINGLE;\n");
  TEnemyTamaScript* calm = Make(0);
  TEnemyTamaScript* spinning = Make(1);
  for (int frame = 0; frame < 3; ++frame) Step();
  EXPECT_FALSE(calm->Finished);
  EXPECT_FLOAT_EQ(calm->PosY, 3);
  EXPECT_TRUE(spinning->Finished);
  // The script was stopped in its first frame and does not run again, so the age stays at 1 and
  // the error is reported once, not once a frame.
  EXPECT_EQ(spinning->Age, 1);
  EXPECT_FLOAT_EQ(spinning->PosX, 3) << "with its last velocity";
  EXPECT_EQ(errors.Reports.size(), 1u);
}

TEST_F(ScriptBulletTest, LoopsCallsAndExitWork) {
  LoadBullet("FOR I := 0 TO 3 DO BEGIN\nN := N + 1;\nEND;\nHELP(4);\nEXIT;\nN := 1000;\n",
             "I: SINGLE;\nN: SINGLE;\n",
             "PROCEDURE HELP(K: SINGLE);\nBEGIN\nSETX(K);\nEXIT;\nSETX(99);\nEND;\n",
             "PROCEDURE HELP(K: SINGLE);\n");
  TEnemyTamaScript* b = Make();
  Step();
  // The upper bound of FOR is not reached: 0 TO 3 runs for 0, 1 and 2. The EXIT in P then keeps N
  // := 1000 from running, just as the one in HELP skips SETX(99).
  EXPECT_FLOAT_EQ(Var("N"), 3);
  EXPECT_FLOAT_EQ(b->PosX, 4) << "a call acts on the bullet; EXIT leaves the callee only";
}

TEST_F(ScriptBulletTest, CreateBulletFromAnEnemyMakesOneWithItsNumbers) {
  LoadProcedures("PROCEDURE E;\nPROCEDURE P;\n",
                 "PROCEDURE E;\nBEGIN\nIF OPENING THEN BEGIN\nX := 50; Y := 60;\nEND;\n"
                 "IF COUNT = 1 THEN CREATEBULLET(P, 1+1, GETSELFX, 7);\nEND;\n"
                 "PROCEDURE P;\nBEGIN\nSETX(B1*100+B3);\nSETY(B2);\nEND;\n");
  Spawn("E");
  // One call runs the enemies and then the bullets, so the enemy's first walk sets X to 50,
  // creates the bullet, and the bullet's script runs as well.
  enemies.Process();
  ASSERT_EQ(enemies.Bullets.size(), 1u);
  auto* b = dynamic_cast<TEnemyTamaScript*>(enemies.Bullets[0]);
  ASSERT_NE(b, nullptr);
  // The arguments are worked out for the enemy when it makes the bullet: 1+1 is 2, and GETSELFX is
  // the enemy's X of 50, not the new bullet's 0. The bullet then places itself at 2 × 100 + 7 =
  // 207 and at B2 = 50.
  EXPECT_FLOAT_EQ(b->B1, 2);
  EXPECT_FLOAT_EQ(b->B2, 50);
  EXPECT_FLOAT_EQ(b->B3, 7);
  EXPECT_EQ(b->Age, 1) << "it first runs in the bullet pass of the same frame";
  EXPECT_FALSE(kit.Channels[ObjectContext::EnemyShotChannel].Playing()) << "no shot sound";
  EXPECT_FLOAT_EQ(b->PosX, 207) << "its script places it, not the enemy";
  EXPECT_FLOAT_EQ(b->PosY, 50);
}

}  // namespace
