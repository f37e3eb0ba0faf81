// The ship: movement, bounds and banking, the volleys and their slots, the bomb and its bursts,
// hits, death, respawn and the game over, and what is drawn.
#include <cmath>

#include "bullets/EnemyExplosion.h"
#include "bullets/EnemyTama.h"
#include "common/GameWorld.h"

namespace {

using worldtest::GameWorld;

constexpr int ShotPad = 0, BombPad = 1, SlowPad = 5;

class PlayerTest : public GameWorld {
 protected:
  // Respawn leaves a ship at (200, 400) with 4 shield, 3 bombs, power 1 and 180 invincible frames.
  // Tests that need hits to land must therefore clear InvincibleTimer first.
  PlayerTest() {
    players.Respawn();
    players.Player.Lives = 3;
  }
  TPlayer& P() { return players.Player; }
  // Active shot slots in slot order.
  std::vector<int> ActiveSlots() {
    std::vector<int> slots;
    for (int i = 0; i < TPlayerControl::ShotSlots; ++i)
      if (players.Shots[size_t(i)].ShotActive) slots.push_back(i);
    return slots;
  }
  // The flight angle of a shot from its velocity.
  static float FlightAngle(const TPlayerTama& shot) {
    // The y axis points down the screen, so −90 is straight up, 0 is right, and −120 leans to the
    // upper left.
    return float(std::atan2(double(shot.SpeedY), double(shot.SpeedX)) * 180 / M_PI);
  }
};

TEST_F(PlayerTest, RespawnSetsUpANewShip) {
  P().X = 10;
  P().Power = 3.5f;
  P().GrazeCount = 12;
  P().Picture = 4;
  // Everything set above differs from a new ship's values, so what Respawn resets and what it
  // keeps both show.
  players.ShotCursor = 40;
  players.Respawn();
  EXPECT_FLOAT_EQ(P().X, 200);
  EXPECT_FLOAT_EQ(P().Y, 400);
  EXPECT_EQ(P().Shield, 4);
  EXPECT_EQ(P().Bombs, 3);
  EXPECT_EQ(P().HitRadius, 3);
  EXPECT_EQ(P().GrazeRadius, 15);
  EXPECT_FLOAT_EQ(P().Power, 1);
  EXPECT_EQ(P().PowerLevel, 1);
  EXPECT_EQ(P().InvincibleTimer, 180);
  EXPECT_TRUE(P().Alive);
  EXPECT_TRUE(P().Active);
  EXPECT_EQ(P().GrazeCount, 12) << "kept";
  EXPECT_EQ(P().Picture, 4) << "kept";
  EXPECT_EQ(players.ShotCursor, 0);
  EXPECT_EQ(kit.Channels[1].Volume(), -1000);
  EXPECT_TRUE(kit.Channels[1].HasWave());
}

TEST_F(PlayerTest, MovementFigures) {
  struct Case {
    std::initializer_list<Key> keys;
    std::initializer_list<int> pads;
    float dx, dy;
  };
  // The divisor is 1.414, not the exact root of two: 4 / 1.414 is 2.82885, against 2.82843. At a
  // position near 200 the float comparison tells the two apart, so a switch to the exact root
  // fails this test.
  const float diagonal = float(4 / 1.414);
  const Case cases[] = {
      {{Key::Right}, {}, 4, 0},
      {{Key::Up}, {}, 0, -4},
      {{Key::Right, Key::Down}, {}, diagonal, diagonal},
      {{Key::Right, Key::Down, Key::Shift}, {}, diagonal / 2, diagonal / 2},
      {{Key::Left}, {SlowPad}, -2, 0},
  };
  for (const Case& k : cases) {
    // Each case starts from the same point, far from every edge, so the difference is one frame's
    // step alone.
    P().X = 200;
    P().Y = 300;
    Hold(k.keys, k.pads);
    Frame();
    EXPECT_FLOAT_EQ(P().X, 200 + k.dx);
    EXPECT_FLOAT_EQ(P().Y, 300 + k.dy);
  }
  EXPECT_NEAR(diagonal, 2.8289, 1e-4);
}

TEST_F(PlayerTest, BoundsFollowTheShotMode) {
  struct Case {
    ShotMode mode;
    float x, y;
    Key key;
    float ex, ey;
  };
  // Vertical keeps the ship within x 0 to 400 and y up to 440, and pulls back one that is already
  // past the edge (445 gives 440). Sideways extends both limits to 640. The slanted cases are not
  // held at all: 478 + 4 gives 482 and −5 − 4 gives −9.
  const Case cases[] = {
      {ShotMode::VERTICAL, 200, 445, Key::Down, 200, 440},
      {ShotMode::VERTICAL, 398, 100, Key::Right, 400, 100},
      {ShotMode::VERTICAL, 1, 100, Key::Left, 0, 100},
      {ShotMode::SIDEWAYS, 598, 638, Key::Down, 598, 640},
      {ShotMode::SIDEWAYS, 638, 100, Key::Right, 640, 100},
      {ShotMode::SLANT, 200, 478, Key::Down, 200, 482},
      {ShotMode::SLANT, -5, 100, Key::Left, -9, 100},
  };
  for (const Case& k : cases) {
    field.ShotMode = k.mode;
    P().X = k.x;
    P().Y = k.y;
    Hold({k.key});
    Frame();
    EXPECT_FLOAT_EQ(P().X, k.ex) << int(k.mode);
    EXPECT_FLOAT_EQ(P().Y, k.ey) << int(k.mode);
  }
}

TEST_F(PlayerTest, BankingShowsTenFramesOfTheFirstPictureThenTheFullBank) {
  Hold({Key::Left});
  for (int frame = 1; frame <= 12; ++frame) {
    Frame();
    EXPECT_EQ(P().Picture, frame <= 10 ? 4 : 5) << frame;
  }
  // One frame without a direction is enough to level the ship again, and the right bank then
  // starts at its own first picture.
  Hold({});
  Frame();
  EXPECT_EQ(P().Picture, 1);
  Hold({Key::Right});
  Frame();
  EXPECT_EQ(P().Picture, 2);
}

TEST_F(PlayerTest, VolleysFillTheRingInTheirAngleOrderEverySixFrames) {
  struct Case {
    ShotMode mode;
    bool slow;
    std::vector<float> angles;
  };
  // Each volley starts with its middle shot, then fans out to one side and then to the other. The
  // order matters because it decides which slot holds which angle.
  const Case cases[] = {
      {ShotMode::VERTICAL, false, {-90, -100, -110, -120, -80, -70, -60}},
      {ShotMode::VERTICAL, true, {-90, -93, -96, -99, -102, -87, -84, -81, -78}},
      {ShotMode::SIDEWAYS, false, {0, -5, -10, 5, 10}},
      {ShotMode::SIDEWAYS, true, {0, -2, -5, 2, 5}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.mode) * 10 + int(k.slow));
    field.ShotMode = k.mode;
    players.Respawn();
    players.DeactivateShots();
    // Zero lets the volley leave in the very next frame, whatever wait the previous case left
    // behind.
    P().ShotCooldown = 0;
    if (k.slow)
      Hold({Key::Shift}, {ShotPad});
    else
      Hold({}, {ShotPad});
    Frame();
    std::vector<int> expectedSlots;
    for (size_t i = 0; i < k.angles.size(); ++i) expectedSlots.push_back(int(i) + 1);
    // The cursor moves on before a slot is filled, so from 0 the first shot lands in slot 1 and a
    // seven-shot volley takes slots 1 to 7.
    ASSERT_EQ(ActiveSlots(), expectedSlots) << "the first shot after a respawn goes to slot 1";
    for (size_t i = 0; i < k.angles.size(); ++i) {
      const TPlayerTama& shot = players.Shots[i + 1];
      EXPECT_NEAR(FlightAngle(shot), k.angles[i], 1e-3);
      EXPECT_EQ(shot.DrawAngle, int(k.angles[i]));
      EXPECT_EQ(shot.ShotDamage, 1);
      // Moved once in the frame it was fired.
      EXPECT_NEAR(shot.X, 200 + 20 * std::cos(k.angles[i] * M_PI / 180), 1e-3);
    }
    // The next volley leaves six frames later.
    for (int frame = 1; frame <= 6; ++frame) {
      // The button stays held. With seven shots the cursor stays at 7 for five frames and reaches
      // 14 on the sixth.
      Frame();
      EXPECT_EQ(players.ShotCursor, int(k.angles.size()) * (frame == 6 ? 2 : 1)) << frame;
    }
  }
}

TEST_F(PlayerTest, TabFiresEachSlotTwiceAndPowerSetsTheDamage) {
  P().Power = 3.99f;
  Hold({Key::Tab}, {ShotPad});
  Frame();
  EXPECT_EQ(players.ShotCursor, 7) << "seven slots, Tab or not";
  EXPECT_EQ(players.Shots[1].ShotDamage, 100);
  Hold({}, {ShotPad});
  Frames(6);
  // The level is the power with its fraction cut off, so 3.99 gives level 3 and 3 damage a shot.
  // Slot 8 is the first of the second volley, fired without Tab.
  EXPECT_EQ(P().PowerLevel, 3);
  EXPECT_EQ(players.Shots[8].ShotDamage, 3);
  // Nineteen volleys wrap the ring: the oldest slots are fired again.
  Frames(6 * 17);
  // One volley in the first frame, one in the next six and seventeen here make 19. They fire 133
  // shots, which leaves the cursor at 5 in the ring of 128.
  EXPECT_EQ(players.ShotCursor, (19 * 7) % 128);
}

TEST_F(PlayerTest, SlantedStagesHaveNoVolley) {
  field.ShotMode = ShotMode::SLANT;
  Hold({}, {ShotPad});
  Frame();
  EXPECT_TRUE(ActiveSlots().empty());
  EXPECT_EQ(P().ShotCooldown, 0);
}

TEST_F(PlayerTest, ShotsLeaveTheVerticalFieldButFlyOnSideways) {
  Hold({}, {ShotPad});
  Frame();
  Hold({});
  // The outermost shots, at −60 and −120, climb only about 17.3 pixels a frame. Over the firing
  // frame and these 25 that is some 450, just more than the 430 from the ship's height to the
  // limit, so far fewer frames would leave them active.
  Frames(25);  // 20 pixels a frame: gone above y −30
  EXPECT_TRUE(ActiveSlots().empty());
  field.ShotMode = ShotMode::SIDEWAYS;
  Hold({}, {ShotPad});
  Frame();
  Hold({});
  // At 20 pixels a frame the shots are some 2000 pixels on, far past the 640 limit of the ship,
  // and still hold their slots until DeactivateShots.
  Frames(100);
  EXPECT_EQ(ActiveSlots().size(), 5u);
  players.DeactivateShots();
  EXPECT_TRUE(ActiveSlots().empty());
}

TEST_F(PlayerTest, ABombClearsBulletsForOneHundredSeventyNineFramesAndBurstsOnTheLast149) {
  int clears = 0, bursts = 0;
  Hold({}, {BombPad});
  Frame();
  EXPECT_EQ(P().Bombs, 2);
  EXPECT_EQ(P().BombTimer, 180);
  for (int frame = 0; frame < 200; ++frame) {
    if (frame == 10) Hold({});
    // A new bullet goes in before every frame, so an empty list afterwards means the bomb cleared
    // it in that frame. The timer counts down before it acts: 179 to 1 gives 179 clears, and 149
    // to 1 gives 149 bursts.
    enemies.Bullets.push_back(new TEnemyBullet1(context, 10, 10, 10, 0, 0, 0, 1));
    // A burst fires 12 shots, too few to bring the cursor round to the same value, so any change
    // marks exactly one burst.
    const int cursor = players.BombShotCursor;
    Frame();
    if (enemies.Bullets.empty()) ++clears;
    if (players.BombShotCursor != cursor) ++bursts;
  }
  EXPECT_EQ(P().Bombs, 2) << "holding the button during the bomb does nothing";
  EXPECT_EQ(clears, 179);
  EXPECT_EQ(bursts, 149);
  // Bombs 0: nothing.
  P().Bombs = 0;
  Hold({}, {BombPad});
  Frame();
  EXPECT_EQ(P().BombTimer, 0);
}

TEST_F(PlayerTest, TheBurstAtTimer149) {
  P().BombTimer = 150;  // counted down to 149 before the burst
  players.BombShotCursor = 0;
  Frame();
  ASSERT_EQ(players.BombShotCursor, 12);
  // Three fans of four shots, 6 degrees apart within a fan and 120 degrees from one fan to the
  // next (174, 54, −66). They fill slots 1 to 12 in this order.
  const float expected[] = {174, 180, 186, 192, 54, 60, 66, 72, -66, -60, -54, -48};
  for (int i = 0; i < 12; ++i) {
    const TPlayerBombTama& shot = players.BombShots[size_t(i + 1)];
    EXPECT_EQ(shot.DrawAngle, int(expected[i])) << i;
    EXPECT_EQ(shot.ShotDamage, 2);
    EXPECT_EQ(shot.ShotTexture, textures.BulletTextures[65].get());
    EXPECT_NEAR(std::hypot(shot.SpeedX, shot.SpeedY), 10, 1e-4);
  }
  // The bomb-shot cursor wraps after 500; slot 501 is never used.
  players.BombShotCursor = 499;
  players.FireBombShot(60, 0);
  players.FireBombShot(60, 0);
  EXPECT_EQ(players.BombShotCursor, 0);
  EXPECT_FALSE(players.BombShots[501].ShotActive);
}

TEST_F(PlayerTest, ABombOrAHitDuringASpellCardHalvesItsBonus) {
  session.SpellActive = true;
  session.SpellCaptured = true;
  session.SpellBonus = 1001;
  Hold({}, {BombPad});
  // Only the input and the players are stepped here, not a whole frame, so the rest of the game
  // cannot change the bonus between the bomb and the check.
  input.Poll();
  root.PlayInput = input.Frame();
  players.Update();
  EXPECT_EQ(session.SpellBonus, 500) << "1001 / 2 = 500.5, halves to even";
  // The hit has to land to halve the bonus again, from 500 to 250, and an invincible ship would
  // ignore it.
  P().InvincibleTimer = 0;
  P().Hit(1);
  EXPECT_EQ(session.SpellBonus, 250);
  EXPECT_FALSE(session.SpellCaptured);
}

TEST_F(PlayerTest, TheShipSurvivesFourHitsAndDiesOnTheFifth) {
  P().InvincibleTimer = 1;
  P().Hit(1);
  EXPECT_EQ(P().Shield, 4) << "invincible";
  P().InvincibleTimer = 0;
  const size_t before = enemies.Effects.size();
  for (int hit = 1; hit <= 4; ++hit) P().Hit(1);
  EXPECT_EQ(P().Shield, 0);
  EXPECT_TRUE(P().Alive);
  // The hits leave 3, 2, 1 and 0 shield. The first three add three explosions each, and the
  // fourth, which leaves none, adds nothing.
  EXPECT_EQ(enemies.Effects.size(), before + 9) << "three explosions for each hit that leaves shield";
  P().Hit(1);
  EXPECT_FALSE(P().Alive);
  EXPECT_EQ(P().DeathTimer, 180);
  P().Hit(1);
  // The fifth hit took the shield to −1 and started the death timer. Another lowers the shield
  // further but must not start the timer again, or a ship under fire would never finish dying.
  EXPECT_EQ(P().Shield, -2) << "a dying ship still takes hits";
  EXPECT_EQ(P().DeathTimer, 180);
}

TEST_F(PlayerTest, ALostShipComesBackAfter180FramesAndTheLastOneEndsTheGame) {
  // Set so that the drop to false at the game over can be seen.
  runner.Loaded = true;
  P().Lives = 2;
  P().Power = 2.5f;
  P().X = 50;
  P().InvincibleTimer = 0;
  for (int i = 0; i < 5; ++i) P().Hit(1);
  // The list owns its effects through plain pointers, so they are deleted before it is cleared.
  // Left in, the hits' own explosions would be counted below along with those of the dying ship.
  for (TEffectBase* effect : enemies.Effects) delete effect;  // those of the hits
  enemies.Effects.clear();
  int explosionsSeen = 0, hiddenFrames = 0;
  for (int frame = 1; frame <= 180; ++frame) {
    Frame();
    // New explosions have been updated once.
    for (TEffectBase* effect : enemies.Effects)
      if (static_cast<TEnemyExplosion*>(effect)->Age == 1) ++explosionsSeen;
    // The ship counts as hidden when no quad uses its current picture. It is still drawn in the
    // other frames while dying.
    if (QuadsOf(textures.PlayerTextures[size_t(P().Picture)].get()).empty()) ++hiddenFrames;
    if (frame < 180) {
      EXPECT_FALSE(P().Alive) << frame;
    }
  }
  EXPECT_EQ(explosionsSeen, 35);
  EXPECT_EQ(hiddenFrames, 29);
  EXPECT_TRUE(P().Alive);
  EXPECT_EQ(P().Lives, 1);
  EXPECT_FLOAT_EQ(P().X, 200);
  EXPECT_FLOAT_EQ(P().Power, 1);

  // The same five hits again, now on the last life. The countdown is as long as before, but it
  // ends in the game over instead of a respawn.
  P().InvincibleTimer = 0;
  for (int i = 0; i < 5; ++i) P().Hit(1);
  Frames(179);
  EXPECT_FALSE(session.GameOver);
  Frame();
  EXPECT_TRUE(session.GameOver) << "the 180th frame after the fatal hit";
  EXPECT_FALSE(P().Active);
  EXPECT_FALSE(runner.Loaded) << "every script stops";
  const float y = P().Y;
  // An inactive ship ignores held keys and is no longer drawn.
  Hold({Key::Up}, {ShotPad});
  Frames(3);
  EXPECT_FLOAT_EQ(P().Y, y);
  EXPECT_TRUE(QuadsOf(textures.PlayerTextures[1].get()).empty());
}

TEST_F(PlayerTest, NoVolleyAndNoBombWhileADialogueWindowIsOpen) {
  // A count of 0 already means an open window, and −1 means none. The buttons stay held
  // throughout, so the volley leaves in the first frame after the window closes.
  state.Overlays.WindowFrames = 0;
  Hold({Key::Right}, {ShotPad, BombPad});
  Frame();
  EXPECT_TRUE(ActiveSlots().empty());
  EXPECT_EQ(P().Bombs, 3);
  EXPECT_FLOAT_EQ(P().X, 204) << "the ship still moves";
  state.Overlays.WindowFrames = -1;
  Frame();
  EXPECT_FALSE(ActiveSlots().empty());
}

TEST_F(PlayerTest, WhatIsDrawnAndInWhichOrder) {
  Hold({Key::Shift}, {ShotPad});
  Frame();
  const auto& quads = Quads();
  // Nine shots of the slow vertical volley, the ship and the slow marker make the least possible
  // count. The fixed indices below rely on it.
  ASSERT_GE(quads.size(), 11u);
  // The nine shots first (translucent, point sampled), then the ship, then the rest of the frame,
  // and the slow marker last of all.
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(quads[i].texture, textures.BulletTextures[0].get());
    EXPECT_EQ(quads[i].v[0].colour, 0xAAFFFFFFu);
    EXPECT_EQ(quads[i].blend, BlendAdd) << "a shot adds light and never darkens a bullet it crosses";
    EXPECT_FALSE(quads[i].bilinear);
  }
  const QueuedQuad& ship = quads[9];
  EXPECT_EQ(ship.texture, textures.PlayerTextures[1].get());
  // The anchor lies 30 pixels right of the ship's own x of 200, and the corners are given relative
  // to the anchor.
  EXPECT_FLOAT_EQ(ship.anchorX, 230);
  EXPECT_FLOAT_EQ(ship.v[0].x, -16);
  EXPECT_TRUE(ship.bilinear);
  EXPECT_EQ(quads.back().texture, textures.PlayerTextures[11].get());
  Hold({});
  Frame();
  EXPECT_TRUE(QuadsOf(textures.PlayerTextures[11].get()).empty());
}

TEST_F(PlayerTest, ThePauseFreezesShipAndShots) {
  Hold({Key::Right}, {ShotPad});
  Frame();
  // Taken after a frame in which both moved, so each would show a change if the pause let it
  // through.
  const float x = P().X, shotY = players.Shots[1].Y;
  runner.Mode = RunnerMode::ModePause;
  Frames(5);
  EXPECT_FLOAT_EQ(P().X, x);
  EXPECT_FLOAT_EQ(players.Shots[1].Y, shotY);
  // Picture 2 is the right bank the ship had when the pause began, so the pause keeps the picture
  // as well as the position.
  EXPECT_FALSE(QuadsOf(textures.PlayerTextures[2].get()).empty()) << "still drawn";
}

}  // namespace
