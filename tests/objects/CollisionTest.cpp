// The passes of the enemy lists with the real kinds: the volley against enemies, grazes and hits
// with the ship's radii 3 and 15.
#include "bullets/EnemyTama.h"
#include "common/GameWorld.h"

namespace {

using worldtest::GameWorld;

class CollisionTest : public GameWorld {
 protected:
  void SetUp() override {
    LoadProcedures("PROCEDURE TARGET;\n",
                   "PROCEDURE TARGET;\nBEGIN\nIF OPENING THEN BEGIN\nX := 200; Y := 300; HP := 100; ATARI := "
                   "16;\nEND;\nEND;\n");
  }
};

TEST_F(CollisionTest, SeveralShotsHitOneEnemyButEachShotHitsOnce) {
  ParkShip(200, 400);
  TEnemyBase* front = Spawn("TARGET");
  TEnemyBase* behind = Spawn("TARGET");
  behind->Y = 280;  // straight behind the first
  const int32_t score = session.Score;
  // Three shots side by side, all touching the front enemy.
  for (float x : {190.0f, 200.0f, 210.0f}) {
    players.FireShot(-90, 5);
    players.Shots[size_t(players.ShotCursor)].X = x;
    players.Shots[size_t(players.ShotCursor)].Y = 300;
  }
  enemies.Process();
  EXPECT_EQ(front->HP, 85);
  EXPECT_EQ(behind->HP, 100) << "a shot that hit is spent";
  EXPECT_EQ(session.Score, score + 3);
  for (int slot = 1; slot <= 3; ++slot) EXPECT_FALSE(players.Shots[size_t(slot)].ShotActive);
}

TEST_F(CollisionTest, TheVolleyWearsAnEnemyDownAndItExplodesAfterOneMoreRun) {
  ParkShip(200, 400);
  TEnemyBase* target = Spawn("TARGET");
  target->HP = 6;
  Hold({}, {0});
  int frames = 0;
  while (!target->Dead && frames < 100) {
    Frame();
    ++frames;
  }
  ASSERT_TRUE(target->Dead);
  EXPECT_EQ(enemies.Enemies.size(), 1u) << "still listed in the frame it died";
  Frame();
  EXPECT_TRUE(enemies.Enemies.empty());
  EXPECT_EQ(enemies.Effects.size(), 1u);
  EXPECT_EQ(enemies.Items.size(), 2u);
}

TEST_F(CollisionTest, ABulletGrazesOnceAndHitsOnlyNearTheCentre) {
  ParkShip(200, 400);
  struct Case {
    float distance;
    bool grazes, hits;
  };
  // Radius 4 against 15 and 3: a graze nearer than 19, a hit nearer than 7.
  for (Case k :
       {Case{19, false, false}, Case{18.9f, true, false}, Case{7, true, false}, Case{6.9f, true, true}}) {
    SCOPED_TRACE(k.distance);
    enemies.ClearBullets();
    players.Player.GrazeCount = 0;
    players.Player.Shield = 4;
    enemies.Bullets.push_back(new TEnemyBullet1(context, 15, 200 + k.distance, 400, 0, 0, 0, 1));
    enemies.Process();
    enemies.Process();
    EXPECT_EQ(players.Player.GrazeCount, k.grazes ? 1 : 0) << "counted once";
    EXPECT_EQ(players.Player.Shield, k.hits ? 3 : 4);
    EXPECT_EQ(enemies.Bullets.size(), k.hits ? 0u : 1u);
  }
}

}  // namespace
