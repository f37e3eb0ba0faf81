// Lasers: the segments to the edge of the screen, their timeline (width and clamped alpha), the
// sweep of the turning laser, drawing along the beam, the segment hits with their cooldown, and
// LA01 / LA02 from an enemy.
#include <cmath>

#include "bullets/EnemyTamaLaser.h"
#include "common/GameWorld.h"

namespace {

using worldtest::GameWorld;

// Some tests step a local laser or one of its segments by hand. Others hand the laser to the
// world, where enemies.Process runs its timeline, its hits on the ship and its removal together.
class LaserTest : public GameWorld {
 protected:
  static LaserOrder Order(float x, float y, float angle, int32_t charge = 100, int32_t active = 60,
                          float width = 16, float hitDiameter = 8, int32_t picture = 110) {
    LaserOrder o;
    o.X = x;
    o.Y = y;
    o.Angle = angle;
    o.BeamWidth = width;
    o.HitDiameter = hitDiameter;
    o.ChargeFrames = charge;
    o.ActiveFrames = active;
    o.Picture = picture;
    return o;
  }
  // The world takes ownership, so the returned pointer is good only until the laser is finished or
  // the bullets are cleared.
  TEnemyTamaLaser1* Add(const LaserOrder& order) {
    auto laser = std::make_unique<TEnemyTamaLaser1>(context, order);
    TEnemyTamaLaser1* raw = laser.get();
    context.AddBullet(std::move(laser));
    return raw;
  }
};

TEST_F(LaserTest, SegmentsLieEveryFourPixelsUpToTheFirstPointOffScreen) {
  TEnemyTamaLaser1 laser(context, Order(100, 100, 0, 100, 60, 16, 8));
  // The first segment lies 4 pixels from the start and the last is the first point off screen,
  // which still counts: (640 - 100) / 4 = 135.
  ASSERT_EQ(laser.Segments.size(), 135u);
  EXPECT_FLOAT_EQ(laser.Segments.front()->PosX, 104);
  EXPECT_FLOAT_EQ(laser.Segments.back()->PosX, 640);
  for (const auto& s : laser.Segments) {
    EXPECT_FLOAT_EQ(s->PosY, 100);
    EXPECT_EQ(s->HitRadius, 4);
    EXPECT_EQ(s->HitDamage, 1);
    EXPECT_FLOAT_EQ(s->Angle, 0);
  }
  // The laser object has no place, radius or damage of its own. Its segments do the hitting, so it
  // must not collide as a bullet too.
  EXPECT_FLOAT_EQ(laser.PosX, 0);
  EXPECT_EQ(laser.HitRadius, 0);
  EXPECT_EQ(laser.HitDamage, 0);
  EXPECT_FALSE(laser.CollidesAsBullet());

  TEnemyTamaLaser1 down(context, Order(200, 0.4f, 90));
  EXPECT_TRUE(down.Segments.empty()) << "a start outside the screen (y rounds to 0) makes none";
  TEnemyTamaLaser1 diagonal(context, Order(320, 240, 45));
  EXPECT_FLOAT_EQ(diagonal.Segments[0]->PosX, 323);  // Round(320 + 2.83)
  EXPECT_FLOAT_EQ(diagonal.Segments[0]->PosY, 243);
  // From (320, 240) at 45 degrees the lower edge is 240 pixels away and the right edge 320, so y
  // leaves the screen first.
  EXPECT_GE(diagonal.Segments.back()->PosY, 480);

  TEnemyTamaLaser1 wide(context, Order(100, 100, 0, 100, 60, 16, 10));
  EXPECT_EQ(wide.Segments[0]->HitRadius, 5);
  TEnemyTamaLaser2 turning(context, Order(100, 100, 0, 100, 60, 16, 10));
  EXPECT_EQ(turning.Segments[0]->HitRadius, 2) << "half of the halved diameter, 2.5 to even";
}

TEST_F(LaserTest, TheTimelineOfChargeHundredAndActiveSixty) {
  TEnemyTamaLaser1 laser(context, Order(100, 100, 0, 100, 60, 16));
  TEnemyTamaLaserBullet& s = *laser.Segments.front();
  struct Seen {
    float width;
    int alpha;
    bool dangerous;
  };
  std::vector<Seen> frames{{}};  // frames[n] after n steps
  for (int n = 1; n <= 200; ++n) {
    s.Step();
    // The visible width is the product of both fields: BeamWidth alone does not show the widening
    // and narrowing.
    frames.push_back({s.BeamWidth * s.WidthScale, s.Alpha, s.Dangerous()});
    if (n < 200) {
      EXPECT_FALSE(s.SegmentDone) << n;
    }
  }
  EXPECT_TRUE(s.SegmentDone);
  EXPECT_FLOAT_EQ(frames[1].width, 1);
  EXPECT_EQ(frames[1].alpha, 175);
  EXPECT_FLOAT_EQ(frames[59].width, 1);
  EXPECT_EQ(frames[59].alpha, 175);
  EXPECT_EQ(frames[60].alpha, 175) << "frame C - 40 changes nothing";
  // The thin line of width 1 jumps to 0.61 of the full width, 9.76 pixels, and alpha starts to
  // rise by 2 a frame: 175 + 39 × 2 = 253 at frame 99.
  EXPECT_FLOAT_EQ(frames[61].width, 16 * 0.61f);
  EXPECT_EQ(frames[61].alpha, 177);
  EXPECT_EQ(frames[99].alpha, 253);
  EXPECT_FALSE(frames[99].dangerous);
  EXPECT_FLOAT_EQ(frames[100].width, 16);
  EXPECT_TRUE(frames[100].dangerous);
  // The beam is dangerous for exactly the 60 active frames, 100 to 159, and is harmless again from
  // frame 160 although it still has its full width.
  EXPECT_TRUE(frames[159].dangerous);
  EXPECT_FALSE(frames[160].dangerous);
  EXPECT_FLOAT_EQ(frames[160].width, 16) << "frame C + A changes nothing";
  EXPECT_EQ(frames[161].alpha, 251);
  EXPECT_FLOAT_EQ(frames[161].width, 16 * (1 - 1.0f / 40));
  // The fade takes 40 frames and 2 alpha each: 253 - 80 = 173. The segment therefore ends at width
  // 0 while its alpha is still well above zero.
  EXPECT_EQ(frames[200].alpha, 173);
  EXPECT_FLOAT_EQ(frames[200].width, 0);
}

TEST_F(LaserTest, AShortChargeStartsDarkAndAFadeStopsAtZeroInsteadOfWrapping) {
  // Charge 20 is shorter than the 40 frames of widening, so the frame that would end the warning
  // line, 20 - 40 = -20, never comes.
  TEnemyTamaLaser1 laser(context, Order(100, 100, 0, 20, 10, 16));
  TEnemyTamaLaserBullet& s = *laser.Segments.front();
  int brightest = 0;
  for (int n = 1; n <= 19; ++n) s.Step();
  EXPECT_EQ(s.Alpha, 38) << "no warning line: from 0, 2 a frame";
  while (!s.SegmentDone) {
    s.Step();
    brightest = std::max(brightest, int(s.Alpha));
  }
  // The end comes at 20 + 10 + 40 = 70. Fading 40 times by 2 would take 80 from an alpha of 38, so
  // it has to stop at 0 on the way.
  EXPECT_EQ(s.SegmentAge, 70);
  EXPECT_EQ(s.Alpha, 0);
  EXPECT_EQ(brightest, 38) << "fading never flashes bright";
}

TEST_F(LaserTest, TheLaserLeavesWhenItsSegmentsAreDone) {
  Add(Order(100, 100, 0, 50, 10, 16));
  int frames = 0;
  // The limit of 500 turns a laser that never ends into a failed check instead of a hanging test.
  while (!enemies.Bullets.empty() && frames < 500) {
    enemies.Process();
    ++frames;
  }
  // Charge 50, active 10 and a fade of 40 add up to 100 frames.
  EXPECT_EQ(frames, 100);

  // Here the active time would end at frame 50 - 30 = 20, before the charge is over. Only an end
  // within the limit is asked for, not a certain frame.
  Add(Order(100, 100, 0, 50, -30, 16));
  frames = 0;
  while (!enemies.Bullets.empty() && frames < 500) {
    enemies.Process();
    ++frames;
  }
  EXPECT_LT(frames, 500) << "a negative active time still ends";
}

TEST_F(LaserTest, ThreeOverlappingSegmentsCostThreeShieldThenTheBeamRestsTenFrames) {
  ParkShip(200, 300);
  players.Player.Shield = 5;
  // Segments 4 pixels apart with radius 4: those at x 196, 200, 204 all reach the hit radius 3.
  TEnemyTamaLaser1* laser = Add(Order(4, 300, 0, 1, 100, 16, 8));
  ASSERT_FALSE(laser->Segments.empty());
  enemies.Process();  // age 1: dangerous (charge 1)
  // A segment 4 pixels away is within 4 + 3 = 7 and the next, 8 away, is not. Three hits of damage
  // 1 take the shield from 5 to 2, so the first hit must not shut out the others of the same
  // frame.
  EXPECT_EQ(players.Player.Shield, 2);
  // The cooldown belongs to the laser, not to a segment, so the whole beam rests, including
  // segments that have not hit yet.
  EXPECT_EQ(laser->HitCooldown, 10);
  EXPECT_EQ(players.Player.GrazeCount, 9) << "each segment within graze reach counts once: x 184 to 216";
  for (int i = 0; i < 10; ++i) {
    enemies.Process();
    EXPECT_EQ(players.Player.Shield, 2) << "safe frame " << i + 1;
  }
  EXPECT_EQ(laser->HitCooldown, 0);
  enemies.Process();
  // The shield may go below zero: 2 - 3 = -1.
  EXPECT_EQ(players.Player.Shield, -1) << "the beam hits again";
  EXPECT_EQ(players.Player.GrazeCount, 9) << "segments graze once";
}

TEST_F(LaserTest, OnlyTheDangerousPhaseHitsAndTheTurningLaserNeverDoes) {
  ParkShip(200, 300);
  const int32_t shield = players.Player.Shield;
  Add(Order(4, 300, 0, 50, 100, 16, 8));
  // One frame short of the charge of 50, so the beam has been visible all along but has not been
  // dangerous yet.
  for (int i = 0; i < 49; ++i) enemies.Process();
  EXPECT_EQ(players.Player.Shield, shield) << "the warning and the widening do not hit";
  EXPECT_EQ(players.Player.GrazeCount, 0);
  // The first beam would turn dangerous on the next frame and spoil the check of the turning
  // laser.
  enemies.ClearBullets();

  // Charge 1 and a hit diameter of 40 rule out a harmless phase or a thin beam as the reason for
  // the missing hits.
  auto turning = std::make_unique<TEnemyTamaLaser2>(context, Order(4, 300, 0, 1, 100, 16, 40));
  context.AddBullet(std::move(turning));
  for (int i = 0; i < 20; ++i) enemies.Process();
  EXPECT_EQ(players.Player.Shield, shield);
  EXPECT_EQ(players.Player.GrazeCount, 0);
}

TEST_F(LaserTest, TheTurningLaserSweepsAboutItsStart) {
  LaserOrder order = Order(100.4f, 200.6f, 0);
  order.TurnRate = 1;
  TEnemyTamaLaser2 laser(context, order);
  // The start is rounded to whole pixels before the sweep, 100.4 to 100 and 200.6 to 201, and the
  // segments turn about that rounded point.
  EXPECT_EQ(laser.PivotX, 100);
  EXPECT_EQ(laser.PivotY, 201);
  EXPECT_FLOAT_EQ(laser.BeamAngle, 0);
  const size_t count = laser.Segments.size();
  for (int frame = 1; frame <= 90; ++frame) {
    laser.Update();
    laser.Move();
  }
  EXPECT_FLOAT_EQ(laser.BeamAngle, 90);
  // The segments made for the first angle are kept and only moved, so after the turn the far ones
  // lie below the screen.
  EXPECT_EQ(laser.Segments.size(), count);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_FLOAT_EQ(laser.Segments[i]->PosX, 100) << i;
    // Segment 0 sits on the pivot itself, so segment i is 4 × i pixels away from it.
    EXPECT_FLOAT_EQ(laser.Segments[i]->PosY, 201 + 4 * float(i)) << i;
    EXPECT_FLOAT_EQ(laser.Segments[i]->Angle, 90);
  }
}

TEST_F(LaserTest, SegmentsAreDrawnAlongTheBeamAtTheCurrentWidth) {
  TEnemyTamaLaser1 laser(context, Order(100, 100, 90, 100, 60, 16));
  for (int n = 0; n < 100; ++n) laser.Update();  // full width
  // Rendering empties the queue, so the quads found afterwards come from this Draw alone.
  background.Scene->Render(nullptr);
  laser.Draw();
  const auto quads = QuadsOf(textures.Get(TextureKind::Bullet, 110));
  ASSERT_EQ(quads.size(), laser.Segments.size());
  const QueuedQuad& q = quads[0];
  // Picture 110 is 120 × 8; along the beam (down) 120, across it 16.
  EXPECT_NEAR(q.v[0].x, 8, 1e-4);
  EXPECT_NEAR(q.v[0].y, -60, 1e-4);
  EXPECT_EQ(q.v[0].colour >> 24, 253u);
  EXPECT_FALSE(q.bilinear);
  EXPECT_EQ(q.blend, BlendAlpha);
  EXPECT_FLOAT_EQ(q.anchorX, 30 + 100);
  // The first segment's centre is 4 pixels below the start, at 104, and the field offset of 15 is
  // added to it.
  EXPECT_FLOAT_EQ(q.anchorY, 15 + 104);
}

TEST_F(LaserTest, LaserCommandsOfAnEnemyRestartTheLaserSound) {
  // The COUNT = 1 condition makes each laser once. LA02 takes the same eight values as LA01, then
  // the turn rate and one more number that ends up in Ignored.
  LoadProcedures("PROCEDURE E;\n",
                 "PROCEDURE E;\nBEGIN\nIF COUNT = 1 THEN LA01(100, 50, 90, 12, 6, 80, 30, 112);\n"
                 "IF COUNT = 1 THEN LA02(100, 50, 45, 12, 6, 80, 30, 112, 0.5, 7);\nEND;\n");
  Spawn("E");
  enemies.Process();
  ASSERT_EQ(enemies.Bullets.size(), 2u);
  auto* fixed = dynamic_cast<TEnemyTamaLaser1*>(enemies.Bullets[0]);
  auto* turning = dynamic_cast<TEnemyTamaLaser2*>(enemies.Bullets[1]);
  ASSERT_NE(fixed, nullptr);
  ASSERT_NE(turning, nullptr);
  EXPECT_STREQ(fixed->ClassName(), "TEnemyTamaLaser1");
  EXPECT_STREQ(turning->ClassName(), "TEnemyTamaLaser2");
  EXPECT_FLOAT_EQ(fixed->Segments[0]->PosX, 100);
  EXPECT_FLOAT_EQ(fixed->Segments[0]->PosY, 54);
  EXPECT_EQ(fixed->Segments[0]->Picture, 112);
  EXPECT_EQ(fixed->Segments[0]->ChargeFrames, 80);
  EXPECT_EQ(fixed->Segments[0]->ActiveFrames, 30);
  EXPECT_FLOAT_EQ(turning->TurnRate, 0.5f);
  EXPECT_EQ(turning->Ignored, 7);
  // The lasers are made and run within the same Process call, so one turn of 0.5 has already been
  // added to 45.
  EXPECT_FLOAT_EQ(turning->BeamAngle, 45.5f) << "it turned in the bullet pass of its first frame";
  EXPECT_TRUE(kit.Channels[ObjectContext::LaserChannel].Playing());
  EXPECT_TRUE(errors.Reports.empty());
}

}  // namespace
