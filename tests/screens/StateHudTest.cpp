// The side panel, the number and picture primitives, the fade of the top elements and the
// spell-card display.
#include <cmath>

#include "StateFixture.h"

namespace statetest {
namespace {

// A width or height of −1 takes the picture's own size. The last argument shades, the flag and the
// step before the colour fade. The call with a null texture queues nothing, so three calls leave
// two quads.
TEST_F(StateTest, DrawPictureUsesOwnSizeShadingAndFade) {
  state.DrawPicture(12, 34, -1, -1, Else(20), false, 0, 0xFF102030, true);
  state.DrawPicture(5, 6, 7, 8, Else(21), true, 25, 0xFF000000, false);
  state.DrawPicture(0, 0, -1, -1, nullptr, false, 0, 0xFFFFFFFF, false);  // no texture: nothing
  ASSERT_EQ(Quads().size(), 2u);

  const QueuedQuad& shaded = Quads()[0];
  EXPECT_EQ(shaded.anchorX, 12);
  EXPECT_EQ(shaded.anchorY, 34);
  EXPECT_EQ(WidthOf(shaded), 50);  // picture 20 is 50 × 10
  EXPECT_EQ(HeightOf(shaded), 10);
  EXPECT_EQ(shaded.v[0].colour, 0xFF102030u);
  EXPECT_EQ(shaded.v[1].colour, 0xFF102030u);
  // Shading lowers the lower two corners by subtracting from the whole 32-bit colour, not channel
  // by channel, so a dark colour borrows from the byte above: 0xFF102030 − 0x444444 = 0xFECBDBEC,
  // which takes one off the alpha too.
  EXPECT_EQ(shaded.v[2].colour, 0xFF102030u - 0x444444u);
  EXPECT_EQ(shaded.v[3].colour, 0xFF102030u - 0x444444u);
  EXPECT_TRUE(shaded.screenSpace);
  EXPECT_FALSE(shaded.bilinear);
  EXPECT_EQ(shaded.blend, BlendAlpha);
  EXPECT_FLOAT_EQ(shaded.v[3].u, Else(20)->MaxU);
  EXPECT_FLOAT_EQ(shaded.v[3].v, Else(20)->MaxV);

  const QueuedQuad& faded = Quads()[1];
  EXPECT_EQ(WidthOf(faded), 7);
  EXPECT_EQ(HeightOf(faded), 8);
  EXPECT_EQ(faded.v[0].colour, 0x82FFFFFFu);  // 255 − 5 × 25 = 130, the given colour ignored
  EXPECT_EQ(faded.v[3].colour, 0x82FFFFFFu);
}

// Digits stand 20 × scale apart, reckoned back from x: at scale 0.6 that is 12 pixels, so 305
// starts at 564, 576 and 588. The quads are queued from the highest digit down, which lets the
// loop index both the digits and the queue.
TEST_F(StateTest, DrawNumberPlacesDigitsRightToLeftOfX) {
  state.DrawNumber(600, 40, 0.6, 0, false, 305);
  ASSERT_EQ(Quads().size(), 3u);
  const int digits[] = {3, 0, 5};
  for (int i = 0; i < 3; ++i) {
    const QueuedQuad& q = Quads()[size_t(i)];
    EXPECT_EQ(q.texture, Else(digits[i]));
    EXPECT_NEAR(q.anchorX, 600 - 12 * (3 - i), 1e-4);  // ends 12 pixels left of x
    EXPECT_FLOAT_EQ(q.anchorY, 40);
    EXPECT_NEAR(WidthOf(q), 6, 1e-5);
    EXPECT_NEAR(HeightOf(q), 12, 1e-5);
    EXPECT_TRUE(q.bilinear);
    EXPECT_EQ(q.v[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(q.v[2].colour, 0xFFBBBBBBu);
  }
}

// Numbers lose 6 alpha per fade step where pictures lose 5: 255 − 6 × 25 = 105, or 0x69. At scale
// 0.4 the spacing is 8 pixels, which puts the single digit at 392.
TEST_F(StateTest, DrawNumberFadesBySixPerStep) {
  state.DrawNumber(400, 50, 0.4, 25, true, 7);
  ASSERT_EQ(Quads().size(), 1u);
  EXPECT_EQ(Quads()[0].v[0].colour, 0x69FFFFFFu);  // alpha 105
  EXPECT_EQ(Quads()[0].v[2].colour, 0x69FFFFFFu - 0x444444u);
  EXPECT_NEAR(Quads()[0].anchorX, 392, 1e-4);
}

// Drawing stops at the gap instead of skipping it, so the 5 and the 1 are lost as well. The 3
// still stands where a four-digit number begins, 600 − 4 × 20 = 520, because the place comes from
// the full count of digits.
TEST_F(StateTest, DrawNumberStopsAtAMissingDigitPicture) {
  textures.ElseTextures[0].reset();
  state.DrawNumber(600, 40, 1.0, 0, false, 3051);
  ASSERT_EQ(Quads().size(), 1u);  // "3", then 0 has no picture
  EXPECT_EQ(Quads()[0].texture, Else(3));
  EXPECT_FLOAT_EQ(Quads()[0].anchorX, 520);
}

// A value below zero is left out whole: neither a sign nor the digits 25 are queued.
TEST_F(StateTest, NegativeNumbersDrawNothing) {
  state.DrawNumber(600, 40, 1.0, 0, false, -25);
  EXPECT_TRUE(Quads().empty());
}

// The four digits of 6000 keep the 12-pixel spacing of scale 0.6 and count back from x 600: 600 −
// 4 × 12 = 552 for the first, 588 for the last.
TEST_F(StateTest, FrameRateFigureSitsAtTheBottomRight) {
  state.DrawFps(6000);
  ASSERT_EQ(Quads().size(), 4u);
  EXPECT_NEAR(Quads()[0].anchorX, 552, 1e-4);
  EXPECT_NEAR(Quads()[3].anchorX, 588, 1e-4);
  EXPECT_FLOAT_EQ(Quads()[0].anchorY, 450);
}

TEST_F(StateTest, PanelRowsShowTheFiguresAndPictures) {
  session.Score = 42;
  settings.Rankings[1] = 900;  // Score1_1_2: the reference of stage 1
  session.BeginGame(1);
  // Three lives, two bombs, a shield of four and a graze of 17, all different from the picture
  // counts of an empty panel, so the rows below can be told apart by how many quads they queue.
  SetShip({3, 2, 4, 17, 300});
  Frame();

  ASSERT_FALSE(Quads().empty());
  EXPECT_EQ(Quads()[0].texture, Else(25));  // the panel first, at the origin
  EXPECT_FLOAT_EQ(Quads()[0].anchorX, 0);
  EXPECT_EQ(Quads()[0].v[2].colour, 0xFFBBBBBBu);

  struct Row {
    int label, y;
  };
  for (Row row : {Row{43, 40}, Row{42, 60}, Row{44, 90}, Row{40, 120}, Row{41, 140}, Row{39, 170}}) {
    auto found = QuadsOf(row.label);
    ASSERT_EQ(found.size(), 1u) << row.label;
    EXPECT_FLOAT_EQ(found[0].anchorX, 430);
    EXPECT_FLOAT_EQ(found[0].anchorY, float(row.y));
  }
  auto ships = QuadsOf(31);  // Lives − 1
  ASSERT_EQ(ships.size(), 2u);
  EXPECT_FLOAT_EQ(ships[0].anchorX, 500);
  EXPECT_FLOAT_EQ(ships[1].anchorX, 520);
  EXPECT_FLOAT_EQ(ships[1].anchorY, 120);
  auto bombs = QuadsOf(32);
  ASSERT_EQ(bombs.size(), 2u);
  EXPECT_FLOAT_EQ(bombs[1].anchorY, 140);
  // The bars are 50 pixels apart but keep the picture's own width of 59, so neighbours overlap by
  // 9. The height is forced to 5.
  auto shield = QuadsOf(29);
  ASSERT_EQ(shield.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(shield[size_t(i)].anchorX, float(440 + 50 * i));
    EXPECT_FLOAT_EQ(shield[size_t(i)].anchorY, 200);
    EXPECT_FLOAT_EQ(HeightOf(shield[size_t(i)]), 5);
    EXPECT_FLOAT_EQ(WidthOf(shield[size_t(i)]), 59);
  }
  // Reference 900 and score 42 at x 600 (scale 0.6): the last digit starts at 588.
  std::vector<float> digitsAt40, digitsAt170;
  for (const QueuedQuad& q : Quads()) {
    // Labels and digits share a row's y, so the digits are picked out by their picture width of
    // 10.
    if (q.texture->Width != 10) continue;
    if (q.anchorY == 40) digitsAt40.push_back(q.anchorX);
    if (q.anchorY == 170) digitsAt170.push_back(q.anchorX);
  }
  ASSERT_EQ(digitsAt40.size(), 3u);
  // The three digits of the reference 900 begin at 600 − 3 × 12 = 564. Two digits here would mean
  // that the score of 42 had landed in the wrong row.
  EXPECT_NEAR(digitsAt40[0], 564, 1e-4);
  ASSERT_EQ(digitsAt170.size(), 2u);  // graze 17
}

// With one life, Lives − 1 is 0, so the ship row is as empty as the bomb and shield rows.
TEST_F(StateTest, OneLifeAndNoBombsShowNoPictures) {
  SetShip({1, 0, 0, 0, 300});
  Frame();
  EXPECT_TRUE(QuadsOf(31).empty());
  EXPECT_TRUE(QuadsOf(32).empty());
  EXPECT_TRUE(QuadsOf(29).empty());
  EXPECT_EQ(QuadsOf(40).size(), 1u);  // the labels stay
  EXPECT_EQ(QuadsOf(41).size(), 1u);
}

// Whatever the counts, the lives and bombs rows hold only the pictures that start on the screen
// (seven from x 500 at 20 apart), and none for a count below one.
TEST_F(StateTest, LivesAndBombsRowsHoldWhatFitsTheScreenWhateverTheCounts) {
  struct Case {
    int32_t lives, bombs;
    std::size_t ships, bombPictures;
  };
  for (const Case c : {Case{8, 7, 7, 7}, Case{9, 9, 7, 7}, Case{1000, 1000, 7, 7}, Case{0, -1, 0, 0},
                       Case{INT32_MIN, INT32_MIN, 0, 0}, Case{INT32_MAX, INT32_MAX, 7, 7}}) {
    SCOPED_TRACE("lives " + std::to_string(c.lives) + ", bombs " + std::to_string(c.bombs));
    SetShip({c.lives, c.bombs, 0, 0, 300});
    Frame();
    const auto ships = QuadsOf(31), bombs = QuadsOf(32);
    EXPECT_EQ(ships.size(), c.ships);
    EXPECT_EQ(bombs.size(), c.bombPictures);
    for (const auto& row : {ships, bombs})
      for (const QueuedQuad& q : row) EXPECT_LT(q.anchorX, 640);
  }
}

// The alpha of the boss bar (picture 30) and of the first digit of the card bonus (at y 50) and of
// the card clock (at y 15).
struct TopAlphas {
  // −1 means that no such quad was queued, which an alpha of 0 could not say.
  int bar = -1, bonus = -1, clock = -1;
};

// Keeps the first match of each kind, since a number queues several digits and the bar's picture
// can appear twice. Bonus and clock use the same digit pictures, so their y tells them apart.
TopAlphas ReadTopAlphas(const std::vector<QueuedQuad>& quads, const TKitTexture* bar) {
  TopAlphas a;
  for (const QueuedQuad& q : quads) {
    if (q.texture == bar && a.bar < 0) a.bar = AlphaOf(q.v[0].colour);
    if (q.texture->Width == 10 && q.anchorY == 50 && a.bonus < 0) a.bonus = AlphaOf(q.v[0].colour);
    if (q.texture->Width == 10 && q.anchorY == 15 && a.clock < 0) a.clock = AlphaOf(q.v[0].colour);
  }
  return a;
}

TEST_F(StateTest, ShipAtTheTopFadesBarBonusAndClockThenTheyReturnAtOnce) {
  DeclareSpell(100, 100, 30, 50000);
  player.Y = 40;
  // The step rises before the numbers are drawn: the first frame in the band already shows 255 − 6
  // = 249, not 255.
  Frame();
  TopAlphas a = ReadTopAlphas(Quads(), Else(30));
  EXPECT_EQ(state.HudFade, 1);
  EXPECT_EQ(a.bonus, 255 - 6);
  EXPECT_EQ(a.clock, 255 - 6);
  Frames(23);  // intro frame 24: bar shown from frame 21
  a = ReadTopAlphas(Quads(), Else(30));
  EXPECT_EQ(state.HudFade, 24);
  EXPECT_EQ(a.bar, 255 - 5 * 24);
  Frames(1);
  EXPECT_EQ(state.HudFade, 25);
  Frames(10);  // stays at 25
  a = ReadTopAlphas(Quads(), Else(30));
  EXPECT_EQ(state.HudFade, 25);
  // At the cap of 25 the bar rests at 255 − 5 × 25 = 130 and the digits at 255 − 6 × 25 = 105, so
  // the top elements stay visible however long the ship remains there.
  EXPECT_EQ(a.bar, 130);
  EXPECT_EQ(a.bonus, 105);
  EXPECT_EQ(a.clock, 105);

  player.Y = 50;  // out of the band: opaque at once, the step counts down
  Frame();
  a = ReadTopAlphas(Quads(), Else(30));
  EXPECT_EQ(state.HudFade, 24);
  EXPECT_EQ(a.bar, 255);
  EXPECT_EQ(a.bonus, 255);
  EXPECT_EQ(a.clock, 255);
  // 24 steps are left and 40 frames run, so the count has to stop at 0 and not pass below it.
  Frames(40);
  EXPECT_EQ(state.HudFade, 0);
}

TEST_F(StateTest, SpellIntroSlidesTheNameAndFillsTheBar) {
  DeclareSpell(100, 100, 30, 0);
  state.Overlays.SpellNameTexture = MakePicture(64, 20);
  const TKitTexture* name = state.Overlays.SpellNameTexture.get();
  struct Case {
    int c, barWidth, nameAlpha;
  };
  // Bar: (350 c − 7000) / 160 to the nearest, halves to even; name alpha: sin c × 255.
  const Case cases[] = {{1, -1, 4},    {20, -1, 87},    {21, 2, 91},     {22, 4, 96},
                        {30, 22, 128}, {100, 175, 251}, {124, 228, 211}, {179, 348, 4}};
  // The frame reached so far. A case runs just the frames between it and the previous one, so the
  // table must stay in ascending order of c.
  int frame = 0;
  for (const Case& k : cases) {
    Frames(k.c - frame);
    frame = k.c;
    EXPECT_EQ(session.SpellIntroTimer, k.c);
    EXPECT_TRUE(bossImmune) << k.c;
    const QueuedQuad* nameQuad = nullptr;
    for (const QueuedQuad& q : Quads())
      if (q.texture == name) nameQuad = &q;
    ASSERT_NE(nameQuad, nullptr);
    EXPECT_FLOAT_EQ(nameQuad->anchorX, 300);
    // The name rises one pixel a frame, from 319 at c = 1 to 141 at c = 179, while its alpha
    // follows the sine of c in degrees: sin 30° × 255 = 127.5, which gives 128.
    EXPECT_FLOAT_EQ(nameQuad->anchorY, float(320 - k.c));
    EXPECT_EQ(AlphaOf(nameQuad->v[0].colour), k.nameAlpha) << k.c;
    auto bars = QuadsOf(30);
    // At c = 20 the width works out as 0 and no quad is queued. This differs from the life bar,
    // which still queues a quad of width 0 for a boss without hp.
    if (k.barWidth < 0) {
      EXPECT_TRUE(bars.empty()) << k.c;
    } else {
      ASSERT_EQ(bars.size(), 1u) << k.c;
      EXPECT_FLOAT_EQ(WidthOf(bars[0]), float(k.barWidth)) << k.c;
      EXPECT_FLOAT_EQ(HeightOf(bars[0]), 2);
      EXPECT_FLOAT_EQ(bars[0].anchorX, 50);
      EXPECT_FLOAT_EQ(bars[0].anchorY, 20);
    }
  }
  Frame();  // c = 180: the intro ends, the boss can be hit, the life bar joins
  EXPECT_EQ(session.SpellIntroTimer, -1);
  EXPECT_FALSE(bossImmune);
  auto bars = QuadsOf(30);
  // The intro's bar has reached (350 × 180 − 7000) / 160 = 350 and is drawn once more in the frame
  // where the life bar first appears, at 350 for 100 of 100 hp.
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_FLOAT_EQ(WidthOf(bars[0]), 350);
  EXPECT_FLOAT_EQ(WidthOf(bars[1]), 350);
}

// After the introduction the name stays for the rest of the card, small at the top right of the
// field (of the whole screen when the field has no side panel), unless the player turned it off.
TEST_F(StateTest, SpellNameStaysSmallAtTheTopAfterTheIntroduction) {
  struct Case {
    ShotMode mode;
    bool shown;
    float x;  // the right edge less 4, less three quarters of the name's 64 pixels
  };
  const Case cases[] = {
      {ShotMode::VERTICAL, true, 378}, {ShotMode::SIDEWAYS, true, 588}, {ShotMode::VERTICAL, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode) * 2 + int(c.shown));
    field.ShotMode = c.mode;
    session.SpellResultTimer = 0;  // the last case's result is over
    DeclareSpell(100, 100, 30, 0);
    state.Overlays.SpellNameTexture = MakePicture(64, 20);
    settings.Options.ShowSpellName = c.shown;  // the root hands the option to the overlays each frame
    const TKitTexture* name = state.Overlays.SpellNameTexture.get();
    auto nameQuads = [&] {
      std::vector<QueuedQuad> out;
      for (const QueuedQuad& q : Quads())
        if (q.texture == name) out.push_back(q);
      return out;
    };
    Frames(180);
    ASSERT_EQ(session.SpellIntroTimer, -1);
    Frames(200);
    const auto quads = nameQuads();
    if (!c.shown) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].anchorX, c.x);
    EXPECT_FLOAT_EQ(quads[0].anchorY, 24);
    EXPECT_FLOAT_EQ(WidthOf(quads[0]), 48);
    EXPECT_FLOAT_EQ(HeightOf(quads[0]), 15);
    EXPECT_EQ(AlphaOf(quads[0].v[0].colour), 255);
    // The card over: the name goes with it.
    session.EndSpellCard();
    Frame();
    EXPECT_TRUE(nameQuads().empty());
  }
}

TEST_F(StateTest, LifeBarFollowsTheBossHp) {
  DeclareSpell(100, 100, 30, 0);
  // Skips the intro, so that the one bar found is the life bar and not the intro's filling bar.
  session.SpellIntroTimer = -1;
  struct Case {
    int32_t hp, maxHp;
    int width;  // −2: no bar
  };
  // The width is 350 × hp / maxHp with halves to even: 1 of 4 gives 87.5 and so 88, 3 of 4 gives
  // 262.5 and so 262. Negative hp is held at 0, and a maximum of 0 draws no bar, which also avoids
  // the division.
  const Case cases[] = {{50, 100, 175}, {1, 4, 88},    {3, 4, 262}, {100, 100, 350},
                        {0, 100, 0},    {-3, 1000, 0}, {5, 0, -2}};
  for (const Case& k : cases) {
    bossHp = k.hp;
    bossMaxHp = k.maxHp;
    Frame();
    auto bars = QuadsOf(30);
    if (k.width == -2) {
      EXPECT_TRUE(bars.empty());
      continue;
    }
    ASSERT_EQ(bars.size(), 1u) << k.hp;
    EXPECT_FLOAT_EQ(WidthOf(bars[0]), float(k.width)) << k.hp << "/" << k.maxHp;
  }
}

TEST_F(StateTest, BonusCountsDownBySevenAndTheClockTimesOut) {
  DeclareSpell(100, 100, 0, 20);
  session.SpellTimeLeft = 61;
  Frame();
  EXPECT_EQ(session.SpellBonus, 13);
  EXPECT_EQ(session.SpellTimeLeft, 60);
  std::vector<float> clockDigits;
  for (const QueuedQuad& q : Quads())
    if (q.texture == Else(2) && q.anchorY == 15) clockDigits.push_back(q.anchorX);
  ASSERT_EQ(clockDigits.size(), 1u);  // 61 div 60 + 1 = 2
  EXPECT_NEAR(clockDigits[0], 38, 1e-4);
  // The bonus goes 13, 6, then 0, as 6 − 7 would be negative.
  Frames(2);
  EXPECT_EQ(session.SpellBonus, 0);  // never below 0
  // 62 frames have now run from 61, which leaves −1 with the card still active. It takes one more
  // frame to end the card and start the result.
  Frames(59);
  EXPECT_EQ(session.SpellTimeLeft, -1);
  EXPECT_TRUE(session.SpellActive);
  Frame();
  EXPECT_FALSE(session.SpellActive);
  EXPECT_EQ(session.SpellResultTimer, 179);  // set to 180 and counted once in the same frame
}

TEST_F(StateTest, SpellResultAddsTheBonusOnItsSecondFrameAndShowsItsLast149) {
  // Starts out false, so finding it true after one frame shows that the running result holds the
  // boss immune.
  bossImmune = false;
  session.RegisterBoss(&bossHp, &bossMaxHp, &bossImmune);
  session.SpellResultTimer = 180;
  session.SpellBonus = 1000;
  session.SpellCaptured = true;
  session.SpellTimeLeft = -1;
  session.Score = 5;
  Frame();
  EXPECT_TRUE(bossImmune);
  EXPECT_EQ(session.Score, 5);
  EXPECT_TRUE(QuadsOf(46).empty());
  Frame();
  EXPECT_EQ(session.Score, 1005);
  EXPECT_EQ(session.SpellTimeLeft, 0);
  // The timer reads 180 − f after frame f. The last 149 frames are 32 to 180, so the pictures come
  // well after the bonus was added in frame 2.
  int shownFrames = 0;
  for (int f = 3; f <= 180; ++f) {
    Frame();
    if (!QuadsOf(46).empty()) {
      shownFrames += 1;
      auto captured = QuadsOf(46);
      EXPECT_FLOAT_EQ(captured[0].anchorX, 100);
      EXPECT_FLOAT_EQ(QuadsOf(45)[0].anchorY, 200);
    }
    EXPECT_TRUE(QuadsOf(47).empty());
  }
  EXPECT_EQ(shownFrames, 149);
  EXPECT_EQ(session.SpellResultTimer, 0);
  EXPECT_FALSE(bossImmune);
  EXPECT_EQ(session.SpellBonus, 0);
  // Unchanged since frame 2: the bonus was added once, though the result ran for 178 frames more.
  EXPECT_EQ(session.Score, 1005);
}

TEST_F(StateTest, FailedCardShowsTheOtherPictureAndNoBossMeansNoResult) {
  session.RegisterBoss(&bossHp, &bossMaxHp, &bossImmune);
  // Starts inside the stretch where the result is visible, so a single frame is enough to see
  // which picture is chosen.
  session.SpellResultTimer = 140;
  session.SpellCaptured = false;
  Frame();
  EXPECT_EQ(QuadsOf(47).size(), 1u);
  EXPECT_TRUE(QuadsOf(46).empty());

  // Without a boss the timer keeps its 139 and nothing is drawn. BossHold must be null by then, or
  // the session would still point at the flag of a boss that is gone.
  session.ForgetBoss(&bossImmune);  // the boss is gone: the result stands still
  Frame();
  EXPECT_EQ(session.SpellResultTimer, 139);
  EXPECT_TRUE(QuadsOf(47).empty());
  EXPECT_EQ(session.BossHold, nullptr);
}

}  // namespace
}  // namespace statetest
