// The boss on small stages: its opening block (commands run at once, the statement turned into a
// jump for good), damage and immunity, SPELLEND, the blast and its shake, the boss commands and
// the spell-card flow with the play state.
#include <cmath>
#include <set>

#include "backgrounds/Back.h"
#include "bullets/EnemyExplosion.h"
#include "bullets/EnemyTama.h"
#include "common/GameWorld.h"
#include "core/Random.h"
#include "objects/EnemyBoss.h"

namespace {

using worldtest::GameWorld;

// Runs boss scripts through the game's own runner and checks what they leave in the boss, the play
// state, the layers and the item and effect lists. A test loads a stage with LoadBoss, creates the
// boss with SpawnBoss, then steps either the enemy pass alone or whole frames. LoadBoss has to
// come first, because SpawnBoss and Var look up procedures of the loaded stage. Creating a boss
// rewrites its procedure, so one load gives one boss with a working header; a test that wants
// another loads again.
class BossTest : public GameWorld {
 protected:
  // Spell backgrounds exist in the back-picture list (256 × 256 like the real ones).
  void SetUp() override {
    // The count decides which back-picture numbers a script may name: with 62 slots filled, 40 is
    // a picture and 99 is not, and the layer test relies on both.
    fillSlots(textures.BackTextures, 62, [](int) { return worldtest::MakePicture(256, 256); });
  }
  // A stage with a boss procedure B (its header first, then its body) and an enemy procedure E.
  void LoadBoss(const std::string& header, const std::string& body, const std::string& vars = "",
                const std::string& more = "", const std::string& moreNames = "") {
    // The VAR line is written only when there are variables to declare. SCENE is an empty
    // procedure that gives NOVELMODE something to open; moreNames and more must be passed
    // together, as a declaration and its body.
    LoadProcedures(
        "PROCEDURE B;\nPROCEDURE E;\nPROCEDURE SCENE;\n" + moreNames,
        "PROCEDURE B;\n" + (vars.empty() ? "" : "VAR\n" + vars) + "BEGIN\nIF OPENING THEN BEGIN\n" + header +
            "END;\n" + body + "END;\n" +
            "PROCEDURE E;\nBEGIN\nIF OPENING THEN BEGIN\nX := 10; Y := 10; HP := 5;\nEND;\nEND;\n" +
            "PROCEDURE SCENE;\nBEGIN\nEND;\n" + more);
  }
  // Creation can fail without throwing here, so the list length before and after tells whether a
  // boss was added. A new boss is expected at the back of the list, and the cast gives null if
  // something else stands there.
  TBoss* SpawnBoss(const std::string& procedure = "B") {
    TSecondStringList2* p = runner.Procedures.Find(procedure);
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    const size_t before = enemies.Enemies.size();
    root.StageObjects.CreateBoss(*p);
    if (enemies.Enemies.size() == before) return nullptr;
    return dynamic_cast<TBoss*>(enemies.Enemies.back());
  }
  // The value is read from the procedure, not from a boss, so a test can still ask for it after
  // the boss has been removed. A missing variable gives NAN, which equals nothing, so the
  // comparison that follows fails as well.
  float Var(const std::string& name) {
    TSecondSingle* v = runner.Procedures.Find("B")->Locals->Find(name);
    EXPECT_NE(v, nullptr) << name;
    return v ? v->Value : NAN;
  }
  // A player shot straight onto the boss at (200, 100).
  void ShootAtBoss() {
    // The cursor is read after firing, when it points at the new shot; moving that shot onto the
    // boss makes the next enemy pass register the hit without waiting for the flight.
    players.FireShot(-90, 5);
    players.Shots[size_t(players.ShotCursor)].X = 200;
    players.Shots[size_t(players.ShotCursor)].Y = 100;
  }
};

// The three variables tell the phases apart: RAN counts runs of the block, AFTER the statement
// directly behind it, and RUNS the rest of the body. At creation they become 1, 1 and 0; the first
// pass makes them 1, 2 and 1.
TEST_F(BossTest, TheOpeningBlockSetsTheHeaderRunsItsCommandsAndBecomesAJump) {
  LoadBoss(
      "X := 200; Y := 100; HP := 50; ATARI := 20; PICTURE := 3;\nPOWERITEM := 4; SCOREITEM := 4;\n"
      "SETHP(900);\nSETSPELLMAXSCORE(5000);\nRAN := RAN + 1;\n",
      "AFTER := AFTER + 1;\nRUNS := RUNS + 1;\n", "RAN: SINGLE;\nAFTER: SINGLE;\nRUNS: SINGLE;\n");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  EXPECT_FLOAT_EQ(boss->X, 200);
  EXPECT_FLOAT_EQ(boss->Y, 100);
  EXPECT_EQ(boss->HitRadius, 20);
  EXPECT_EQ(boss->Picture, 3);
  EXPECT_EQ(boss->HP, 900) << "SETHP ran after HP :=";
  EXPECT_EQ(boss->MaxHP, 900);
  EXPECT_EQ(boss->PowerItemCount, 0) << "item counts are not read for bosses";
  EXPECT_EQ(boss->ScoreItemCount, 0);
  EXPECT_EQ(session.SpellBonus, 5000);
  EXPECT_FLOAT_EQ(Var("RAN"), 1);
  EXPECT_FLOAT_EQ(Var("AFTER"), 1) << "the statement right after the block runs at creation too";
  EXPECT_TRUE(boss->Immune);
  // The play state holds pointers into the boss object, not copies, so they must be cleared or
  // moved on whenever that boss goes away.
  EXPECT_EQ(session.BossHp, &boss->HP);
  EXPECT_EQ(session.BossMaxHp, &boss->MaxHP);
  EXPECT_EQ(session.BossHold, &boss->Immune);

  // The rewritten list belongs to the procedure, which is why the change outlasts this boss.
  // Searching backwards from position 0 matches GOTO( only at the very start of a statement.
  const TStatementList& statements = *runner.Procedures.Find("B")->Statements;
  bool opening = false, jump = false;
  for (const std::string& s : statements) {
    opening = opening || s.find("OPENING") != std::string::npos;
    jump = jump || s.rfind("GOTO(", 0) == 0;
  }
  EXPECT_FALSE(opening);
  EXPECT_TRUE(jump);
  // At run time the jump passes the block: the header is never executed, the body is.
  enemies.Process();
  EXPECT_FLOAT_EQ(Var("RAN"), 1);
  EXPECT_FLOAT_EQ(Var("AFTER"), 2);
  EXPECT_FLOAT_EQ(Var("RUNS"), 1);

  // A second boss of the same procedure finds no opening block.
  TBoss* second = SpawnBoss();
  // With the header gone nothing assigns the fields, so they keep their zero defaults.
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->X, 0);
  EXPECT_FLOAT_EQ(second->Y, 0);
  EXPECT_EQ(second->HP, 0);
  EXPECT_EQ(second->HitRadius, 0);
  EXPECT_EQ(second->Picture, 0);
  EXPECT_EQ(second->MaxHP, 0);
  EXPECT_FLOAT_EQ(Var("RAN"), 1) << "nothing ran at its creation";
  EXPECT_EQ(session.BossHp, &second->HP) << "the later boss takes the references over";
}

TEST_F(BossTest, ADestroyedBossIsForgottenByThePlayState) {
  LoadBoss("X := 200; Y := 100; HP := 10;\n", "IF COUNT = 2 THEN DESTROY;\n");
  TBoss* first = SpawnBoss();
  ASSERT_NE(first, nullptr);
  enemies.Process();
  enemies.Process();  // DESTROY
  enemies.Process();  // removed, HP above 0: no explosion, no items
  EXPECT_TRUE(enemies.Enemies.empty());
  EXPECT_TRUE(enemies.Effects.empty());
  EXPECT_TRUE(enemies.Items.empty());
  EXPECT_EQ(session.BossHp, nullptr);
  EXPECT_EQ(session.BossMaxHp, nullptr);
  EXPECT_EQ(session.BossHold, nullptr);
  // The play state keeps running its spell display without a boss.
  session.SpellActive = true;
  // A timer in the middle of the result display makes the following frames run the code that would
  // otherwise use the boss's HP and hold flag.
  session.SpellResultTimer = 100;
  Frames(3);
}

TEST_F(BossTest, AnOpeningValueThatIsNotAWholeNumberMakesNoBoss) {
  LoadStage(
      "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE B;\nEND;\nIMPLEMENTATION\nPROCEDURE "
      "OPENING;\nBEGIN\n"
      "END;\nPROCEDURE MAIN;\nBEGIN\nIF TIME = 1 THEN CREATEBOSS(B);\nEND;\nPROCEDURE B;\nBEGIN\nIF OPENING "
      "THEN "
      "BEGIN\nHP := 1.5;\nEND;\nEND;\n");
  // Here the boss is made by a stage command, so the bad value ends as a report and the frame
  // completes. The second half calls the constructor directly and sees the exception itself.
  runner.RunFrame();
  EXPECT_TRUE(enemies.Enemies.empty());
  EXPECT_TRUE(errors.Mentions("HP:="));
  EXPECT_EQ(session.BossHp, nullptr) << "a boss never made leaves no references behind";

  // With a boss already fighting, the failed one hands the references back to it.
  LoadBoss("X := 200; HP := 10;\n", "");
  TBoss* fighting = SpawnBoss();
  ASSERT_NE(fighting, nullptr);
  TSecondStringList2 broken;
  *broken.Statements = {"IF OPENING(1)(1)", "HP:=X;"};
  // A constructor that throws gets no call to its own destructor, so the references have to be
  // handed back while construction is being abandoned.
  EXPECT_THROW({ TBoss made(context, broken); }, ScriptError);
  EXPECT_EQ(session.BossHp, &fighting->HP);
  EXPECT_EQ(session.BossHold, &fighting->Immune);
}

TEST_F(BossTest, StageCommandsMakeBossesAndFamiliars) {
  LoadStage(
      "TYPE\nPROCEDURE OPENING;\nPROCEDURE MAIN;\nPROCEDURE B;\nPROCEDURE F;\nEND;\nIMPLEMENTATION\n"
      "PROCEDURE OPENING;\nBEGIN\nEND;\nPROCEDURE MAIN;\nBEGIN\nIF TIME = 1 THEN CREATEBOSS(B);\n"
      "IF TIME = 1 THEN CREATETUKAIMA(F);\nIF TIME = 1 THEN CREATEBOSS(NOSUCH);\nEND;\n"
      "PROCEDURE B;\nBEGIN\nIF OPENING THEN BEGIN\nX := 200; Y := 90;\nEND;\nEND;\n"
      "PROCEDURE F;\nBEGIN\nEND;\n");
  // The first frame has TIME = 1, so all three commands fire in this one call.
  runner.RunFrame();
  ASSERT_EQ(enemies.Enemies.size(), 2u);
  EXPECT_STREQ(enemies.Enemies[0]->ClassName(), "TBoss");
  EXPECT_FLOAT_EQ(enemies.Enemies[0]->X, 200);
  EXPECT_STREQ(enemies.Enemies[1]->ClassName(), "TTukaima");
  EXPECT_FLOAT_EQ(enemies.Enemies[1]->X, 0);
  EXPECT_FLOAT_EQ(enemies.Enemies[1]->Y, 0);
  // The missing boss creates nothing; the load said so, at its line, and nothing else was said.
  ASSERT_EQ(errors.Reports.size(), 1u);
  EXPECT_EQ(errors.Reports[0].Reason, "CREATEBOSS names no procedure NOSUCH: it does nothing");
  // Lines are counted from the top of the stage text: the declarations and IMPLEMENTATION take 1
  // to 7, OPENING 8 to 10, MAIN starts at 11, and its third command stands on 15.
  EXPECT_EQ(errors.Reports[0].Place.Line, 15u);
}

TEST_F(BossTest, AnImmuneBossScoresTwoPerShotAndLosesNothing) {
  LoadBoss("X := 200; Y := 100; HP := 100; ATARI := 30;\n", "");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  ParkShip(200, 400);
  // The baseline is taken once, so the later +4 is the sum of both hits: a hit scores two points
  // whether or not the boss is immune.
  const int32_t score = session.Score;
  ShootAtBoss();
  enemies.Process();
  EXPECT_EQ(boss->HP, 100);
  EXPECT_EQ(session.Score, score + 2) << "one point for the hit, one from the boss";

  boss->Immune = false;
  ShootAtBoss();
  enemies.Process();
  EXPECT_EQ(boss->HP, 95);
  EXPECT_EQ(session.Score, score + 4);

  // A shot takes 5, so 3 goes to -2: HP is not clamped at zero, and ending the fight is left to
  // the script.
  boss->HP = 3;
  ShootAtBoss();
  enemies.Process();
  EXPECT_EQ(boss->HP, -2);
  EXPECT_FALSE(boss->Dead) << "damage alone never kills a boss";
}

// A clock of -1 still counts as running and -2 is the first value that ends the spell; HP ends it
// at 0 or below, whatever the clock says.
TEST_F(BossTest, SpellEndIsOneOnlyWhenHpIsGoneOrTheClockIsBelowMinusOne) {
  LoadBoss("HP := 10;\n", "END1 := SPELLEND;\n", "END1: SINGLE;\n");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  struct Case {
    int32_t hp, timeLeft;
    float spellEnd;
  };
  for (const Case& c : {Case{10, 300, 0}, Case{10, 0, 0}, Case{10, -1, 0}, Case{10, -2, 1}, Case{10, -50, 1},
                        Case{1, 0, 0}, Case{0, 300, 1}, Case{-7, 300, 1}}) {
    SCOPED_TRACE(::testing::Message() << "hp " << c.hp << " time " << c.timeLeft);
    boss->HP = c.hp;
    session.SpellTimeLeft = c.timeLeft;
    // Update is called directly, so each case is one walk of the script, with no play state moving
    // the clock in between.
    boss->Update();
    EXPECT_FLOAT_EQ(Var("END1"), c.spellEnd);
  }
}

TEST_F(BossTest, TheBlastLasts181FramesWith36ExplosionsAndShakesTheField) {
  LoadBoss("X := 200; Y := 100; HP := 100;\n", "IF COUNT = 1 THEN BLAST;\nRUNS := RUNS + 1;\n",
           "RUNS: SINGLE;\n");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  enemies.Process();  // BLAST
  ASSERT_TRUE(boss->Blasting);
  EXPECT_EQ(boss->BlastTimer, 180);
  std::set<std::pair<int, int>> origins;
  int frames = 0, explosions = 0;
  // The limit of 400 only stops the loop if the blast never ends; the frame count below is the
  // real check.
  while (!enemies.Enemies.empty() && frames < 400) {
    enemies.Process();
    ++frames;
    // New explosions have run one frame of their own in the same pass.
    for (TEffectBase* e : enemies.Effects) explosions += static_cast<TEnemyExplosion*>(e)->Age == 1;
    if (!enemies.Enemies.empty()) {
      // The resting origin is (30, 15), and each axis may stray from 10 below it to 9 above, which
      // gives 20 to 39 and 5 to 24.
      EXPECT_GE(field.PlayFieldOriginX, 20);
      EXPECT_LE(field.PlayFieldOriginX, 39);
      EXPECT_GE(field.PlayFieldOriginY, 5);
      EXPECT_LE(field.PlayFieldOriginY, 24);
      origins.insert({field.PlayFieldOriginX, field.PlayFieldOriginY});
    }
  }
  // 181 blast steps; the last sets Dead and the same pass removes it.
  EXPECT_EQ(frames, 181);
  EXPECT_EQ(explosions, 36);
  EXPECT_GT(origins.size(), 50u) << "the origin jumps about";
  EXPECT_EQ(field.PlayFieldOriginX, 30);
  EXPECT_EQ(field.PlayFieldOriginY, 15);
  // The pass that starts the blast still finishes its walk, so RUNS reaches 1 and then stays
  // there.
  EXPECT_FLOAT_EQ(Var("RUNS"), 1) << "the script is suspended while it blasts";
  EXPECT_TRUE(enemies.Items.empty()) << "a boss that still had HP leaves no drops";
}

TEST_F(BossTest, ABlastAfterTheLastHitLeavesTheDeathExplosionAndOneItemOfEach) {
  LoadBoss("X := 200; Y := 100; HP := 100; POWERITEM := 5; SCOREITEM := 5;\n", "IF COUNT = 1 THEN BLAST;\n");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  // HP is taken away before the blast starts, so its end counts as a kill, unlike in the test
  // above.
  boss->HP = 0;
  // One pass runs the BLAST command, then come the 181 blast steps.
  for (int i = 0; i < 1 + 181; ++i) enemies.Process();
  EXPECT_TRUE(enemies.Enemies.empty());
  int power = 0, score = 0;
  for (TItemBase* item : enemies.Items) {
    power += std::string(item->ClassName()) == "TPowerItem";
    score += std::string(item->ClassName()) == "TScoreItem";
  }
  // One and not five: the header's item counts are ignored for a boss, and the single default drop
  // remains.
  EXPECT_EQ(power, 1);
  EXPECT_EQ(score, 1);
  bool death = false;
  for (TEffectBase* e : enemies.Effects)
    death = death || static_cast<TEnemyExplosion*>(e)->Angle == TEnemyControl::DeathExplosionAngle;
  EXPECT_TRUE(death);
}

// The boss stands between two enemies because removal depends on list order: a pass has already
// gone by the enemy in front when the boss's script runs.
TEST_F(BossTest, CleanEnemyWithoutBossSparesTheBossAndCleanEnemyKillsItToo) {
  LoadBoss("X := 200; Y := 100; HP := 100;\n",
           "IF COUNT = 1 THEN CLEANENEMYWITHOUTBOSS;\nIF COUNT = 3 THEN CLEANENEMY;\n");
  ParkShip(200, 400);  // away from the drops, which would otherwise be collected at once
  Spawn("E");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  Spawn("E");
  enemies.Process();
  // The enemy before the boss is removed next pass, the one after it in this one.
  EXPECT_FALSE(boss->Dead);
  enemies.Process();
  ASSERT_EQ(enemies.Enemies.size(), 1u);
  EXPECT_EQ(enemies.Enemies[0], boss);
  // CLEANENEMY: dead in its own run, the boss leaves in the same pass, as a killed enemy (HP −1).
  enemies.Process();
  EXPECT_TRUE(enemies.Enemies.empty());
  EXPECT_EQ(enemies.Items.size(), 2u + 2u + 2u) << "each of the three dropped one of each";
  EXPECT_EQ(session.BossHp, nullptr);
}

TEST_F(BossTest, BossCommandsSetTheSpellFieldsTheLayersAndTheStage) {
  LoadBoss("X := 200; Y := 100; HP := 100;\n",
           "IF COUNT = 1 THEN SETSPELLTIME(2.5);\n"
           "IF COUNT = 2 THEN SETSPELLMAXSCORE(7*3);\n"
           "IF COUNT = 3 THEN SETBACKGRAPHIC2(40, 3, 128);\n"
           "IF COUNT = 4 THEN SETBACKGRAPHIC3(99, 3, 128);\n"
           "IF COUNT = 5 THEN FREEBACKGRAPHIC;\n"
           "IF COUNT = 6 THEN SPELLADJUSTMENT;\n"
           "IF COUNT = 7 THEN SETSPELLPICTURE(12);\n"
           "IF COUNT = 8 THEN STAGEADJUSTMENT;\n"
           "IF COUNT = 9 THEN NOVELMODE(NOSUCH);\n"
           "IF COUNT = 10 THEN NOVELMODE(SCENE);\n");
  // Layer 1 gets a picture beforehand, so that FREEBACKGRAPHIC has something to clear on it as
  // well as on layer 2.
  background.Layers.Layer1.SetPicture(2, 0, 255);
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  // -1 means no introduction is running, so the 0 seen after the command proves that the command
  // started one. Only the enemy pass is stepped, so the play state does not advance the timer
  // first.
  session.SpellIntroTimer = -1;
  enemies.Process();
  // 2.5 seconds become 2, and 2 × 60 frames give 120.
  EXPECT_EQ(session.SpellTimeLeft, 120) << "2.5 rounds to 2 (halves to even), in frames";
  EXPECT_EQ(session.SpellIntroTimer, 0);
  EXPECT_TRUE(session.SpellActive);
  enemies.Process();
  EXPECT_EQ(session.SpellBonus, 21);
  enemies.Process();
  EXPECT_EQ(background.Layers.Layer2.LayerPicture, 40);
  EXPECT_EQ(background.Layers.Layer2.ScrollType, 3);
  EXPECT_EQ(background.Layers.Layer2.LayerAlpha, 128);
  enemies.Process();
  EXPECT_EQ(background.Layers.Layer3.LayerPicture, -1) << "back picture 99 does not exist";
  enemies.Process();
  EXPECT_EQ(background.Layers.Layer1.LayerPicture, -1);
  EXPECT_EQ(background.Layers.Layer2.LayerPicture, -1);
  enemies.Process();
  EXPECT_FALSE(session.SpellActive);
  EXPECT_EQ(session.SpellResultTimer, 180);
  // The earlier commands left the timer at 0, so it is put back to -1 to show that SETSPELLPICTURE
  // restarts it too.
  session.SpellIntroTimer = -1;
  enemies.Process();
  EXPECT_EQ(session.SpellPicture, 12);
  EXPECT_EQ(session.SpellIntroTimer, 0);
  EXPECT_TRUE(session.SpellActive);
  enemies.Process();
  EXPECT_TRUE(session.ClearActive);
  EXPECT_EQ(session.ClearCountdown, 300);
  enemies.Process();
  EXPECT_EQ(runner.Mode, RunnerMode::ModeGame);
  // Any value but 0 will do; it shows that entering the scene resets the window's opening.
  state.Overlays.WindowFrames = 40;
  enemies.Process();
  EXPECT_EQ(runner.Mode, RunnerMode::ModeNovel);
  EXPECT_EQ(runner.DialogueLines, runner.Procedures.Find("SCENE"));
  EXPECT_EQ(runner.DialogueIndex, 0);
  EXPECT_EQ(state.Overlays.WindowFrames, 0);
  EXPECT_TRUE(errors.Reports.empty());
}

// The name's string literal is split before the E because a hex escape takes in every hex digit
// that follows: \x83E would be read as one number instead of two bytes.
TEST_F(BossTest, SetSpellNameRendersTheNameAndPlaysTheDeclarationSound) {
  // シャドウ in Shift-JIS inside the quotes.
  LoadBoss("X := 200; Y := 100;\n",
           "IF COUNT = 1 THEN SETSPELLNAME('\x83V\x83\x83\x83h\x83"
           "E');\nIF COUNT = 2 THEN SETSPELLNAME('');\n");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  // Cleared first, so that the later true can only come from the declaration.
  session.SpellCaptured = false;
  enemies.Process();
  ASSERT_NE(state.Overlays.SpellNameTexture, nullptr);
  EXPECT_GT(state.Overlays.SpellNameTexture->Width, 20);
  EXPECT_EQ(session.SpellIntroTimer, 0);
  EXPECT_TRUE(session.SpellActive);
  EXPECT_TRUE(session.SpellCaptured);
  TSoundChannel& channel = kit.Channels[TBoss::SpellSoundChannel];
  EXPECT_TRUE(channel.Playing());
  const TKitTexture* name = state.Overlays.SpellNameTexture.get();
  session.SpellIntroTimer = 50;
  enemies.Process();
  EXPECT_EQ(state.Overlays.SpellNameTexture.get(), name) << "an empty name keeps the picture";
  EXPECT_EQ(session.SpellIntroTimer, 0) << "but starts the introduction";
}

// Unlike SETSPELLMAXSCORE, which works out 7*3, this command refuses an expression, and A shows
// that the statements after it were not reached.
TEST_F(BossTest, SetSpellPictureWantsAnIntegerLiteral) {
  LoadBoss("X := 200;\n", "SETSPELLPICTURE(3+4);\nA := 1;\n", "A: SINGLE;\n");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  session.SpellActive = false;
  enemies.Process();
  EXPECT_FALSE(session.SpellActive);
  EXPECT_FLOAT_EQ(Var("A"), 0) << "the script error abandons the walk";
  EXPECT_TRUE(errors.Mentions("SETSPELLPICTURE"));
}

TEST_F(BossTest, EnemyCommandsWorkInABossScriptFromTheBossPosition) {
  LoadBoss("X := 150; Y := 60;\n", "IF COUNT = 1 THEN BU01(2, 90, 15);\nIF COUNT = 1 THEN MOVE(1, 0);\n");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  enemies.Process();
  ASSERT_EQ(enemies.Bullets.size(), 1u);
  EXPECT_FLOAT_EQ(enemies.Bullets[0]->PosX, 150);
  // The bullet starts at the boss's (150, 60) and has already flown one step of 2 at angle 90,
  // straight down, within the same pass.
  EXPECT_FLOAT_EQ(enemies.Bullets[0]->PosY, 60 + 2);
  EXPECT_FLOAT_EQ(boss->X, 151) << "and it moves like an enemy";
}

TEST_F(BossTest, TheSpellCardFlowWithThePlayState) {
  LoadBoss("X := 200; Y := 100; HP := 100; ATARI := 30;\n",
           "IF COUNT = 1 THEN SETHP(100);\nIF COUNT = 1 THEN SETSPELLMAXSCORE(10000);\n"
           "IF COUNT = 1 THEN SETSPELLTIME(5);\n");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  ParkShip(200, 400);
  // The ship never dies here; the card is captured.
  Frame();  // the card is declared and the introduction starts
  EXPECT_EQ(session.SpellIntroTimer, 1);
  EXPECT_TRUE(boss->Immune);
  // The bonus loses 7 a frame, beginning with the frame that declares the card.
  EXPECT_EQ(session.SpellBonus, 10000 - 7);
  ShootAtBoss();
  Frame();
  EXPECT_EQ(boss->HP, 100) << "no HP lost during the introduction";
  Frames(178);  // introduction frames 3 to 180
  EXPECT_EQ(session.SpellIntroTimer, -1);
  EXPECT_FALSE(boss->Immune);
  ShootAtBoss();
  Frame();
  EXPECT_EQ(boss->HP, 95);
  // 181 frames have passed: the declaration, the hit during the introduction, the 178 that finish
  // it and the hit after it. 10000 - 1267 leaves 8733.
  EXPECT_EQ(session.SpellBonus, 10000 - 7 * 181);
  // The clock runs out: 300 frames of clock from the declaration, stopping at −1.
  while (session.SpellActive) Frame();
  EXPECT_EQ(session.SpellResultTimer, 179) << "the result's first frame ran";
  EXPECT_TRUE(boss->Immune);
  // Read before the paying frame, as the bonus is back at 0 once the result display is over.
  const int32_t bonus = session.SpellBonus;
  const int32_t score = session.Score;
  Frame();  // the second frame pays
  EXPECT_EQ(session.Score, score + bonus);
  EXPECT_EQ(session.SpellTimeLeft, 0);
  // The paying frame took the timer from 179 to 178, so 177 more leave it at 1, the last frame on
  // which the boss is still held immune.
  Frames(177);
  EXPECT_EQ(session.SpellResultTimer, 1);
  Frame();
  EXPECT_EQ(session.SpellResultTimer, 0);
  EXPECT_FALSE(boss->Immune);
  EXPECT_EQ(session.SpellBonus, 0);
}

TEST_F(BossTest, ABossIsDrawnWithItsHaloAndItsBossPicture) {
  LoadBoss("X := 200; Y := 100; PICTURE := 4;\n", "");
  TBoss* boss = SpawnBoss();
  ASSERT_NE(boss, nullptr);
  background.Scene->Render(nullptr);
  boss->Draw();
  const auto halo = QuadsOf(textures.Get(TextureKind::Effect, 10));
  const auto picture = QuadsOf(textures.Get(TextureKind::EnemyBoss, 4));
  ASSERT_EQ(halo.size(), 1u);
  ASSERT_EQ(picture.size(), 1u);
  // Script coordinates are relative to the play field, so its origin (30, 15) is added on the way
  // to the screen: (200, 100) is drawn at (230, 115).
  EXPECT_FLOAT_EQ(picture[0].anchorX, 30 + 200);
  EXPECT_FLOAT_EQ(picture[0].anchorY, 15 + 100);
  EXPECT_EQ(halo[0].blend, BlendAdd);
}

}  // namespace
