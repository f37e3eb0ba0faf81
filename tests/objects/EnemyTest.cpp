// The scripted enemy on small stages: its opening block, its frame, the enemy dialect's quirks
// (shared variables, loops, real division, RSIN, comma splitting), movement, damage and drawing.
#include <cmath>

#include "bullets/EnemyTama.h"
#include "common/GameWorld.h"
#include "objects/Enemy.h"

namespace {

using worldtest::GameWorld;

// Each test writes an enemy procedure as script text, spawns enemies from it, advances them with
// Step and reads the script's variables back with Var. The variables belong to the procedure and
// not to an enemy, so Var sees the state that all enemies of that procedure share. Fields of the
// enemy itself, such as X or HP, are read or set directly, often between the spawn and the first
// Step.
class EnemyTest : public GameWorld {
 protected:
  // A stage with one enemy procedure E (and any further ones).
  void LoadEnemy(const std::string& body, const std::string& vars = "", const std::string& more = "",
                 const std::string& moreNames = "") {
    // A procedure has to appear twice, as a heading in the declaration part and with its body in
    // the implementation, so a further one needs both moreNames and more. Without variables the
    // VAR line is left out as well.
    LoadProcedures("PROCEDURE E;\n" + moreNames, "PROCEDURE E;\n" + (vars.empty() ? "" : "VAR\n" + vars) +
                                                     "BEGIN\n" + body + "END;\n" + more);
  }
  float Var(const std::string& name, const std::string& procedure = "E") {
    TSecondStringList2* p = runner.Procedures.Find(procedure);
    TSecondSingle* v = p ? p->Locals->Find(name) : nullptr;
    EXPECT_NE(v, nullptr) << name;
    // NAN equals nothing, so a missing variable also fails the caller's comparison instead of
    // crashing on a null pointer.
    return v ? v->Value : NAN;
  }
  // Only the enemy side runs here. The stage's own Main is not advanced.
  void Step() { enemies.Process(); }
};

TEST_F(EnemyTest, OpeningBlockSetsTheHeaderAndIsNeverRun) {
  LoadEnemy(
      "IF OPENING THEN BEGIN\n X := 120; Y := -16; HP := 30; ATARI := 12; PICTURE := 3;\n"
      " POWERITEM := 2; SCOREITEM := -1; RAN := 1;\nEND;\nRAN := RAN + 10;\n",
      "RAN: SINGLE;\n");
  TEnemyBase* e = Spawn("E");
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->X, 120);
  EXPECT_FLOAT_EQ(e->Y, -16);
  EXPECT_EQ(e->HP, 30);
  EXPECT_EQ(e->HitRadius, 12);
  EXPECT_EQ(e->Picture, 3);
  EXPECT_EQ(e->PowerItemCount, 2);
  EXPECT_EQ(e->ScoreItemCount, -1);
  Step();
  // The variable starts at 0, so 10 shows that RAN := 1 took effect neither while the header was
  // read nor during the frame; otherwise the sum would be 11.
  EXPECT_FLOAT_EQ(Var("RAN"), 10) << "the block's condition is false at run time";
}

TEST_F(EnemyTest, NoOpeningBlockMeansAnEnemyAtTheCornerThatCannotBeHit) {
  LoadEnemy("A := 1;\n", "A: SINGLE;\n");
  TEnemyBase* e = Spawn("E");
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->X, 0);
  EXPECT_FLOAT_EQ(e->Y, 0);
  EXPECT_EQ(e->HP, 0);
  EXPECT_EQ(e->HitRadius, 0);
  EXPECT_EQ(e->Picture, 0);
}

TEST_F(EnemyTest, AHeaderValueThatIsNotAWholeNumberFailsTheCreatingStatement) {
  // Header values are not evaluated as expressions: a fraction, a product, a hexadecimal number
  // and a name all fail. Main creates the enemy twice, so the single report also shows that the
  // second call was not reached.
  for (const char* value : {"1.5", "2*3", "$10", "X"}) {
    SCOPED_TRACE(value);
    LoadStage(
        std::string("TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE E;\nEND;\nIMPLEMENTATION\n") +
        "PROCEDURE OPENING;\nBEGIN\nEND;\nPROCEDURE MAIN;\nBEGIN\nCREATEENEMY(E);\nCREATEENEMY(E);\nEND;\n" +
        "PROCEDURE E;\nBEGIN\nIF OPENING THEN BEGIN\nHP := " + value + ";\nEND;\nEND;\n");
    errors.Reports.clear();
    ForgetReportedScriptErrors();
    runner.RunFrame();
    EXPECT_TRUE(enemies.Enemies.empty()) << "no enemy, and the rest of Main's walk is abandoned";
    ASSERT_EQ(errors.Reports.size(), 1u);
    EXPECT_NE(errors.Reports[0].Statement.find("CREATEENEMY"), std::string::npos);
  }
}

TEST_F(EnemyTest, EnemiesOfOneProcedureShareItsVariables) {
  // Each enemy has its own COUNT, so the condition holds for both in the first frame. The first
  // leaves A and B at 5, the second raises both to 10.
  LoadEnemy("IF COUNT = 1 THEN A := A + 5;\nB := A;\n", "A: SINGLE;\nB: SINGLE;\n");
  Spawn("E");
  Spawn("E");
  Step();
  EXPECT_FLOAT_EQ(Var("A"), 10) << "both enemies added to the one A";
  EXPECT_FLOAT_EQ(Var("B"), 10);
}

TEST_F(EnemyTest, CountStartsAtOneAndStandsWhileNotLoadedOrPaused) {
  LoadEnemy("C := COUNT;\n", "C: SINGLE;\n");
  auto* e = static_cast<TEnemy*>(Spawn("E"));
  Step();
  EXPECT_FLOAT_EQ(Var("C"), 1);
  Step();
  EXPECT_EQ(e->FrameCount, 2);
  // Three steps follow in which the script must not run: paused, in a dialogue scene, and with no
  // stage loaded. The count stays at 2 through all of them, so the next real frame sees 3 and not
  // 6.
  runner.Mode = RunnerMode::ModePause;
  Step();
  runner.Mode = RunnerMode::ModeNovel;
  Step();
  runner.Mode = RunnerMode::ModeGame;
  runner.Loaded = false;
  Step();
  EXPECT_EQ(e->FrameCount, 2);
  runner.Loaded = true;
  Step();
  EXPECT_FLOAT_EQ(Var("C"), 3);
}

TEST_F(EnemyTest, ForRunsItsBodyThreeTimesAFrameAndStartsAfreshEachFrame) {
  // The loop variable is raised before the body runs, so the start value 0 is never seen inside. S
  // collects the values as digits: 1, then 12, then 123.
  LoadEnemy("FOR I := 0 TO 3 DO BEGIN\n  N := N + 1;\n  S := S * 10 + I;\nEND;\n",
            "I: SINGLE;\nN: SINGLE;\nS: SINGLE;\n");
  Spawn("E");
  Step();
  EXPECT_FLOAT_EQ(Var("N"), 3);
  EXPECT_FLOAT_EQ(Var("S"), 123) << "I is 1, 2, 3";
  EXPECT_FLOAT_EQ(Var("I"), 3);
  Step();
  EXPECT_FLOAT_EQ(Var("N"), 6) << "the loop ran again from 0";
}

TEST_F(EnemyTest, ExpressionsOfTheEnemyDialect) {
  struct Case {
    const char* expression;
    float value;
  };
  const Case cases[] = {
      {"7/2", 3.5f},         // real division, not rounded
      {"RSIN(29.5)", 0.5f},  // 29.5 rounds to 30 (halves to even)
      {"RSIN(30.4)", 0.5f},
      {"RCOS(60.5)", 0.5f},  // 60.5 rounds to 60
      {"GETANGLETOPLAYERFROMSELF", 2147483648.0f},
      {"COUNT", 1},
      {"HP", 7},
      {"GETSELFX", 100},
      {"GETPLAYERY", 400},
      {"TIME", 0},
      {"TRUE+FALSE", 1},
      {"GETANGLETOPLAYER", 90},  // the ship straight below
      {"GETANGLETOPLAYERFLOMOBJECT(300,400)", 180},
      {"GETANGLETOPLAYERFLOMOBJECT(100,500)", -90},
  };
  // Each expression is assigned to a variable of its own, V0, V1 and so on, so that one walk
  // evaluates them all. An error would abandon the walk and leave the later ones at 0, hence the
  // check for reports before the values.
  std::string body, vars;
  for (size_t i = 0; i < std::size(cases); ++i) {
    body += "V" + std::to_string(i) + " := " + cases[i].expression + ";\n";
    vars += "V" + std::to_string(i) + ": SINGLE;\n";
  }
  LoadEnemy("IF OPENING THEN BEGIN\nX := 100; Y := 200; HP := 7;\nEND;\n" + body, vars);
  ParkShip(100, 400);
  Spawn("E");
  Step();
  EXPECT_TRUE(errors.Reports.empty());
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_FLOAT_EQ(Var("V" + std::to_string(i)), cases[i].value) << cases[i].expression;
}

TEST_F(EnemyTest, CommandArgumentsSplitAtEveryCommaEvenInsideAFunction) {
  // In the first frame the arguments are cut into "3", "GETANGLETOPLAYERFLOMOBJECT(100", "200)"
  // and "15", and the second piece has an open bracket. An assignment is not cut at commas, so in
  // the second frame A receives the whole call, 90 for a ship straight below (100, 200).
  LoadEnemy(
      "IF COUNT = 1 THEN BU01(3, GETANGLETOPLAYERFLOMOBJECT(100, 200), 15);\n"
      "IF COUNT = 2 THEN A := GETANGLETOPLAYERFLOMOBJECT(100, 200);\n"
      "IF COUNT = 2 THEN BU01(3, A, 15);\n",
      "A: SINGLE;\n");
  ParkShip(100, 400);
  Spawn("E");
  Step();
  EXPECT_TRUE(enemies.Bullets.empty()) << "GETANGLETOPLAYERFLOMOBJECT(100 is not an expression";
  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_EQ(errors.Reports[0].Reason, "unbalanced brackets");
  Step();
  ASSERT_EQ(enemies.Bullets.size(), 1u) << "through a variable the function gets both arguments";
  EXPECT_FLOAT_EQ(BulletsOf<TEnemyTama>()[0]->Angle, 90);
}

TEST_F(EnemyTest, AVariableNamedLikeACommandIsTakenAsTheCommand) {
  // Commands are recognised by how a statement begins. The BU01 test comes before the one for
  // assignments and swallows BU01X, while the MOVE test comes after it, so MOVEX is assigned
  // normally.
  LoadEnemy("BU01X := 5;\nMOVEX := 5;\n", "BU01X: SINGLE;\nMOVEX: SINGLE;\n");
  ParkShip(300, 400);
  Spawn("E");
  Step();
  // The walk starts at the declarations: "BU01X:SINGLE;" fires as well as "BU01X:=5;".
  EXPECT_EQ(enemies.Bullets.size(), 2u) << "BU01X:=5 fires a BU01";
  EXPECT_FLOAT_EQ(Var("BU01X"), 0);
  EXPECT_FLOAT_EQ(Var("MOVEX"), 5) << "an assignment is tested before MOVE";
}

TEST_F(EnemyTest, MoveToWithTimeMovesOnThirtyOneFramesAndEndsOneStepBeyond) {
  // The distance of 30 is spread over 30 frames, one unit each, but the timer still allows a move
  // when it has run down to 0. That makes 31 moves, from 100 to 131.
  LoadEnemy("IF COUNT = 1 THEN MOVETOWITHTIME(30, 130, 100);\n");
  TEnemyBase* e = Spawn("E");
  e->X = 100;
  e->Y = 100;
  for (int frame = 1; frame <= 40; ++frame) {
    Step();
    if (frame <= 31) {
      EXPECT_NEAR(e->X, 100 + frame, 1e-3) << frame;
    }
  }
  EXPECT_NEAR(e->X, 131, 1e-3);
  EXPECT_NEAR(e->Y, 100, 1e-3);
}

TEST_F(EnemyTest, MoveCommands) {
  struct Case {
    const char* command;
    float x1, y1;    // after the frame of the command
    float x10, y10;  // after ten frames
  };
  const Case cases[] = {
      {"MOVE(2, 90)", 0, 2, 0, 20},                 // down for ever
      {"MOVETO(2, 6, 8)", 1.2f, 1.6f, 7.2f, 9.6f},  // timer 5: six moves, one beyond the point
      {"MOVEON(1, 3, 4)", 0.6f, 0.8f, 6, 8},        // on past the point
      {"MOVETO(0, 50, 50)", 0, 0, 0, 0},            // no speed: stays
      {"MOVETOWITHTIME(0, 50, 50)", 0, 0, 0, 0},    // no time: stays
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.command);
    // The enemy is already moving when the tested command arrives, so the "stays" cases show that
    // a command without speed or time also cancels the old movement. For MOVETO(2, 6, 8) the
    // distance is 10 and the timer 5, and six moves of 2 make 12 units: (7.2, 9.6).
    LoadEnemy(std::string("IF COUNT = 1 THEN MOVE(1, 0);\nIF COUNT = 2 THEN ") + k.command + ";\n");
    TEnemyBase* e = Spawn("E");
    Step();
    e->X = 0;
    e->Y = 0;
    Step();
    EXPECT_NEAR(e->X, k.x1, 1e-4);
    EXPECT_NEAR(e->Y, k.y1, 1e-4);
    for (int i = 0; i < 9; ++i) Step();
    EXPECT_NEAR(e->X, k.x10, 1e-3);
    EXPECT_NEAR(e->Y, k.y10, 1e-3);
    EXPECT_TRUE(errors.Reports.empty());
    enemies.RemoveAllEnemies();
  }
}

TEST_F(EnemyTest, SetXSetYDestroyAndExitActOnTheEnemy) {
  LoadEnemy(
      "SETX(10*3);\nSETY(GETSELFX+1);\nIF COUNT = 2 THEN EXIT;\nA := A + 1;\nIF COUNT = 3 THEN DESTROY;\n",
      "A: SINGLE;\n");
  TEnemyBase* e = Spawn("E");
  // Without HP left, DESTROY would count as a kill and bring an explosion and items.
  e->HP = 5;
  Step();
  EXPECT_FLOAT_EQ(e->X, 30);
  EXPECT_FLOAT_EQ(e->Y, 31);
  Step();
  // The second frame stops at EXIT before the addition, and the third adds once more before
  // DESTROY, so A goes 1, 1, 2.
  EXPECT_FLOAT_EQ(Var("A"), 1) << "EXIT ends this frame's walk only";
  Step();
  EXPECT_FLOAT_EQ(Var("A"), 2);
  EXPECT_TRUE(enemies.Enemies.empty()) << "gone in the pass whose script destroyed it";
  EXPECT_TRUE(enemies.Effects.empty()) << "DESTROY with HP left: no explosion";
  EXPECT_TRUE(enemies.Items.empty());
}

TEST_F(EnemyTest, ACalledProcedureActsOnTheCallerAndSeesOnlyItsOwnLocals) {
  // SHIFT has no enemy of its own: SETX and GETSELFX use whichever enemy made the call. Inside it
  // A is unknown, so it reads as 0 and SEEN becomes 1, and the assignment of 99 is lost without
  // touching the caller's A.
  LoadEnemy("A := 7;\nSHIFT(5);\n", "A: SINGLE;\n",
            "PROCEDURE SHIFT(D: SINGLE);\nVAR\nSEEN: SINGLE;\nBEGIN\nSETX(GETSELFX + D);\nSEEN := A + 1;\nA "
            ":= 99;\nEND;\n",
            "PROCEDURE SHIFT(D: SINGLE);\n");
  TEnemyBase* first = Spawn("E");
  TEnemyBase* second = Spawn("E");
  second->X = 100;
  Step();
  EXPECT_FLOAT_EQ(first->X, 5);
  EXPECT_FLOAT_EQ(second->X, 105);
  EXPECT_FLOAT_EQ(Var("SEEN", "SHIFT"), 1) << "A is not the callee's: an unknown name is 0";
  EXPECT_FLOAT_EQ(Var("A"), 7) << "the assignment inside the call found no A";
}

TEST_F(EnemyTest, BulletCommandsMakeTheirKindsWithTheirArguments) {
  LoadEnemy(
      "BU01(3, 45, 15);\nBU02(10, 20, 2, 180, 65);\nBU03(4, 100, 300, 82);\n"
      "BU17(2, 90, 2.5, 0, 3, 22);\nBU20(1, 0, 10, 90, 2, 20, 180, 3, 55);\n"
      "BU21(1, 0, 5, GETANGLETOPLAYER, 2, 9, 0, 1, 101);\nBU22(2, 0, 5, 10, 3, 34);\n");
  ParkShip(300, 400);
  TEnemyBase* e = Spawn("E");
  // The fractions tell an exact start from a rounded one: BU01 starts at 100.5, while the turning
  // kinds start at (100, 200), the tie in X going to the even number.
  e->X = 100.5f;
  e->Y = 200.4f;
  Step();
  ASSERT_EQ(enemies.Bullets.size(), 7u);
  const char* kinds[] = {"TEnemyBullet1", "TEnemyBullet1",   "TEnemyBullet1",   "TEnemyTamaGo2",
                         "TEnemyTamaGo3", "TEnemyTamaGo3_2", "TEnemyTamaGo3_10"};
  for (size_t i = 0; i < 7; ++i) EXPECT_STREQ(enemies.Bullets[i]->ClassName(), kinds[i]);
  auto tama = [&](size_t i) { return static_cast<TEnemyTama*>(enemies.Bullets[i]); };
  // One move has been made already; undo it to see the construction.
  auto start = [&](size_t i) {
    // The bullet pass follows the enemy pass in the same frame, so bullets fired by the script
    // have moved once when Step returns.
    return std::pair{tama(i)->PosX - tama(i)->VelX, tama(i)->PosY - tama(i)->VelY};
  };
  EXPECT_NEAR(start(0).first, 100.5f, 1e-4);
  EXPECT_FLOAT_EQ(tama(0)->Angle, 45);
  EXPECT_EQ(tama(0)->HitRadius, 4);
  EXPECT_EQ(tama(0)->HitDamage, 1);
  EXPECT_NEAR(start(1).first, 10, 1e-4);
  EXPECT_NEAR(start(1).second, 20, 1e-4);
  EXPECT_EQ(tama(1)->Picture, 65);
  EXPECT_NEAR(tama(2)->Angle, std::atan2(300 - 200.4, 100 - 100.5) * 180 / M_PI, 1e-4);
  EXPECT_NEAR(start(3).first, 100, 1e-4) << "the turning kinds start at the rounded position";
  EXPECT_NEAR(start(3).second, 200, 1e-4);
  EXPECT_EQ(static_cast<TEnemyTamaGo2*>(tama(3))->TurnFrame, 2) << "2.5 rounds to even";
  for (size_t i = 4; i < 7; ++i) {
    EXPECT_NEAR(start(i).first, 100, 1e-4) << enemies.Bullets[i]->ClassName() << " starts rounded";
    EXPECT_NEAR(start(i).second, 200, 1e-4) << enemies.Bullets[i]->ClassName() << " starts rounded";
  }
  auto* go3 = static_cast<TEnemyTamaGo3*>(tama(4));
  EXPECT_EQ(go3->TurnFrame1, 10);
  EXPECT_FLOAT_EQ(go3->TurnAngle2, 180);
  EXPECT_FLOAT_EQ(go3->TurnSpeed2, 3);
  EXPECT_EQ(go3->Picture, 55);
  auto* go32 = static_cast<TEnemyTamaGo3_2*>(tama(5));
  EXPECT_EQ(go32->TurnAngle1Text.Text, "GETANGLETOPLAYER") << "kept as text";
  EXPECT_EQ(go32->Picture, 101);
  auto* go310 = static_cast<TEnemyTamaGo3_10*>(tama(6));
  EXPECT_EQ(go310->StopFrame(), 5);
  EXPECT_EQ(go310->AimFrame(), 10);
  EXPECT_FLOAT_EQ(go310->AimSpeed(), 3);
  EXPECT_TRUE(errors.Reports.empty());
}

TEST_F(EnemyTest, ManyShotsInAFramePlayTheShotSoundOnce) {
  LoadEnemy(
      "IF COUNT = 1 THEN BU01(1, 0, 10);\nIF COUNT = 2 THEN BU01(1, 0, 10);\nIF COUNT = 2 THEN BU01(1, 0, "
      "10);\n");
  ParkShip(300, 400);
  Spawn("E");
  TSoundChannel& shot = kit.Channels[ObjectContext::EnemyShotChannel];
  Step();
  ASSERT_TRUE(shot.Playing());
  // Pulling 2000 frames of sound moves the play position away from 0. A restart by the two shots
  // of the next frame would set it back, which the comparison would show.
  std::vector<int16_t> pulled(2000 * 2);
  kit.Pull(pulled.data(), 2000);
  const int position = shot.Position();
  ASSERT_GT(position, 0);
  Step();
  EXPECT_EQ(shot.Position(), position) << "a shot sound still playing is not restarted";
  EXPECT_EQ(enemies.Bullets.size(), 3u);
}

TEST_F(EnemyTest, CreateBulletOfAMissingProcedureGoesOnToTheFollowingTests) {
  // The assignment begins with CREATEBULLET too. As no procedure fits, the statement is passed on
  // and the assignment test takes it. The real call to NOSUCH matches nothing further and is
  // dropped without a report.
  LoadEnemy("CREATEBULLETS := 4;\nCREATEBULLET(NOSUCH, 1, 2, 3);\n", "CREATEBULLETS: SINGLE;\n");
  Spawn("E");
  Step();
  EXPECT_TRUE(errors.Reports.empty());
  EXPECT_FLOAT_EQ(Var("CREATEBULLETS"), 4);
}

TEST_F(EnemyTest, DamageKillsAtZeroWithTheExplosionSound) {
  LoadEnemy("IF OPENING THEN BEGIN\nHP := 3;\nEND;\n");
  TEnemyBase* e = Spawn("E");
  TSoundChannel& boom = kit.Channels[ObjectContext::ExplosionChannel];
  e->Damage(2);
  EXPECT_FALSE(e->Dead);
  EXPECT_FALSE(boom.Playing());
  e->Damage(1);
  EXPECT_EQ(e->HP, 0);
  EXPECT_TRUE(e->Dead);
  // The sound belongs to the killing damage itself; no pass has run yet.
  EXPECT_TRUE(boom.Playing());
}

TEST_F(EnemyTest, SetSePlaysAScriptSoundOnChannelNineAtTheMusicLevel) {
  LoadEnemy("IF COUNT = 1 THEN SETSE(7);\nIF COUNT = 2 THEN SETSE(40);\n");
  settings.MusicVolume = 80;
  Spawn("E");
  Step();
  TSoundChannel& channel = kit.Channels[ObjectContext::ScriptSoundChannel];
  EXPECT_TRUE(channel.Playing());
  EXPECT_EQ(channel.Volume(), -1000);
  // The first sound has to be silenced, or it would still be playing after the next Step and hide
  // that number 40 started nothing.
  channel.Stop();
  Step();
  EXPECT_FALSE(channel.Playing()) << "a number without a sound plays nothing";
  EXPECT_TRUE(errors.Reports.empty());
}

TEST_F(EnemyTest, DrawQueuesTheTurningHaloThenThePicture) {
  LoadEnemy("IF OPENING THEN BEGIN\nX := 100; Y := 50; PICTURE := 2;\nEND;\n");
  auto* e = static_cast<TEnemy*>(Spawn("E"));
  e->HaloAngle = 359;
  // The angle is drawn first and advanced afterwards, and it wraps only once it has passed 360. So
  // 360 itself is drawn before 0, and after the third drawing the field holds 1.
  for (int32_t expected : {359, 360, 0}) {
    // Rendering empties the queue, so the two quads counted below come from this drawing alone.
    background.Scene->Render(nullptr);
    e->Draw();
    ASSERT_EQ(Quads().size(), 2u);
    const QueuedQuad& halo = Quads()[0];
    EXPECT_EQ(halo.texture, textures.EffectTextures[10].get());
    EXPECT_EQ(halo.blend, BlendAdd);
    EXPECT_FALSE(halo.bilinear);
    EXPECT_EQ(halo.v[0].colour, 0x88FFFFFFu);
    EXPECT_FLOAT_EQ(halo.anchorX, 130);
    EXPECT_FLOAT_EQ(halo.anchorY, 65);
    const auto corners = QuadCorners(64, 64, float(expected));
    EXPECT_NEAR(halo.v[0].x, corners[0].x, 1e-4) << expected;
    const QueuedQuad& body = Quads()[1];
    EXPECT_EQ(body.texture, textures.EnemySmallTextures[2].get());
    EXPECT_FLOAT_EQ(body.v[0].x, -17);
    EXPECT_EQ(body.blend, BlendAlpha);
  }
  EXPECT_EQ(e->HaloAngle, 1);
}

// ---- Bad input

TEST_F(EnemyTest, AScriptThatNeverEndsItsFrameIsCutOff) {
  // The GOTO sends the walk back time after time, so A keeps growing within a single frame until
  // the statement limit ends it.
  LoadEnemy("A := A + 1;\nGOTO(1)(1);\n", "A: SINGLE;\n");
  Spawn("E");
  Step();
  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_NE(errors.Reports[0].Reason.find("statements in one walk"), std::string::npos);
  EXPECT_GT(Var("A"), 1000);
}

// Enemies of one procedure share its statements, but a loop without end taken by one of them
// stops that one only.
TEST_F(EnemyTest, ALoopWithoutEndStopsOnlyTheEnemyThatRanIt) {
  // The loop's body counts its own variable back: it never reaches 10.
  LoadEnemy(
      "SETY(COUNT);\nIF GETSELFX > 100 THEN BEGIN\nFOR I := 0 TO 10 DO BEGIN\nI := I - 1;\nEND;\nEND;\n",
      "I: SINGLE;\n");
  TEnemyBase* left = Spawn("E");
  TEnemyBase* right = Spawn("E");
  right->X = 200;
  for (int frame = 0; frame < 3; ++frame) Step();
  EXPECT_FLOAT_EQ(left->Y, 3) << "the enemy that never took the loop goes on";
  EXPECT_FLOAT_EQ(right->Y, 1) << "the runaway's script stopped after its first frame";
  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_NE(errors.Reports[0].Reason.find("loop without end"), std::string::npos);
  EXPECT_EQ(enemies.Enemies.size(), 2u) << "it stays on the field, unscripted";
  // The stop is kept with the enemy and not with the shared procedure, so a newcomer still runs
  // its script from COUNT 1.
  Spawn("E");
  Step();
  EXPECT_FLOAT_EQ(enemies.Enemies.back()->Y, 1) << "a later enemy of the procedure runs it";
}

TEST_F(EnemyTest, DivisionByZeroIsAScriptErrorAndTheEnemyGoesOn) {
  // The error abandons the rest of this frame's walk, so C is never assigned. The next frame
  // starts again from the top, which brings A to 2.
  LoadEnemy("A := A + 1;\nB := 1/0;\nC := 1;\n", "A: SINGLE;\nB: SINGLE;\nC: SINGLE;\n");
  Spawn("E");
  Step();
  Step();
  EXPECT_FLOAT_EQ(Var("A"), 2);
  EXPECT_FLOAT_EQ(Var("C"), 0);
  EXPECT_TRUE(errors.Mentions("division by zero"));
}

TEST_F(EnemyTest, AnEnemySentBeyondAnyPlaceLeavesWithoutDrops) {
  LoadEnemy("IF COUNT = 1 THEN MOVE(3E38, 0);\n");
  TEnemyBase* e = Spawn("E");
  e->HP = 0;  // would explode and drop items if killed
  // One move brings X to 3E38, and a second would exceed the largest float, about 3.4E38. The
  // enemy is taken off as having left, not as killed, so HP 0 brings no explosion.
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_TRUE(enemies.Enemies.empty());
  EXPECT_TRUE(enemies.Effects.empty());
  EXPECT_TRUE(enemies.Items.empty());
}

TEST_F(EnemyTest, ThousandsOfBulletsAFrameFillTheFieldUpToItsLimit) {
  // 4000 bullets a frame (16,000 statements, under the walk's statement limit).
  LoadEnemy("FOR I := 0 TO 4000 DO BEGIN\n BU01(0.5, I, 15);\nEND;\n", "I: SINGLE;\n");
  ParkShip(300, 400);
  Spawn("E");
  Step();
  EXPECT_EQ(enemies.Bullets.size(), 4000u);
  // Nine frames ask for 36,000 bullets. At speed 0.5 none has gone further than 4.5 units, so the
  // count is held by the limit and not by bullets leaving, and the surplus is dropped without a
  // report.
  for (int frame = 0; frame < 8; ++frame) Step();
  EXPECT_EQ(enemies.Bullets.size(), ObjectContext::MaxBullets);
  EXPECT_TRUE(errors.Reports.empty());
}

TEST_F(EnemyTest, AnUnloadedStageIsNeverReadByTheEnemiesItLeft) {
  LoadEnemy("A := 1;\n", "A: SINGLE;\n");
  TEnemyBase* e = Spawn("E");
  e->HP = 1;
  // A killed enemy normally runs its script once more before it is removed. Here that last run has
  // to be skipped, because the statements it was walking belong to the stage that was replaced.
  runner.LoadStage(1);  // kills the enemy and replaces the procedures
  Step();
  EXPECT_TRUE(enemies.Enemies.empty());
  EXPECT_FLOAT_EQ(Var("A"), 0) << "the new stage's procedure was not run by the old enemy";
}

}  // namespace
