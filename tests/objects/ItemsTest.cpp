// Power and score items: where they land, how they rise and fall, homing, collection and the
// leaving boxes; and what a dying enemy leaves behind with the real kinds.
#include "bullets/EnemyExplosion.h"
#include "common/GameWorld.h"
#include "core/Random.h"
#include "objects/Items.h"

namespace {

using worldtest::GameWorld;

class ItemsTest : public GameWorld {};

// Each draw is 0 to 9: x becomes 200 + r - 5, so 195 to 204, and y becomes 300 - r2, so 291 to
// 300. An item can start above the drop point but not below it.
TEST_F(ItemsTest, ItemsLandAroundTheDropPoint) {
  SeedGameRandom(5);
  for (int i = 0; i < 200; ++i) {
    TPowerItem item(context, 200, 300);
    EXPECT_GE(item.X, 195);
    EXPECT_LE(item.X, 204);
    EXPECT_GE(item.Y, 291);
    EXPECT_LE(item.Y, 300);
    EXPECT_EQ(item.HitRadius, 10);
  }
  // x is drawn first, then y.
  SeedGameRandom(9);
  // Separate declarators are evaluated left to right, so r takes the first number and r2 the
  // second. Seeding with 9 again makes the constructor draw the same two.
  const auto r = float(GameRandomBelow(10)), r2 = float(GameRandomBelow(10));
  SeedGameRandom(9);
  TScoreItem item(context, 50, 60);
  EXPECT_FLOAT_EQ(item.X, 50 + r - 5);
  EXPECT_FLOAT_EQ(item.Y, 60 - r2);
}

TEST_F(ItemsTest, APowerItemRisesStandsThenFallsEverFaster) {
  TPowerItem item(context, 200, 300);
  item.X = 200;
  item.Y = 300;
  std::vector<float> speeds;
  for (int frame = 0; frame < 120; ++frame) {
    item.Tick();
    item.Move();
    speeds.push_back(item.SpeedY);
  }
  // Age 1 on the first move (Tick runs first).
  EXPECT_FLOAT_EQ(speeds[0], -1);
  EXPECT_FLOAT_EQ(speeds[18], -1);     // age 19
  EXPECT_FLOAT_EQ(speeds[19], -0.5f);  // age 20
  EXPECT_FLOAT_EQ(speeds[29], 0);      // age 30 to 39 it stands
  // Index n holds the speed at age n + 1, so 38 is age 39, the last standing frame, and 39 is age
  // 40, the first falling one.
  EXPECT_FLOAT_EQ(speeds[38], 0);
  EXPECT_FLOAT_EQ(speeds[39], 0.5f);
  EXPECT_FLOAT_EQ(speeds[98], 3);  // age 99
  EXPECT_FLOAT_EQ(speeds[119], 3) << "beyond the table the speed stays";
  EXPECT_FLOAT_EQ(item.SpeedX, 0);
}

TEST_F(ItemsTest, AttractedItemsHomeInAtTenPixelsAFrameAndAreCollected) {
  ParkShip(200, 80);  // the top strip attracts everything
  enemies.Items.push_back(new TPowerItem(context, 200, 300));
  enemies.Items.push_back(new TScoreItem(context, 100, 200));
  const int32_t score = session.Score;
  const float power = players.Player.Power;
  enemies.Process();
  ASSERT_EQ(enemies.Items.size(), 2u);
  EXPECT_TRUE(enemies.Items[0]->Attracted);
  // A speed of 10 gives dx * dx + dy * dy = 100, whichever way the item heads.
  const float dy = enemies.Items[0]->SpeedY, dx = enemies.Items[0]->SpeedX;
  EXPECT_NEAR(dx * dx + dy * dy, 100, 1e-3);
  players.Player.Y = 400;  // out of the strip: they keep homing
  // The score item has the longer way, roughly 230 pixels or 23 frames at 10 a frame; the bound of
  // 40 ends the loop if an item is never collected.
  for (int i = 0; i < 40 && !enemies.Items.empty(); ++i) enemies.Process();
  EXPECT_TRUE(enemies.Items.empty());
  EXPECT_EQ(session.Score, score + 62);
  EXPECT_NEAR(players.Player.Power, power + 0.04f, 1e-6);
}

TEST_F(ItemsTest, LeavingBoxesFollowTheShotMode) {
  struct Case {
    ShotMode mode;
    float x, y;
    bool left;
  };
  const Case cases[] = {
      {ShotMode::VERTICAL, -1, 100, true},   {ShotMode::VERTICAL, 0, 100, false},
      {ShotMode::VERTICAL, 446, 100, true},  {ShotMode::VERTICAL, 100, -16, true},
      {ShotMode::VERTICAL, 100, 490, false}, {ShotMode::SIDEWAYS, -1, 100, false},
      {ShotMode::SIDEWAYS, -31, 100, true},  {ShotMode::SIDEWAYS, 660, 100, false},
      {ShotMode::SLANT, 100, 511, true},     {ShotMode::SLANT, 671, 100, true},
  };
  for (const Case& k : cases) {
    // The same x of -1 is outside in VERTICAL yet inside in SIDEWAYS, where -31 is outside, so the
    // mode has to be set before HasLeftField is asked.
    field.ShotMode = k.mode;
    TPowerItem item(context, 0, 0);
    // Set after construction, since the random scatter would blur edges tested to the pixel, such
    // as -1 against 0 in VERTICAL.
    item.X = k.x;
    item.Y = k.y;
    EXPECT_EQ(item.HasLeftField(), k.left) << int(k.mode) << " " << k.x << "," << k.y;
  }
}

TEST_F(ItemsTest, ItemsShowTheirPictures) {
  TPowerItem power(context, 100, 100);
  TScoreItem score(context, 100, 100);
  power.Draw();
  score.Draw();
  ASSERT_EQ(Quads().size(), 2u);
  EXPECT_EQ(Quads()[0].texture, textures.ElseTextures[21].get());
  EXPECT_EQ(Quads()[1].texture, textures.ElseTextures[22].get());
  // power.X carries the random scatter, so the anchor is compared with the item's own position
  // plus 30 rather than with 130.
  EXPECT_FLOAT_EQ(Quads()[0].anchorX, 30 + power.X);
  EXPECT_FLOAT_EQ(Quads()[0].v[0].x, -8);
}

TEST_F(ItemsTest, AKilledEnemyLeavesAnExplosionAndItsItems) {
  LoadProcedures("PROCEDURE E;\n",
                 "PROCEDURE E;\nBEGIN\nIF OPENING THEN BEGIN\nX := 100; Y := 50; HP := 2; ATARI := 10;\n"
                 "POWERITEM := 1; SCOREITEM := 0;\nEND;\nEND;\n");
  ParkShip(100, 400);
  Spawn("E");
  enemies.Enemies.back()->Damage(5);
  enemies.Process();
  ASSERT_TRUE(enemies.Enemies.empty());
  ASSERT_EQ(enemies.Effects.size(), 1u);
  auto* explosion = dynamic_cast<TEnemyExplosion*>(enemies.Effects[0]);
  ASSERT_NE(explosion, nullptr);
  EXPECT_FLOAT_EQ(explosion->Angle, 30);
  // Each kind leaves one more than its number: POWERITEM 1 gives two, SCOREITEM 0 gives one, three
  // in all, power items first.
  ASSERT_EQ(enemies.Items.size(), 3u);
  EXPECT_STREQ(enemies.Items[0]->ClassName(), "TPowerItem");
  EXPECT_STREQ(enemies.Items[1]->ClassName(), "TPowerItem");
  EXPECT_STREQ(enemies.Items[2]->ClassName(), "TScoreItem");
}

// 2000000000 still fits a signed 32-bit integer, but two such counts add up to 4000000000, which
// does not. The drops must stop at MaxItems instead of running the counts out.
TEST_F(ItemsTest, AHeaderAskingForMillionsOfItemsLeavesAFieldFull) {
  LoadProcedures("PROCEDURE E;\n",
                 "PROCEDURE E;\nBEGIN\nIF OPENING THEN BEGIN\nX := 200; Y := 200; POWERITEM := "
                 "2000000000;\nSCOREITEM := 2000000000;\nEND;\nEND;\n");
  ParkShip(100, 400);
  Spawn("E")->Dead = true;
  enemies.Process();
  EXPECT_EQ(enemies.Items.size(), TEnemyControl::MaxItems);
}

}  // namespace
