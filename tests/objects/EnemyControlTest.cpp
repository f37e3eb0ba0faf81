// The enemy-side lists: pass order, removal and compaction, drops of dying enemies, shots on
// enemies, grazes and hits on the ship, items, the kill and clear operations, dialogue scenes and
// the pause.
#include <algorithm>

#include "ObjectFakes.h"

namespace objtest {
namespace {

// Enemies, bullets and items all finish their running before anything is drawn, whereas an effect
// is updated and drawn in one step, so explosions lie beneath everything drawn after them. The
// objects stand far enough apart, and away from the ship, that no hit, graze or pickup adds an
// entry to the log.
TEST_F(EnemyControlTest, PassesRunInOrderAndDrawExplosionsEnemiesItemsBullets) {
  AddEnemy("e1", 10, 10, 5, 8);
  AddBullet("b1", 300, 100, 4);
  AddItem("i1", 300, 300);
  AddEffect("x0");
  control.Process();
  const Log expected = {"e1.update",   "e1.move",   "b1.update", "b1.move", "i1.tick", "i1.move",
                        "i1.leaving?", "x0.update", "x0.draw",   "e1.draw", "i1.draw", "b1.draw"};
  EXPECT_EQ(log, expected);
}

TEST_F(EnemyControlTest, RemovingTheFirstOfThreeKeepsTheOrderAndLeavesNoEmptySlot) {
  FakeEnemy* first = AddEnemy("e1", 0, 0, 5, 0);
  FakeEnemy* second = AddEnemy("e2", 0, 0, 5, 0);
  FakeEnemy* third = AddEnemy("e3", 0, 0, 5, 0);
  first->HP = 3;
  first->Dead = true;  // DESTROY with HP left: no explosion, no items
  control.Process();
  EXPECT_EQ(control.Enemies, (std::vector<TEnemyBase*>{second, third}));
  EXPECT_EQ(EntriesOf("e1"), (std::vector<std::string>{"e1.update", "e1.deleted"}));  // no move, no draw
  EXPECT_EQ(EntriesOf("e2").front(), "e2.update");
  EXPECT_TRUE(control.Effects.empty());
  EXPECT_TRUE(control.Items.empty());
  // e2 before e3 in the drawing as in the list.
  auto at = [&](const std::string& e) { return std::find(log.begin(), log.end(), e) - log.begin(); };
  EXPECT_LT(at("e2.draw"), at("e3.draw"));
}

TEST_F(EnemyControlTest, DyingEnemyLeavesAnExplosionAndItsItemsAtItsRoundedPosition) {
  struct Case {
    int32_t power, score;
    int expectPower, expectScore;
  };
  // Each count works like the last index of a loop that starts at 0, so it yields one item more
  // than it says: 0 gives 1, 2 gives 3, 4 gives 5, and -1 gives none.
  for (Case k : {Case{0, 0, 1, 1}, Case{2, -1, 3, 0}, Case{-1, -1, 0, 0}, Case{-1, 4, 0, 5}}) {
    // The lists own raw pointers, so what the previous case left has to be deleted by hand before
    // the clear, or it would leak.
    for (TItemBase* i : control.Items) delete i;
    control.Items.clear();
    for (TEffectBase* e : control.Effects) delete e;
    control.Effects.clear();
    explosions = powerItems = scoreItems = 0;
    // With HP 0 the Dead enemy counts as killed and explodes, unlike one removed with HP left.
    // Both coordinates are ties, which tells the kinds of rounding apart: to even gives 10 and 12,
    // rounding up would give 11 and 12.
    FakeEnemy* e = AddEnemy("e", 10.5f, 11.5f, 0, 0);
    e->PowerItemCount = k.power;
    e->ScoreItemCount = k.score;
    e->Dead = true;
    control.Process();
    EXPECT_TRUE(control.Enemies.empty());
    ASSERT_EQ(explosions, 1);
    EXPECT_EQ(powerItems, k.expectPower) << k.power;
    EXPECT_EQ(scoreItems, k.expectScore) << k.score;
    ASSERT_EQ(control.Items.size(), size_t(k.expectPower + k.expectScore));
    for (TItemBase* item : control.Items) {
      EXPECT_FLOAT_EQ(item->X, 10);  // halves to even
      EXPECT_FLOAT_EQ(item->Y, 12);
    }
    auto* x = static_cast<FakeEffect*>(control.Effects[0]);
    EXPECT_FLOAT_EQ(x->Angle, 30);
    EXPECT_FLOAT_EQ(x->X, 10.5f);  // the explosion keeps the exact position
    EXPECT_FLOAT_EQ(x->Y, 11.5f);
  }
}

TEST_F(EnemyControlTest, ItemsDroppedThisFrameArePowerFirstThenScore) {
  FakeEnemy* e = AddEnemy("e", 100, 100, -4, 0);
  e->PowerItemCount = 1;
  e->ScoreItemCount = 0;
  e->Dead = true;
  control.Process();
  // Count 1 makes two power items and count 0 one score item. They already tick in this frame
  // because the item pass comes after the enemy pass that dropped them.
  ASSERT_EQ(control.Items.size(), 3u);
  EXPECT_TRUE(Logged("p1.tick"));
  auto at = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
  EXPECT_LT(at("p1.tick"), at("p2.tick"));
  EXPECT_LT(at("p2.tick"), at("s1.tick"));
}

TEST_F(EnemyControlTest, ShotsHitEnemiesOnceEachAndScoreAPointPerHit) {
  FakeEnemy* a = AddEnemy("a", 100, 100, 50, 10);
  FakeEnemy* b = AddEnemy("b", 100, 100, 50, 10);
  FakePlayerSide::Fire(player.Shots[0], 100, 120, 3);  // touches both (distance 20 < 26)
  FakePlayerSide::Fire(player.Shots[2], 110, 100, 2);
  FakePlayerSide::Fire(player.BombShots[1], 90, 90, 2);
  control.Process();
  // a takes every shot; b, later in the pass, finds them all spent.
  EXPECT_EQ(EntriesOf("a"), (std::vector<std::string>{"a.update", "a.move", "a.damage3", "a.damage2",
                                                      "a.damage2", "a.draw"}));
  EXPECT_EQ(EntriesOf("b"), (std::vector<std::string>{"b.update", "b.move", "b.draw"}));
  EXPECT_EQ(a->HP, 43);
  EXPECT_EQ(b->HP, 50);
  EXPECT_EQ(score, 3);
  EXPECT_FALSE(player.Shots[0].ShotActive);
  EXPECT_FALSE(player.BombShots[1].ShotActive);
}

TEST_F(EnemyControlTest, EnemiesWithoutAPositiveRadiusCannotBeHit) {
  // The shot sits exactly on the enemy, so the distance test alone would pass, 0 being less than
  // both 16 + 0 and 16 - 1. The radius therefore has to be tested for being positive on its own.
  for (int radius : {0, -1}) {
    AddEnemy("f" + std::to_string(radius), 100, 100, 5, radius);
    FakePlayerSide::Fire(player.Shots[0], 100, 100, 9);
    control.Process();
    EXPECT_TRUE(player.Shots[0].ShotActive) << radius;
    EXPECT_EQ(score, 0);
  }
}

TEST_F(EnemyControlTest, ShotTouchIsStrictAndNeedsAnActiveShot) {
  FakeEnemy* e = AddEnemy("e", 100, 100, 50, 10);
  FakePlayerSide::Fire(player.Shots[0], 126, 100, 1);  // 26 = 16 + 10: not touching
  FakePlayerSide::Fire(player.Shots[1], 100, 100, 1);
  player.Shots[1].ShotActive = false;
  FakePlayerSide::Fire(player.Shots[2], 100, 125.9f, 1);  // just inside
  control.Process();
  EXPECT_EQ(e->HP, 49);
  EXPECT_TRUE(player.Shots[0].ShotActive);
}

TEST_F(EnemyControlTest, EnemyKilledByAShotExplodesAfterOneMoreRunOfItsScript) {
  FakeEnemy* e = AddEnemy("e", 100, 100, 2, 10);
  FakePlayerSide::Fire(player.Shots[0], 100, 100, 2);
  // Removal is decided right after an enemy's update, and shots are tested only after its move. A
  // death by shot is therefore noticed in the next pass, once the script has run again.
  control.Process();
  EXPECT_TRUE(e->Dead);
  EXPECT_EQ(control.Enemies.size(), 1u);  // still there, and drawn
  EXPECT_TRUE(Logged("e.draw"));
  EXPECT_EQ(explosions, 0);
  log.clear();
  control.Process();
  EXPECT_EQ(EntriesOf("e"), (std::vector<std::string>{"e.update", "e.deleted"}));
  EXPECT_EQ(explosions, 1);
  EXPECT_TRUE(control.Enemies.empty());
}

TEST_F(EnemyControlTest, EnemiesSpawnedDuringThePassRunFromTheNextFrame) {
  FakeEnemy* parent = AddEnemy("e", 0, 0, 5, 0);
  bool spawned = false;
  // The callback appends to control.Enemies while the pass is walking it. The push may move the
  // vector's storage, so the pass cannot keep iterators or references across an update, and it has
  // to stop at the count it began with.
  parent->OnUpdate = [this, &spawned](FakeEnemy&) {
    if (spawned) return;
    spawned = true;
    AddEnemy("child", 0, 0, 5, 0);
  };
  control.Process();
  EXPECT_EQ(EntriesOf("child"), (std::vector<std::string>{"child.draw"}));
  EXPECT_EQ(control.Enemies.size(), 2u);
  log.clear();
  control.Process();
  EXPECT_EQ(EntriesOf("child").front(), "child.update");
}

TEST_F(EnemyControlTest, BulletsGrazeOnceAndHitWithinTheHitRadius) {
  // Ship radii 3 and 15, bullet radius 4: grazes nearer than 19, hits nearer than 7.
  FakeShip& ship = player.ShipObject;
  FakeBullet* far = AddBullet("far", ship.X + 19, ship.Y, 4);
  FakeBullet* graze = AddBullet("graze", ship.X + 18, ship.Y, 4);
  FakeBullet* edge = AddBullet("edge", ship.X, ship.Y - 7, 4);
  AddBullet("hit", ship.X + 4, ship.Y + 4, 4)->HitDamage = 2;
  // The comparisons are strict: the bullet at 19 is just outside the graze range of 15 + 4, and
  // the one at 7 grazes without hitting. The last is about 5.7 away, so it counts as a graze and a
  // hit in the same pass.
  control.Process();
  EXPECT_EQ(ship.GrazeCount, 3);  // graze, edge, hit
  EXPECT_EQ(ship.Hits, std::vector<int32_t>{2});
  EXPECT_TRUE(Logged("hit.deleted"));
  EXPECT_FALSE(far->Grazed);
  EXPECT_TRUE(graze->Grazed);
  EXPECT_TRUE(edge->Grazed);
  EXPECT_EQ(control.Bullets, (std::vector<TBulletBase*>{far, graze, edge}));  // the hit one's slot is gone
  control.Process();
  EXPECT_EQ(ship.GrazeCount, 3);  // each bullet counts once
}

TEST_F(EnemyControlTest, BulletsLeaveWhenOutAndOnlyTheFixedLaserTestsItsSegments) {
  // This bullet is about 1.4 from the ship placed at (1, 1) and would hit it. Removal for being
  // out comes before the collision tests, so neither a hit nor a graze is recorded.
  AddBullet("gone", 0, 0, 4)->Out = true;
  // The two lasers are set up alike but for the class name, so that name decides whether the
  // segments are tested. AsBullet is false to keep their own position out of the ordinary
  // collision tests.
  AddBullet("laser1", 0, 0, 0, "TEnemyTamaLaser1")->AsBullet = false;
  AddBullet("laser2", 0, 0, 0, "TEnemyTamaLaser2")->AsBullet = false;
  player.ShipObject.X = 1;  // next to the lasers' own (0, 0)
  player.ShipObject.Y = 1;
  control.Process();
  EXPECT_EQ(EntriesOf("gone"), (std::vector<std::string>{"gone.update", "gone.move", "gone.deleted"}));
  EXPECT_TRUE(Logged("laser1.laser"));
  EXPECT_FALSE(Logged("laser2.laser"));
  EXPECT_EQ(control.Bullets.size(), 2u);  // the laser objects themselves do not hit or graze
  EXPECT_EQ(player.ShipObject.GrazeCount, 0);
  EXPECT_TRUE(player.ShipObject.Hits.empty());
}

TEST_F(EnemyControlTest, ItemsHomeInNearTheTopOrDuringABombAndAreCollectedOrLeave) {
  FakeItem* kept = AddItem("kept", 50, 50);
  AddItem("taken", 210, 400);  // 10 < 25 from the ship
  FakeItem* lost = AddItem("lost", 50, 600);
  lost->Left = true;
  control.Process();
  EXPECT_FALSE(kept->Attracted);
  // There is no "leaving?" entry: the pickup is tested right after the move, and a collected item
  // is gone before it can be asked whether it has left.
  EXPECT_EQ(EntriesOf("taken"), (std::vector<std::string>{"taken.tick", "taken.move", "taken.deleted"}));
  EXPECT_TRUE(Logged("lost.deleted"));
  EXPECT_FLOAT_EQ(player.ShipObject.Power, 1.02f);
  EXPECT_EQ(score, 31);
  ASSERT_EQ(control.Items.size(), 1u);

  player.ShipObject.BombTimer = 10;
  control.Process();
  EXPECT_TRUE(kept->Attracted);
  player.ShipObject.BombTimer = 0;
  control.Process();
  EXPECT_TRUE(kept->Attracted);  // never cleared

  FakeItem* late = AddItem("late", 50, 50);
  player.ShipObject.Y = 99;  // the top strip
  control.Process();
  EXPECT_TRUE(late->Attracted);
}

TEST_F(EnemyControlTest, FinishedExplosionsAreFreedInsteadOfDrawn) {
  AddEffect("short", 2);
  control.Process();
  EXPECT_EQ(EntriesOf("short"), (std::vector<std::string>{"short.update", "short.draw"}));
  control.Process();
  EXPECT_EQ(EntriesOf("short").back(), "short.deleted");
  EXPECT_TRUE(control.Effects.empty());
}

TEST_F(EnemyControlTest, DialogueScenesFreezeEnemiesButBulletsMoveAndHit) {
  for (const RunnerMode m : {RunnerMode::ModeNovel, RunnerMode::ModeAdv}) {
    log.clear();
    mode = m;
    FakeEnemy* e = AddEnemy("e", 10, 10, 1, 10);
    e->SpeedX = 5;
    e->Dead = true;  // not even removed while frozen
    AddBullet("b", player.ShipObject.X, player.ShipObject.Y, 4);
    control.Process();
    EXPECT_EQ(EntriesOf("e"), (std::vector<std::string>{"e.draw"}));
    EXPECT_FLOAT_EQ(e->X, 10);
    EXPECT_TRUE(Logged("b.move"));
    EXPECT_TRUE(Logged("b.deleted"));
    control.RemoveAllEnemies();
  }
  EXPECT_EQ(player.ShipObject.Hits.size(), 2u);
}

TEST_F(EnemyControlTest, ThePauseOnlyDrawsWhatStands) {
  // Everything here is ready to act as soon as a pass is not paused: a dead enemy, a moving one
  // under a shot, a bullet and an item on the ship, and an effect with one update left. A pass
  // that did more than draw would show up in the checks.
  FakeEnemy* dead = AddEnemy("dead", 10, 10, 0, 10);
  dead->Dead = true;
  FakeEnemy* e = AddEnemy("e", 100, 100, 5, 10);
  e->SpeedY = 3;
  FakeBullet* b = AddBullet("b", player.ShipObject.X, player.ShipObject.Y, 4);  // on the ship
  b->VelX = 2;
  b->Out = true;
  AddItem("i", 200, 400)->Left = true;  // on the ship as well
  AddEffect("x", 1);
  FakePlayerSide::Fire(player.Shots[0], 100, 100, 9);
  mode = RunnerMode::ModePause;
  control.Process();
  control.Process();
  const Log drawn = {"x.draw", "dead.still", "e.still", "i.draw", "b.draw"};
  ASSERT_EQ(log.size(), 10u);
  EXPECT_EQ(Log(log.begin(), log.begin() + 5), drawn);
  EXPECT_EQ(Log(log.begin() + 5, log.end()), drawn);
  EXPECT_EQ(control.Enemies.size(), 2u);
  EXPECT_EQ(control.Bullets.size(), 1u);
  EXPECT_EQ(control.Items.size(), 1u);
  EXPECT_EQ(control.Effects.size(), 1u);
  EXPECT_FLOAT_EQ(e->Y, 100);
  EXPECT_FLOAT_EQ(b->PosX, player.ShipObject.X);
  EXPECT_TRUE(player.ShipObject.Hits.empty());
  EXPECT_EQ(player.ShipObject.GrazeCount, 0);
  EXPECT_TRUE(player.Shots[0].ShotActive);
  EXPECT_EQ(score, 0);
  EXPECT_FLOAT_EQ(player.ShipObject.Power, 1);

  mode = RunnerMode::ModeGame;  // resumed: everything acts again
  control.Process();
  // The waiting shot also kills e in this pass, 9 damage against HP 5, but e stays listed until
  // the next one. Only the enemy that was already dead goes.
  EXPECT_EQ(control.Enemies.size(), 1u);
  EXPECT_TRUE(control.Bullets.empty());
  EXPECT_TRUE(control.Effects.size() == 1u);  // "x" done, the dead enemy's explosion added
  EXPECT_FLOAT_EQ(e->Y, 103);
}

TEST_F(EnemyControlTest, KillAllEnemiesKillsBossesTooAndTheNextPassExplodesThem) {
  AddEnemy("e", 0, 0, 50, 0);
  AddEnemy("boss", 0, 0, 500, 0, "TBoss");
  AddEnemy("f", 0, 0, 3, -1, "TTukaima");
  control.KillAllEnemies();
  for (TEnemyBase* e : control.Enemies) {
    EXPECT_TRUE(e->Dead);
    // HP is forced below zero because a Dead enemy with HP left would go without an explosion or
    // items.
    EXPECT_EQ(e->HP, -1);
  }
  EXPECT_EQ(control.Enemies.size(), 3u);  // nothing destroyed yet
  control.Process();
  EXPECT_TRUE(control.Enemies.empty());
  EXPECT_EQ(explosions, 3);
  EXPECT_EQ(powerItems, 3);
}

TEST_F(EnemyControlTest, KillAllEnemiesExceptBossesSparesOnlyTheExactBossClass) {
  FakeEnemy* e = AddEnemy("e", 0, 0, 50, 0);
  FakeEnemy* boss = AddEnemy("boss", 0, 0, 500, 0, "TBoss");
  // This name begins like the boss class, which shows that the whole class name is compared and
  // not just its beginning.
  FakeEnemy* other = AddEnemy("other", 0, 0, 500, 0, "TBossLike");
  control.KillAllEnemiesExceptBosses();
  EXPECT_TRUE(e->Dead);
  EXPECT_FALSE(boss->Dead);
  EXPECT_EQ(boss->HP, 500);
  EXPECT_TRUE(other->Dead);
}

TEST_F(EnemyControlTest, ClearingBulletsDeletesThemAllEvenFromAnEnemysScript) {
  AddBullet("b1", 0, 0, 4);
  AddBullet("b2", 0, 0, 4);
  control.ClearBullets();
  EXPECT_TRUE(control.Bullets.empty());
  EXPECT_TRUE(Logged("b1.deleted"));
  EXPECT_TRUE(Logged("b2.deleted"));

  AddBullet("b3", 0, 0, 4);
  // The script empties the list during the enemy pass. The bullet pass comes later and walks the
  // list as it then stands, so b3 is deleted without being updated once.
  AddEnemy("boss", 0, 0, 5, 0, "TBoss")->OnUpdate = [this](FakeEnemy&) { control.ClearBullets(); };
  control.Process();
  EXPECT_TRUE(Logged("b3.deleted"));
  EXPECT_FALSE(Logged("b3.update"));
  EXPECT_EQ(explosions, 0);
  EXPECT_EQ(score, 0);
}

TEST_F(EnemyControlTest, RemovingAllEnemiesLeavesNoExplosionsOrItems) {
  // Dead with HP 0, this enemy would explode in a normal pass. Direct removal skips that, and the
  // Process below shows that nothing was merely put off.
  AddEnemy("e1", 0, 0, 0, 0)->Dead = true;
  AddEnemy("e2", 0, 0, 10, 0);
  control.RemoveAllEnemies();
  EXPECT_TRUE(control.Enemies.empty());
  EXPECT_TRUE(Logged("e1.deleted"));
  control.Process();
  EXPECT_EQ(explosions, 0);
  EXPECT_TRUE(control.Items.empty());
}

TEST_F(EnemyControlTest, WithoutAShipNothingCollidesButEverythingRuns) {
  player.HasShip = false;
  AddBullet("b", 0, 0, 4);
  AddItem("i", 0, 0);
  // Two conditions are covered in turn: no player side at all, then one that has no ship. Each has
  // to skip the collisions and still run and draw the lists.
  control.Player = nullptr;
  FakeEnemy* e = AddEnemy("e", 0, 0, 5, 10);
  control.Process();
  EXPECT_TRUE(Logged("b.draw"));
  EXPECT_TRUE(Logged("i.leaving?"));
  EXPECT_EQ(e->HP, 5);
  control.Player = &player;  // a player control without a ship
  control.Process();
  EXPECT_TRUE(Logged("i.draw"));
}

TEST(EnemyControlLifetime, DestroyingTheControlDeletesEveryObject) {
  // The log stands outside the block because the objects write their last entries to it while the
  // control is being destroyed. The control is declared last inside the block, so it goes first,
  // while the session and the drops still exist.
  Log log;
  {
    const RunnerMode mode = RunnerMode::ModeGame;
    TSettings records;
    PlaySession session(records);
    FakeDrops drops(log);
    TEnemyControl control(mode, session, drops);
    control.Enemies.push_back(new FakeEnemy(log, "e"));
    control.Bullets.push_back(new FakeBullet(log, "b", 0, 0, 4));
    control.Effects.push_back(new FakeEffect(log, "x"));
    control.Items.push_back(new FakeItem(log, "i", 0, 0));
  }
  // Sorting keeps the check independent of which list is freed first.
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (Log{"b.deleted", "e.deleted", "i.deleted", "x.deleted"}));
}

}  // namespace
}  // namespace objtest
