// Familiars: where they start, what their opening block may and may not change, that shots pass
// through them, how they are drawn and what they leave.
#include "common/GameWorld.h"
#include "objects/Tukaima.h"

namespace {

using worldtest::GameWorld;

// Plays a small script in which enemy S creates familiar F, stepping the enemy pass by hand and
// checking F's fields, drops and quads. Each test loads the script, spawns S and calls Process
// once, and only after that pass can Familiar find F in the enemy list. F's own per-frame code
// first runs in the second pass, so tests of MOVE or DESTROY need two.
class TukaimaTest : public GameWorld {
 protected:
  // An enemy S at (120, 80) that spawns familiar F on its first frame.
  void LoadFamiliar(const std::string& familiarHeader, const std::string& familiarBody = "") {
    // The header lands inside F's opening block and the body after it, where it runs every frame,
    // so both must be complete statements. S also asks for NOSUCH, so a missing procedure is tried
    // in each test.
    LoadProcedures("PROCEDURE S;\nPROCEDURE F;\n",
                   "PROCEDURE S;\nBEGIN\nIF OPENING THEN BEGIN\nX := 120; Y := 80; HP := 50;\nEND;\n"
                   "IF COUNT = 1 THEN CREATETUKAIMA(F);\nIF COUNT = 1 THEN CREATETUKAIMA(NOSUCH);\nEND;\n"
                   "PROCEDURE F;\nBEGIN\nIF OPENING THEN BEGIN\n" +
                       familiarHeader + "END;\n" + familiarBody + "END;\n");
  }
  // The list keeps ownership. Look the familiar up again after a pass that may remove it, since an
  // earlier pointer may then dangle.
  TTukaima* Familiar() const {
    for (TEnemyBase* e : enemies.Enemies)
      if (auto* f = dynamic_cast<TTukaima*>(e)) return f;
    return nullptr;
  }
};

TEST_F(TukaimaTest, AnEnemySpawnsItWhereItStandsAndItActsFromTheNextFrame) {
  LoadFamiliar("HP := 3;\n", "IF COUNT = 1 THEN MOVE(2, 90);\n");
  Spawn("S");
  enemies.Process();
  TTukaima* f = Familiar();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(enemies.Enemies.size(), 2u) << "the missing procedure made nothing";
  EXPECT_FLOAT_EQ(f->X, 120);
  EXPECT_FLOAT_EQ(f->Y, 80);
  EXPECT_EQ(f->FrameCount, 0) << "it joined behind the running pass";
  enemies.Process();
  EXPECT_EQ(f->FrameCount, 1);
  // MOVE(2, 90) heads straight down at 2 pixels a frame, so one frame takes Y from 80 to 82.
  EXPECT_FLOAT_EQ(f->Y, 82);
  EXPECT_TRUE(errors.Reports.empty());
}

TEST_F(TukaimaTest, ItsPictureRadiusAndPowerItemsAreAlwaysAFamiliars) {
  LoadFamiliar("X := 10; Y := 20; ATARI := 20; POWERITEM := 5; SCOREITEM := 2; PICTURE := 3; HP := 7;\n");
  Spawn("S");
  enemies.Process();
  TTukaima* f = Familiar();
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->X, 10) << "the opening block may move it";
  EXPECT_FLOAT_EQ(f->Y, 20);
  // The header asked for radius 20, 5 power items and picture 3, but the familiar's fixed values
  // replace them; the score items and HP are kept.
  EXPECT_EQ(f->HitRadius, -1);
  EXPECT_EQ(f->PowerItemCount, 0);
  EXPECT_EQ(f->Picture, 5);
  EXPECT_EQ(f->ScoreItemCount, 2);
  EXPECT_EQ(f->HP, 7);
}

TEST_F(TukaimaTest, ShotsPassThroughIt) {
  LoadFamiliar("HP := 1;\n");
  Spawn("S");
  enemies.Process();
  TTukaima* f = Familiar();
  ASSERT_NE(f, nullptr);
  ParkShip(200, 400);
  players.FireShot(-90, 5);
  // Puts the new shot 5 pixels below F, which has the same X; with HP 1, even the weakest hit
  // would show.
  players.Shots[size_t(players.ShotCursor)].X = 120;
  players.Shots[size_t(players.ShotCursor)].Y = 85;
  enemies.Process();
  EXPECT_EQ(f->HP, 1);
  EXPECT_TRUE(players.Shots[size_t(players.ShotCursor)].ShotActive);
}

TEST_F(TukaimaTest, WithoutHpItsDestroyBringsTheExplosionAndItsItems) {
  // HP 0 (no header value): one power item and SCOREITEM + 1 score items.
  LoadFamiliar("SCOREITEM := 2;\n", "IF COUNT = 1 THEN DESTROY;\n");
  Spawn("S");
  enemies.Process();
  enemies.Process();  // DESTROY, removed in the same pass
  EXPECT_EQ(Familiar(), nullptr);
  EXPECT_EQ(enemies.Effects.size(), 1u);
  EXPECT_EQ(enemies.Items.size(), 1u + 3u);
}

TEST_F(TukaimaTest, WithHpItsDestroyIsSilentButAKillStillDrops) {
  LoadFamiliar("HP := 5;\n", "IF COUNT = 1 THEN DESTROY;\n");
  Spawn("S");
  enemies.Process();
  enemies.Process();
  EXPECT_EQ(Familiar(), nullptr);
  EXPECT_TRUE(enemies.Effects.empty());
  EXPECT_TRUE(enemies.Items.empty());

  LoadFamiliar("HP := 5;\n");
  // Takes away the S left from the first half, so that only the new pair is there to be killed.
  enemies.RemoveAllEnemies();
  Spawn("S");
  enemies.Process();
  enemies.KillAllEnemies();
  enemies.Process();
  EXPECT_TRUE(enemies.Enemies.empty());
  // S dies along with F, so the totals cover both. The first half left no effects or items to add
  // to them.
  EXPECT_EQ(enemies.Effects.size(), 2u);
  EXPECT_EQ(enemies.Items.size(), 2u + 2u);
}

TEST_F(TukaimaTest, ItIsDrawnSpinningAndTranslucentWithoutHalo) {
  LoadFamiliar("HP := 3;\n");
  Spawn("S");
  enemies.Process();
  TTukaima* f = Familiar();
  ASSERT_NE(f, nullptr);
  f->SpinAngle = 360;
  // Empties the scene's queue, so the two quads found below come from the two Draw calls.
  background.Scene->Render(nullptr);
  f->Draw();
  EXPECT_EQ(f->SpinAngle, 0) << "360 wraps to 0";
  f->Draw();
  EXPECT_EQ(f->SpinAngle, 1);
  const auto sprite = QuadsOf(textures.Get(TextureKind::Effect, 5));
  ASSERT_EQ(sprite.size(), 2u);
  EXPECT_TRUE(QuadsOf(textures.Get(TextureKind::Effect, 10)).empty()) << "no halo";
  EXPECT_EQ(sprite[0].blend, BlendAdd);
  EXPECT_FALSE(sprite[0].bilinear);
  EXPECT_EQ(sprite[0].v[0].colour, 0x88FFFFFFu);
  // Unturned at 0 degrees: the 40 × 40 picture's top-left corner is 20 pixels up and left.
  EXPECT_FLOAT_EQ(sprite[1].v[0].x, -20);
  EXPECT_FLOAT_EQ(sprite[1].v[0].y, -20);
  EXPECT_FLOAT_EQ(sprite[1].anchorX, 30 + 120);
}

}  // namespace
