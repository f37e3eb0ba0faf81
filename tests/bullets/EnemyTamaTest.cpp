// Enemy bullets: the picture and radius rules, drawing, the removal boxes, the names they offer
// to expressions, the turning kinds' frame counters; and the explosion's cells.
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "bullets/EnemyExplosion.h"
#include "bullets/EnemyTama.h"
#include "common/GameWorld.h"

namespace {

using worldtest::GameWorld;

// Pins down how enemy bullets look, steer and leave the field by driving single objects by hand
// instead of running a stage. The base fixture's game world supplies generated pictures, a ship
// that can be parked and a queue of drawn quads; bullets are made on its context, stepped, then
// checked through their fields or that queue. Tests that read COUNT go through Step, while those
// with numeric turn frames call Move alone, because the turn counter runs there. Nothing renders
// between draws, so quads pile up in draw order and can be picked by index.
class BulletTest : public GameWorld {
 protected:
  // The 0 before the last argument is the hit radius, and 0 asks for the radius and rotation that
  // belong to the picture number.
  TEnemyBullet1 Plain(int32_t picture, float angle = 0, float speed = 1) {
    return TEnemyBullet1(context, picture, 100, 100, speed, angle, 0, 1);
  }
  // Stops on stopFrame and aims on aimFrame at 5, from (100, 100) at 2 along 0.
  static TamaGo3_10Order Aiming(float stopFrame, float aimFrame) {
    // The start angle is left out and keeps the order's default, which the tests rely on being 0.
    return {.Picture = 25,
            .X = 100,
            .Y = 100,
            .Speed = 2,
            .StopFrame = stopFrame,
            .AimFrame = aimFrame,
            .AimSpeed = 5,
            .HitDamage = 1};
  }
  // From (100, 100) at 1 along 0, turning once on these texts (the second turn on frame -1 never comes).
  static TamaGo3_2Order Texts(std::string frame, std::string angle, std::string speed) {
    return {.X = 100,
            .Y = 100,
            .Speed = 1,
            .TurnFrame1 = std::move(frame),
            .TurnAngle1 = std::move(angle),
            .TurnSpeed1 = std::move(speed),
            .TurnFrame2 = "-1",
            .TurnAngle2 = "0",
            .TurnSpeed2 = "0",
            .Picture = 25,
            .HitDamage = 1};
  }
  // Moves as the enemy lists do: Update, then Move.
  static void Step(TEnemyTama& b) {
    b.Update();
    b.Move();
  }
};

TEST_F(BulletTest, RadiusAndTurningFollowThePictureNumber) {
  struct Case {
    int32_t picture;
    int32_t radius;
    bool rotates;
  };
  // The rule goes by ranges of numbers, so the cases take both ends of some ranges and single
  // values from others. Pictures 10 to 19 are the ones that stay level. -3 and 500 lie outside the
  // table and must give radius 0 instead of reading past it.
  const Case cases[] = {{0, 0, true},   {9, 0, true},   {10, 4, false}, {15, 4, false}, {19, 4, false},
                        {20, 6, true},  {39, 6, true},  {45, 0, true},  {50, 5, true},  {65, 2, true},
                        {70, 4, true},  {89, 8, true},  {95, 0, true},  {100, 6, true}, {109, 6, true},
                        {110, 0, true}, {130, 0, true}, {-3, 0, true},  {500, 0, true}};
  for (const Case& k : cases) {
    const TEnemyBullet1 b = Plain(k.picture);
    EXPECT_EQ(b.HitRadius, k.radius) << k.picture;
    EXPECT_EQ(b.Rotates, k.rotates) << k.picture;
    // The world fills slots 0 to 130; a number outside them is replaced by picture 0.
    const bool drawable = k.picture >= 0 && k.picture <= 130;
    EXPECT_EQ(b.Picture, drawable ? k.picture : 0) << k.picture;
  }
  // A radius given to the base constructor stays.
  const TEnemyBullet1 given(context, 15, 0, 0, 0, 0, 9, 1);
  EXPECT_EQ(given.HitRadius, 9);
  // Picture 15 stays level when its radius comes from the picture rule. With a radius of its own
  // the rule is passed over as a whole, so the bullet rotates.
  EXPECT_TRUE(given.Rotates);
}

TEST_F(BulletTest, AMissingPictureFallsBackToZeroButKeepsItsRadiusRule) {
  const TEnemyBullet1 b = Plain(7);  // slot 7 is empty in this world
  EXPECT_EQ(b.Picture, 0);
  EXPECT_EQ(b.HitRadius, 0);
  TEnemyBullet1 noPicture = Plain(7);
  // The bullet has already fallen back to picture 0 when that slot is emptied, so Draw itself must
  // cope with a null texture.
  textures.BulletTextures[0].reset();
  noPicture.Draw();
  EXPECT_TRUE(Quads().empty()) << "texture 0 missing too: nothing is drawn";
}

TEST_F(BulletTest, DrawTurnsTheSpriteOnlyWhenThePictureTurns) {
  TEnemyBullet1 round = Plain(15, 30);
  TEnemyBullet1 rice = Plain(25, 30);
  round.Draw();
  rice.Draw();
  ASSERT_EQ(Quads().size(), 2u);
  const QueuedQuad& r = Quads()[0];
  // The anchor is the bullet's place plus the field's offset on the screen: 100 + 30 across and
  // 100 + 15 down. The corners are relative to it.
  EXPECT_FLOAT_EQ(r.anchorX, 130);
  EXPECT_FLOAT_EQ(r.anchorY, 115);
  EXPECT_FLOAT_EQ(r.v[0].x, -12.5f) << "picture 15 is 25 wide, drawn level";
  EXPECT_TRUE(r.bilinear);
  EXPECT_EQ(r.blend, BlendAlpha);
  // Generated bullet pictures are 10 + n wide and 8 high, so picture 25 measures 35 by 8.
  const auto turned = QuadCorners(35, 8, 30);
  EXPECT_NEAR(Quads()[1].v[0].x, turned[0].x, 1e-4);
  EXPECT_NEAR(Quads()[1].v[0].y, turned[0].y, 1e-4);
}

TEST_F(BulletTest, ABulletDrawnFrameAfterFrameQueuesTheCornersOfItsAngleThen) {
  // The turn of the last angle is kept between draws; every draw must still queue exactly the
  // corners of the angle it has then, whatever came before (-0 and 0 differ in their sine).
  TEnemyBullet1 rice = Plain(25, 30);
  // The order matters. 30 twice may reuse the kept turn, and 30 after 45.5 must not. -0 and 0
  // compare equal though their corners differ in sign bits, and NAN never equals itself, so a
  // plain == on the angle is not enough to decide on reuse.
  const float angles[] = {30, 30, 45.5f, 30, -0.0f, 0.0f, -0.0f, 1e30f, NAN, NAN, 30};
  for (const float angle : angles) {
    rice.Angle = angle;
    rice.Draw();
  }
  ASSERT_EQ(Quads().size(), std::size(angles));
  for (std::size_t k = 0; k < std::size(angles); ++k) {
    const auto expected = QuadCorners(35, 8, angles[k]);
    for (std::size_t c = 0; c < 4; ++c) {
      // Bits are compared because a float comparison would accept -0 for 0 and reject NAN against
      // NAN.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(Quads()[k].v[c].x), std::bit_cast<std::uint32_t>(expected[c].x))
          << "draw " << k << " corner " << c;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(Quads()[k].v[c].y), std::bit_cast<std::uint32_t>(expected[c].y))
          << "draw " << k << " corner " << c;
    }
  }
}

TEST_F(BulletTest, RemovalBoxesFollowTheShotMode) {
  struct Case {
    ShotMode mode;
    float x, y;
    bool out;
  };
  // The cases bracket the limits rather than touch them: in VERTICAL the right edge lies between
  // 520 and 530, while SIDEWAYS still keeps 530 and drops 741. NAN must count as out, and since
  // comparisons with it are false, the test has to ask whether the bullet is inside and negate
  // that. Otherwise such a bullet would never be removed.
  const Case cases[] = {
      {ShotMode::VERTICAL, 530, 100, true},      {ShotMode::VERTICAL, 520, 100, false},
      {ShotMode::VERTICAL, -101, 100, true},     {ShotMode::VERTICAL, 100, 551, true},
      {ShotMode::VERTICAL, 100, -100, false},    {ShotMode::SIDEWAYS, 530, 100, false},
      {ShotMode::SIDEWAYS, 741, 100, true},      {ShotMode::SIDEWAYS, 100, 580, false},
      {ShotMode::SLANT, 100, 581, true},         {ShotMode::VERTICAL, NAN, 100, true},
      {ShotMode::SIDEWAYS, 100, INFINITY, true},
  };
  for (const Case& k : cases) {
    field.ShotMode = k.mode;
    TEnemyBullet1 b = Plain(10);
    b.PosX = k.x;
    b.PosY = k.y;
    EXPECT_EQ(b.IsOut(), k.out) << int(k.mode) << " " << k.x << "," << k.y;
  }
}

TEST_F(BulletTest, NamesABulletOffersToExpressions) {
  ParkShip(100, 200);
  TEnemyBullet1 b = Plain(25, 90, 2);
  Step(b);
  Step(b);
  struct Case {
    const char* name;
    float value;
  };
  // Two steps at speed 2 along 90 take the bullet from y 100 to 104, as y grows downwards. The
  // ship at (100, 200) is then straight below, hence the angle 90.
  const Case cases[] = {{"COUNT", 2},     {"GETSELFX", 100}, {"GETSELFY", 104},        {"GETPICTUREID", 25},
                        {"GETANGLE", 90}, {"GETIDOUY", 2},   {"GETANGLETOPLAYER", 90}, {"GETPLAYERX", 100},
                        {"TRUE", 1}};
  for (const Case& k : cases) {
    // No expected value is -1, so a name that is accepted without writing its value fails the
    // comparison.
    float value = -1;
    ASSERT_TRUE(b.GetValue(k.name, value)) << k.name;
    EXPECT_NEAR(value, k.value, 1e-4) << k.name;
  }
  float value = 0;
  // An unknown name is refused through the return value, not answered with 0.
  EXPECT_FALSE(b.GetValue("HP", value));
}

TEST_F(BulletTest, TurnFramesCountFromTheFirstMoveAndRoundHalvesToEven) {
  struct Case {
    float turnFrame;
    int movesBeforeTurn;
  };
  // 2.5 going down to 2 rules out rounding halves up, and 3.5 going up to 4 rules out cutting the
  // fraction off. With 2.5, moves 0 and 1 go right by 1 and move 2 is the first to go down by 3.
  for (const Case k : {Case{0, 0}, Case{2.5f, 2}, Case{3.5f, 4}, Case{1, 1}}) {
    TEnemyTamaGo2 b(context, {.X = 100,
                              .Y = 100,
                              .Speed = 1,
                              .Angle = 0,
                              .TurnFrame = k.turnFrame,
                              .TurnAngle = 90,
                              .TurnSpeed = 3,
                              .Picture = 25,
                              .HitDamage = 1});
    for (int move = 0; move < 6; ++move) {
      const float x = b.PosX, y = b.PosY;
      b.Move();
      const bool turned = move >= k.movesBeforeTurn;
      EXPECT_NEAR(b.PosY - y, turned ? 3 : 0, 1e-4) << k.turnFrame << " move " << move;
      EXPECT_NEAR(b.PosX - x, turned ? 0 : 1, 1e-4) << k.turnFrame << " move " << move;
    }
    EXPECT_FLOAT_EQ(b.Angle, 90);
    EXPECT_FLOAT_EQ(b.Speed, 1) << "the speed keeps its first value";
  }
}

TEST_F(BulletTest, TwoTurnsOnOneFrameLetTheSecondWin) {
  TEnemyTamaGo3 b(context, {.Speed = 1,
                            .TurnFrame1 = 2,
                            .TurnAngle1 = 90,
                            .TurnSpeed1 = 2,
                            .TurnFrame2 = 2,
                            .TurnAngle2 = 180,
                            .TurnSpeed2 = 3,
                            .Picture = 25,
                            .HitDamage = 1});
  b.Move();
  b.Move();
  b.Move();
  EXPECT_FLOAT_EQ(b.Angle, 180);
  // X starts at 0: two moves at speed 1 reach 2, then the third goes back by 3 along 180. Had the
  // first turn won, X would have stayed at 2.
  EXPECT_NEAR(b.PosX, 2 - 3, 1e-4);
}

TEST_F(BulletTest, StopAndAimOnOneFrameLeavesForTheShipWithoutAPause) {
  ParkShip(106, 200);  // straight below where the aim happens
  TEnemyTamaGo3_10 equal(context, Aiming(3, 3));
  // Three moves at speed 2 reach x 106. The fourth meets both frames at once and must aim; if the
  // stop won, y would still be 100.
  for (int i = 0; i < 4; ++i) equal.Move();
  EXPECT_NEAR(equal.PosX, 106, 1e-4);
  EXPECT_NEAR(equal.PosY, 105, 1e-4) << "the fourth move already goes for the ship";
  EXPECT_NEAR(equal.Angle, 90, 1e-4);

  // This bullet stops after two moves, at x 104, so the ship is put straight below that place.
  players.Player.X = 104;
  TEnemyTamaGo3_10 paused(context, Aiming(2, 4));
  for (int i = 0; i < 5; ++i) paused.Move();
  EXPECT_NEAR(paused.PosX, 104, 1e-4) << "two moves, two standing, then the aim";
  EXPECT_NEAR(paused.PosY, 105, 1e-4);
}

TEST_F(BulletTest, ExpressionTextsAreEvaluatedEveryFrameWithTheBulletsNames) {
  ParkShip(100, 300);
  // Turns on frame 2 towards the ship where it is then, at COUNT+1 pixels a frame.
  TEnemyTamaGo3_2 b(context, Texts("4/2", "GETANGLETOPLAYER", "COUNT+1"));
  Step(b);
  Step(b);
  // The ship moves just before the turning step. An angle worked out at creation or on an earlier
  // frame would point down to the old place instead of along 0.
  players.Player.X = 300;
  players.Player.Y = 100;
  Step(b);
  EXPECT_NEAR(b.Angle, 0, 1e-3) << "aimed at the ship's place on that frame";
  EXPECT_NEAR(b.VelX, 4, 1e-4) << "COUNT was 3";
  // A plain number such as "-1" is kept as a constant, whereas "4/2" is not folded although it
  // holds no names.
  EXPECT_EQ(b.TurnFrame1Text.Constant, std::nullopt);
  EXPECT_EQ(b.TurnFrame2Text.Constant, -1.0f);

  // A text that cannot be evaluated turns nothing; the error is reported once.
  TEnemyTamaGo3_2 broken(context, Texts("1/0", "90", "1"));
  for (int i = 0; i < 3; ++i) Step(broken);
  EXPECT_FLOAT_EQ(broken.Angle, 0);
  // Three steps meet the same failing text but leave one report. The count also shows that the
  // first bullet reported nothing.
  EXPECT_EQ(errors.Reports.size(), 1u);
  // An unknown function makes the whole text 0 in the bullet dialect.
  TEnemyTamaGo3_2 unknown(context, Texts("FOO(3)+1", "90", "2"));
  Step(unknown);
  // The text gives 0, not 0 + 1, so the turn falls on the very first step. With 1 the bullet would
  // still be flying level here.
  EXPECT_NEAR(unknown.VelY, 2, 1e-4);
}

TEST_F(BulletTest, AnExplosionShowsSixteenCellsOverFortySevenFrames) {
  TEnemyExplosion x(context.Drawing(), 30, 100, 50);
  std::vector<int> cells;
  int frames = 0;
  // The update that ends the explosion is not counted. The expected values fit cell = updates / 3,
  // rounded down: updates 1 and 2 show cell 0, update 3 shows cell 1, update 47 shows cell 15 and
  // update 48 ends it.
  while (true) {
    x.Update();
    if (x.ExplosionDone) break;
    ++frames;
    cells.push_back(x.Cell);
  }
  EXPECT_EQ(frames, 47);
  EXPECT_EQ(cells.front(), 0);
  EXPECT_EQ(cells[1], 0);
  EXPECT_EQ(cells[2], 1);
  EXPECT_EQ(cells.back(), 15);

  TEnemyExplosion drawn(context.Drawing(), 0, 100, 50);
  for (int i = 0; i < 30; ++i) drawn.Update();  // cell 10: column 2, row 1
  drawn.Draw();
  ASSERT_EQ(Quads().size(), 1u);
  const QueuedQuad& q = Quads()[0];
  const TKitTexture& sheet = *textures.EffectTextures[1];
  // The sheet has 8 columns and 2 rows, and its coordinates run to MaxU and MaxV rather than 1.
  // Corner 0 is the top left and corner 3 the bottom right of the cell.
  EXPECT_FLOAT_EQ(q.v[0].u, sheet.MaxU / 8 * 2);
  EXPECT_FLOAT_EQ(q.v[3].u, sheet.MaxU / 8 * 3);
  EXPECT_FLOAT_EQ(q.v[0].v, sheet.MaxV / 2);
  EXPECT_FLOAT_EQ(q.v[3].v, sheet.MaxV);
  EXPECT_FLOAT_EQ(q.v[0].x, -24);
  EXPECT_EQ(q.blend, BlendAdd);
  EXPECT_FLOAT_EQ(q.anchorX, 130);
}

}  // namespace
