// Rankings, the reference figure, the banners, the stage-clear and game-over flows, the shot
// modes without a panel, and the pause that stands still.
#include <cmath>
#include <limits>

#include "StateFixture.h"

namespace statetest {
namespace {

TEST(StateCreation, StartsWithTheGamesInitialValues) {
  // Built without the fixture, whose constructor already calls Reset. A fresh object differs from
  // a reset one: the music banner stands at 440 and not 0, and the stage banner's timer is 0 and
  // not −1.
  TSettings settings;
  const PlaySession session(settings);
  const TStageOverlays overlays;
  EXPECT_EQ(overlays.MusicBannerTimer, -1);
  EXPECT_EQ(session.SpellIntroTimer, -1);
  EXPECT_EQ(overlays.MusicBannerX, 440);
  EXPECT_EQ(overlays.MusicTitleCell, nullptr);
  EXPECT_EQ(session.Score, 0);
  EXPECT_EQ(overlays.StageBannerTimer, 0);
  EXPECT_EQ(session.ClearCountdown, 0);
  EXPECT_FALSE(session.GameOver);
}

TEST_F(StateTest, ResetClearsTheStageValuesAndKeepsScoreFramesAndRecords) {
  // Every value is moved away from what Reset gives it, so the checks can tell cleared from
  // untouched. Score, frames, rankings and the music setting must come through unchanged.
  session.Score = 77;
  session.PlayFrames = 12;
  settings.Rankings[3] = 55;
  settings.WhetherMusic = true;
  session.SpellActive = true;
  session.SpellIntroTimer = 40;
  session.ClearActive = true;
  session.GameOver = true;
  state.Overlays.MusicBannerX = 300;
  state.Overlays.StageBannerPicture2 = 9;
  session.RegisterBoss(&bossHp, &bossMaxHp, &bossImmune);
  state.Reset();
  EXPECT_EQ(session.Score, 77);
  EXPECT_EQ(session.PlayFrames, 12);
  EXPECT_EQ(settings.Rankings[3], 55);
  EXPECT_TRUE(settings.WhetherMusic);
  EXPECT_FALSE(session.SpellActive);
  // Reset leaves 0 here, while a newly built session has −1.
  EXPECT_EQ(session.SpellIntroTimer, 0);
  EXPECT_FALSE(session.ClearActive);
  EXPECT_EQ(session.ClearCountdown, -1);
  EXPECT_FALSE(session.GameOver);
  // This is why the first music banner of a stage starts at the left edge; later ones start at
  // 440.
  EXPECT_EQ(state.Overlays.MusicBannerX, 0);
  EXPECT_EQ(state.Overlays.MusicBannerColour, 0xFFFFFFFFu);
  EXPECT_EQ(state.Overlays.StageBannerTimer, -1);
  EXPECT_EQ(state.Overlays.StageBannerPicture2, 0);
  // The session holds pointers into the boss, so they must be dropped with the stage or they could
  // outlive what they point to.
  EXPECT_EQ(session.BossHp, nullptr);
  EXPECT_EQ(session.BossHold, nullptr);
  EXPECT_EQ(state.Overlays.WindowFrames, -1);
  EXPECT_EQ(state.Overlays.AdvLineCount, -1);
  EXPECT_EQ(state.Overlays.TextColour, 0xFFFFFFFFu);
  EXPECT_EQ(state.Overlays.PortraitRight, -1);
}

TEST_F(StateTest, ReferenceScoreIsTheSecondPlaceOfTheTypesRow) {
  for (int i = 0; i < RankingCount; ++i) settings.Rankings[size_t(i)] = 100 + i;
  // The value is 100 plus the index of the row's second place. Types 1 to 4 use index (type − 1) ×
  // 4 + 1, so type 3 gives 109. Type 0 shares type 1's row, type 5 reads the row at 32, and types
  // without a row give 0.
  const std::pair<int, int32_t> cases[] = {{0, 101}, {1, 101}, {2, 105}, {3, 109}, {4, 113},
                                           {5, 133}, {6, 0},   {10, 0},  {-1, 0}};
  for (auto [type, expected] : cases) {
    session.BeginGame(type);
    EXPECT_EQ(session.GameType, type);
    EXPECT_EQ(session.ReferenceScore, expected) << type;
  }
}

TEST_F(StateTest, RecordScoreInsertsBelowEqualScoresAndZeroesTheScore) {
  struct Case {
    int type;
    int32_t score;
    std::array<int32_t, 4> row;
  };
  // A score of 5000 pushes 3000 down and 1000 out. A score of 1000 only ties the last place and
  // changes nothing, while 1001 takes it. Types 6 and 10 have no row, yet their score is zeroed
  // all the same.
  const Case cases[] = {
      {2, 5000, {9000, 5000, 5000, 3000}},   {2, 10000, {10000, 9000, 5000, 3000}},
      {2, 1000, {9000, 5000, 3000, 1000}},   {2, 1001, {9000, 5000, 3000, 1001}},
      {2, 7000, {9000, 7000, 5000, 3000}},   {6, 99999, {9000, 5000, 3000, 1000}},
      {10, 99999, {9000, 5000, 3000, 1000}},
  };
  for (const Case& k : cases) {
    settings.Rankings = {};
    for (int i = 0; i < 4; ++i)
      settings.Rankings[size_t(4 + i)] = std::array{9000, 5000, 3000, 1000}[size_t(i)];
    // The whole table is copied, so that a type without a row is shown to write nowhere at all.
    const auto before = settings.Rankings;
    session.BeginGame(k.type);
    session.Score = k.score;
    session.RecordScore();
    EXPECT_EQ(session.Score, 0);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(settings.Rankings[size_t(4 + i)], k.row[size_t(i)]) << k.type << " " << k.score;
    if (k.type != 2) {
      EXPECT_EQ(settings.Rankings, before);
    }
  }
}

// Each difficulty keeps its own rankings: the panel's target and the ranking at the end of a
// stage use the row of the difficulty the game is played at, and no other.
TEST_F(StateTest, EachDifficultyRanksInItsOwnRowAndShowsItsOwnTarget) {
  for (int i = 0; i < RankingCount; ++i) settings.Rankings[size_t(i)] = 100 + i;
  // Values fall with the index, so each row is in order and names its table: Hard is table 1, and
  // its index 5 holds 2000 + 100 − 5 = 2095.
  for (size_t d = 0; d < settings.DifficultyRankings.size(); ++d)
    for (int i = 0; i < DifficultyRecordCount; ++i)
      settings.DifficultyRankings[d][size_t(i)] = int32_t(1000 * (d + 1) + 100 - i);
  // Reads the settings anew on each call, so the same lambda serves for the row before and after a
  // score is recorded.
  auto rowOf = [&](int32_t difficulty, int type) {
    return RankingRowAt(settings.Rankings, settings.DifficultyRankings, difficulty, type);
  };
  struct Case {
    int32_t difficulty;
    int type;
    int32_t target;  // the second place of the row
  };
  // The tables are not refilled between cases. No difficulty and type appear twice, so each target
  // is still the value from the filling loops. Extra sits at index 16 in the difficulty tables,
  // giving 1083 for Easy, but at 32 in Normal's.
  const Case cases[] = {
      {RankEasy, 1, 1099},  {RankEasy, 4, 1087}, {RankEasy, 5, 1083},    {RankNormal, 1, 101},
      {RankNormal, 5, 133}, {RankHard, 2, 2095}, {RankLunatic, 3, 3091}, {RankLunatic, 5, 3083},
      {RankLunatic, 10, 0}, {RankHard, 6, 0},
  };
  for (const Case& c : cases) {
    // The difficulty comes before BeginGame, which takes the target from the row that the
    // difficulty and type choose together.
    session.Difficulty = c.difficulty;
    session.BeginGame(c.type);
    EXPECT_EQ(session.ReferenceScore, c.target) << c.difficulty << " " << c.type;

    // Copies from before the score goes in; the comparisons below need the old contents of both
    // tables.
    const auto rankings = settings.Rankings;
    const auto others = settings.DifficultyRankings;
    const TRankingRow row = rowOf(c.difficulty, c.type);
    session.Score = 50000;
    session.RecordScore();
    EXPECT_EQ(session.Score, 0);
    // A target of 0 marks a type without a row: the score is dropped and neither table may change.
    if (c.target == 0) {
      EXPECT_EQ(settings.Rankings, rankings);
      EXPECT_EQ(settings.DifficultyRankings, others);
      continue;
    }
    // 50000 beats every stored value, so it takes first place, the others move down one and the
    // old fourth is lost.
    EXPECT_EQ(rowOf(c.difficulty, c.type), (TRankingRow{50000, row[0], row[1], row[2]}));
    // Every other row is as it was.
    for (int32_t d = RankEasy; d <= RankLunatic; ++d) {
      for (int type : {1, 2, 3, 4, 5}) {
        if (d == c.difficulty && type == c.type) continue;
        EXPECT_EQ(rowOf(d, type), RankingRowAt(rankings, others, d, type)) << d << " " << type;
      }
    }
  }
}

TEST_F(StateTest, MusicBannerStartsAtTheLeftAfterResetAndRestsAroundItsMiddle) {
  state.Overlays.MusicTitleCell = Else(60);
  // Zero starts the banner and −1 means none is running.
  state.Overlays.MusicBannerTimer = 0;
  // One entry more than the frames, so that the index is the frame number; entry 0 is not used.
  std::vector<int> x(181);
  for (int t = 1; t <= 180; ++t) {
    Frame();
    x[size_t(t)] = state.Overlays.MusicBannerX;
    auto quads = QuadsOf(60);
    ASSERT_EQ(quads.size(), 1u) << t;
    EXPECT_FLOAT_EQ(quads[0].anchorY, 300);
    // The banner is still drawn in frame 180, but afterwards its position is put back to 440, so
    // the stored value no longer matches the quad.
    if (t < 180) {
      EXPECT_FLOAT_EQ(quads[0].anchorX, float(x[size_t(t)]));
    }
    EXPECT_EQ(quads[0].v[0].colour, state.Overlays.MusicBannerColour);
    // alpha sin t × 255 to the nearest, halves to even
    const std::pair<int, int> alphas[] = {{1, 4}, {30, 128}, {90, 255}, {150, 128}, {180, 0}};
    for (auto [at, alpha] : alphas)
      if (t == at) {
        EXPECT_EQ(AlphaOf(quads[0].v[0].colour), alpha) << t;
      }
  }
  // |cos t| to the nearest, halves to even: 1 up to t = 59, 0 from 60 (cos = 0.5) to 120
  // (cos = −0.5), 1 again from 121.
  for (int t = 1; t <= 179; ++t) {
    // One pixel per frame up to 59, still while |cos t| rounds to 0, then one per frame again: t =
    // 121 gives 60 and t = 179 gives 118.
    const int moved = t <= 59 ? t : t <= 120 ? 59 : 59 + (t - 120);
    EXPECT_EQ(x[size_t(t)], moved) << t;
  }
  EXPECT_EQ(state.Overlays.MusicBannerTimer, -1);
  EXPECT_EQ(state.Overlays.MusicBannerX, 440);

  // Nothing has reset the state since, so this banner goes on from 440 and its first frame moves
  // it to 441.
  state.Overlays.MusicBannerTimer = 0;  // a later banner starts at 440
  Frame();
  EXPECT_EQ(state.Overlays.MusicBannerX, 441);
}

TEST_F(StateTest, MusicBannerWithoutAPictureStillRunsItsTime) {
  // MusicTitleCell is left unset. The timer must still run out and put the position back, or the
  // next banner would start from the wrong place.
  state.Overlays.MusicBannerTimer = 0;
  Frames(180);
  EXPECT_EQ(state.Overlays.MusicBannerTimer, -1);
  EXPECT_EQ(state.Overlays.MusicBannerX, 440);
}

TEST_F(StateTest, StageBannerGlidesRightWhileFadingInAndOut) {
  state.Overlays.StageBannerPicture1 = 60;
  state.Overlays.StageBannerPicture2 = 61;
  state.Overlays.StageBannerTimer = 0;
  struct Case {
    int t, x, alpha1, alpha2;
  };
  // The second line's alpha is sin t × 255 and the first line's is sin t × 153, with t in degrees.
  // At 150 they are 127.5 → 128 and 76.5 → 76; taking 0.6 of the rounded 128 would give 77.
  const Case cases[] = {
      {1, 160, 3, 4}, {60, 180, 133, 221}, {90, 200, 153, 255}, {150, 235, 76, 128}, {180, 240, 0, 0}};
  int t = 0;
  for (const Case& k : cases) {
    // Runs just the frames still missing since the previous case, so the cases have to be in
    // ascending order of t.
    Frames(k.t - t);
    t = k.t;
    auto line1 = QuadsOf(60), line2 = QuadsOf(61);
    ASSERT_EQ(line1.size(), 1u);
    ASSERT_EQ(line2.size(), 1u);
    // The first line stands 30 to the left of the second throughout.
    EXPECT_FLOAT_EQ(line1[0].anchorX, float(k.x - 30)) << k.t;
    EXPECT_FLOAT_EQ(line1[0].anchorY, 150);
    EXPECT_FLOAT_EQ(line2[0].anchorX, float(k.x)) << k.t;
    EXPECT_FLOAT_EQ(line2[0].anchorY, 250);
    EXPECT_EQ(AlphaOf(line1[0].v[0].colour), k.alpha1) << k.t;
    EXPECT_EQ(AlphaOf(line2[0].v[3].colour), k.alpha2) << k.t;  // unshaded
  }
  // Frame 180 still queues both lines, at alpha 0, and ends the timer; the following frame queues
  // none.
  EXPECT_EQ(state.Overlays.StageBannerTimer, -1);
  Frame();
  EXPECT_TRUE(QuadsOf(60).empty());
}

TEST_F(StateTest, StageBannerWithOnlyTheFirstLineShowsPictureZeroAsTheSecond) {
  state.Overlays.StageBannerPicture1 = 60;
  state.Overlays.StageBannerTimer = 0;
  Frames(90);
  // Picture 0 is also the digit 0, which may appear elsewhere on the screen, so only one at the
  // second line's place counts. Index 0 is drawn like any other and does not mean "no picture".
  bool zeroAt250 = false;
  for (const QueuedQuad& q : Quads())
    zeroAt250 |= q.texture == Else(0) && q.anchorY == 250 && q.anchorX == 200;
  EXPECT_TRUE(zeroAt250);
}

TEST_F(StateTest, StageClearCountsDownAddsTheBonusAndShowsTheResult) {
  session.BeginGame(2);
  session.Score = 5000;
  player.GrazeCount = 12;
  session.StartStageClear();
  // StartStageClear sets the countdown to 300. It stands at 0 after 300 frames, and the tally
  // takes one frame more.
  Frames(300);
  EXPECT_EQ(session.ClearCountdown, 0);
  EXPECT_EQ(session.Score, 5000);
  Frame();  // frame 301 computes the result
  EXPECT_EQ(session.ClearCountdown, -1);
  // The frames played, the graze count and a fixed million: 301 + 12 + 1000000 = 1000313. The
  // tally frame itself is counted, and it does not draw the result yet.
  EXPECT_EQ(session.ClearBonus, 301 + 12 + 1000000);
  EXPECT_EQ(session.ClearFrames, 301);
  EXPECT_EQ(session.Score, 5000 + 1000313);
  EXPECT_TRUE(QuadsOf(17).empty());

  Frame();  // the result screen
  auto title = QuadsOf(17);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_FLOAT_EQ(title[0].anchorX, 30);
  EXPECT_FLOAT_EQ(title[0].anchorY, 15);
  EXPECT_EQ(title[0].v[0].colour, 0x88FFFFFFu);
  EXPECT_EQ(title[0].v[2].colour, 0x88BBBBBBu);
  const std::pair<int, int> rows[] = {{49, 100}, {50, 140}, {52, 180}, {53, 220}};
  for (auto [picture, y] : rows) {
    auto q = QuadsOf(picture);
    ASSERT_EQ(q.size(), 1u) << picture;
    EXPECT_FLOAT_EQ(q[0].anchorX, 40);
    EXPECT_FLOAT_EQ(q[0].anchorY, float(y));
  }
  // Digit pictures are the only ones 10 wide, so width and row pick out one number. The pointers
  // lead into the quad queue and hold only until the next frame is rendered.
  auto digitsAt = [&](float y) {
    std::vector<const QueuedQuad*> found;
    for (const QueuedQuad& q : Quads())
      if (q.texture->Width == 10 && q.anchorY == y) found.push_back(&q);
    return found;
  };
  ASSERT_EQ(digitsAt(100).size(), 7u);  // 1000000
  EXPECT_NEAR(digitsAt(100)[0]->anchorX, 316, 1e-4);
  EXPECT_EQ(digitsAt(140).size(), 3u);  // 301
  EXPECT_EQ(digitsAt(180).size(), 2u);  // 12
  EXPECT_EQ(digitsAt(220).size(), 1u);
  EXPECT_EQ(digitsAt(300).size(), 7u);  // 1000313
  Frames(5);
  EXPECT_TRUE(session.ClearActive) << "waits for the shot button";
  EXPECT_EQ(session.GameType, 2);

  // Index 4 is first place in stage 2's row. The total of 1005313 beats it, so 9000 must turn up
  // in second place.
  settings.Rankings[4] = 9000;
  HoldShot(true);
  Frame();
  EXPECT_EQ(settings.Rankings[4], 1005313);
  EXPECT_EQ(settings.Rankings[5], 9000);
  EXPECT_EQ(session.GameType, 3) << "the next stage started";
  EXPECT_EQ(session.Score, 0);
  EXPECT_FALSE(session.ClearActive);
  EXPECT_EQ(app.AppMode, AppMode::Playing);
}

// The score never wraps round: additions stop at the largest figure the records file holds (and
// at the smallest, for a negative bonus).
TEST_F(StateTest, ScoreAndBonusesStopAtTheLargestFigureTheRecordsHold) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t score, points, expected;
  };
  // The pairs try both sides of each limit: Max − 10 plus 10 reaches it exactly and plus 11 stops
  // there. Max − 5 shows that a score at the limit can still fall.
  const Case cases[] = {
      {5, 7, 12},      {Max - 10, 10, Max}, {Max - 10, 11, Max}, {779, Max, Max},
      {Max, Max, Max}, {Max, -5, Max - 5},  {-5, Min, Min},      {Min, -1, Min},
  };
  for (const Case& c : cases) {
    session.Score = c.score;
    session.AddScore(c.points);
    EXPECT_EQ(session.Score, c.expected) << c.score << " + " << c.points;
  }

  // A captured card whose bonus is the largest figure, on a score of 779.
  session.RegisterBoss(&bossHp, &bossMaxHp, &bossImmune);
  session.Score = 779;
  session.SpellBonus = Max;
  // At 180 the result has just begun. The bonus is paid in the second frame, when the timer stands
  // at 179, hence two frames.
  session.SpellResultTimer = 180;
  Frames(2);
  EXPECT_EQ(session.Score, Max);

  // The clear bonus of a game played for most of the figure's range.
  state.Reset();
  session.Score = 0;
  // The count itself still fits after 301 more frames, at Max − 99. Adding the graze and the
  // million passes the limit, so the sum has to be capped.
  session.PlayFrames = Max - 400;
  player.GrazeCount = 5000;
  session.StartStageClear();
  Frames(301);
  EXPECT_EQ(session.ClearBonus, Max);
  EXPECT_EQ(session.Score, Max);
}

TEST_F(StateTest, ConfirmedClearStartsTheNextMainStageOrReturnsToTheTitle) {
  struct Case {
    int type;
    int next;  // 0: the title
  };
  // Types 0 to 3 lead on to the next stage. The fourth stage, the extra stage and type 10 go back
  // to the title, which also opens the extra stage.
  for (Case k : {Case{0, 1}, Case{1, 2}, Case{3, 4}, Case{4, 0}, Case{5, 0}, Case{10, 0}}) {
    SCOPED_TRACE(k.type);
    app.AppMode = AppMode::Playing;
    // Unusual values on purpose: a screen and a cooldown that neither outcome writes, so a change
    // and the lack of one can both be seen.
    root.TitleScreen.Screen = TTitle::MusicRoom;
    root.TitleScreen.Cooldown = 7;
    overlays.StageBannerTimer = 5;
    app.InputCooldown = 0;
    settings.WhetherExtraOpen = false;
    state.Reset();
    session.BeginGame(k.type);
    // An active clear with the countdown at −1 is the result screen waiting for its confirmation,
    // reached here without 301 frames.
    session.ClearActive = true;
    session.ClearCountdown = -1;
    HoldShot(true);
    Frame();
    EXPECT_EQ(overlays.StageBannerTimer, -1) << "the stage was left";
    if (k.next != 0) {
      EXPECT_EQ(session.GameType, k.next) << "the next stage started";
      EXPECT_EQ(app.AppMode, AppMode::Playing);
      EXPECT_FALSE(settings.WhetherExtraOpen);
      EXPECT_EQ(root.TitleScreen.Screen, TTitle::MusicRoom) << "the title is left alone";
    } else {
      EXPECT_EQ(session.GameType, k.type) << "no stage started";
      EXPECT_TRUE(settings.WhetherExtraOpen);
      EXPECT_EQ(app.AppMode, AppMode::Title);
      EXPECT_EQ(root.TitleScreen.Screen, TTitle::MainMenu);
      EXPECT_EQ(root.TitleScreen.Cooldown, 7) << "the title gets no cooldown of its own";
      // The wait is put on the application here. The game over sets the title's own cooldown to 30
      // instead.
      EXPECT_EQ(app.InputCooldown, 30);
    }
  }
}

TEST_F(StateTest, HoldingShotThroughTheCountdownConfirmsOnTheFirstResultFrame) {
  // Confirmation goes by the button being down, not by a new press. The tally frame does not
  // confirm, so the type is still 1 after 301 frames.
  HoldShot(true);
  session.StartStageClear();
  Frames(301);
  EXPECT_EQ(session.ClearCountdown, -1);
  EXPECT_EQ(session.GameType, 1);
  Frame();
  EXPECT_EQ(session.GameType, 2) << "confirmed in the result's first frame";
}

TEST_F(StateTest, GameOverOnStageTwoRanksTheScoreAndReturnsToTheTitle) {
  session.BeginGame(2);
  for (int i = 0; i < 4; ++i)
    settings.Rankings[size_t(4 + i)] = std::array{9000, 5000, 3000, 1000}[size_t(i)];
  // 7000 belongs between 9000 and 5000, so 1000 drops out of the row once the game over is
  // confirmed.
  session.Score = 7000;
  session.GameOver = true;
  // Without the button the game over is only shown; the score must not be ranked or zeroed yet.
  Frame();
  auto picture = QuadsOf(18);
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_FLOAT_EQ(picture[0].anchorX, 30);
  EXPECT_EQ(picture[0].v[0].colour, 0x88FFFFFFu);
  EXPECT_EQ(app.AppMode, AppMode::Playing) << "waits for the shot button";
  EXPECT_EQ(session.Score, 7000);

  HoldShot(true);
  Frame();
  EXPECT_EQ(
      (std::array{settings.Rankings[4], settings.Rankings[5], settings.Rankings[6], settings.Rankings[7]}),
      (std::array<int32_t, 4>{9000, 7000, 5000, 3000}));
  EXPECT_EQ(session.Score, 0);
  EXPECT_EQ(app.AppMode, AppMode::Title);
  EXPECT_EQ(root.TitleScreen.Screen, TTitle::MainMenu);
  EXPECT_EQ(root.TitleScreen.Cooldown, 30);
  EXPECT_FALSE(session.GameOver) << "the stage was left";
}

// Only the side panel and its rows depend on the shot mode: in sideways and slanted stages the
// spell card, the banners, the stage clear and the game over run and are drawn as in vertical ones.
TEST_F(StateTest, SidewaysAndSlantStagesRunEveryOverlayButDrawNoPanel) {
  for (const ShotMode shotMode : {ShotMode::SIDEWAYS, ShotMode::SLANT}) {
    SCOPED_TRACE(int(shotMode));
    field.ShotMode = shotMode;
    state.Reset();
    session.BeginGame(1);
    DeclareSpell(100, 100, 30, 500);
    state.Overlays.StageBannerPicture1 = 60;
    state.Overlays.StageBannerTimer = 0;
    Frame();
    EXPECT_TRUE(QuadsOf(25).empty()) << "no side panel";
    for (int row : {43, 42, 44, 40, 41, 39}) EXPECT_TRUE(QuadsOf(row).empty()) << "no panel row " << row;
    EXPECT_EQ(session.SpellIntroTimer, 1);
    // The bonus falls by 7 in the card's first frame, from 500 to 493, just as the time falls by
    // one.
    EXPECT_EQ(session.SpellBonus, 493);
    EXPECT_EQ(session.SpellTimeLeft, 30 * 60 - 1);
    EXPECT_EQ(state.Overlays.StageBannerTimer, 1);
    EXPECT_EQ(QuadsOf(60).size(), 1u) << "the stage banner shows";

    // The card times out and pays its bonus; the result shows.
    session.SpellTimeLeft = -1;
    Frame();
    EXPECT_FALSE(session.SpellActive);
    EXPECT_EQ(session.SpellResultTimer, 179) << "the result runs from the frame the card ended";
    // Read between the card's end and the next frame, because that frame is the one that pays the
    // bonus.
    const int32_t bonus = session.SpellBonus;
    const int32_t score = session.Score;
    Frame();
    EXPECT_EQ(session.Score, score + bonus);

    // Pause picture.
    mode = RunnerMode::ModePause;
    Frame();
    EXPECT_EQ(QuadsOf(16).size(), 1u);
    mode = RunnerMode::ModeGame;

    // The stage clear: tally, result screen, confirmation.
    session.StartStageClear();
    // The button must be up through the tally, or the first result frame would confirm at once and
    // the result could not be checked.
    HoldShot(false);
    Frames(301);
    EXPECT_EQ(session.ClearCountdown, -1);
    Frame();
    EXPECT_EQ(QuadsOf(17).size(), 1u) << "the result screen shows";
    HoldShot(true);
    // The confirmation raises GameType, so the old value is kept for comparison.
    const int32_t typeBefore = session.GameType;
    Frame();
    EXPECT_EQ(session.GameType, typeBefore + 1) << "confirmed: the next stage starts";
    HoldShot(false);

    // The game over and its confirmation.
    app.AppMode = AppMode::Playing;
    session.GameOver = true;
    Frame();
    EXPECT_EQ(QuadsOf(18).size(), 1u);
    HoldShot(true);
    Frame();
    EXPECT_EQ(app.AppMode, AppMode::Title);
    HoldShot(false);
    // The confirmed game over switched to the title; the next shot mode has to start in play
    // again.
    app.AppMode = AppMode::Playing;
  }
}

// ---- The pause: the frame shows the field as it stood; nothing advances but PlayFrames.

// Everything the overlays run on, set to a busy moment: a card in its intro, a result running,
// both banners, the ship in the fade band.
void StartBusyScene(TState& state, TKitTexture* musicTitle) {
  // Reset comes first because it clears the overlay values set below. It keeps the score, so that
  // is given a fixed value to make every run start alike.
  state.Reset();
  state.Session.Score = 100;
  state.HudFade = 0;
  state.Overlays.SpellNameTexture = MakePicture(64, 20);
  state.Overlays.MusicTitleCell = musicTitle;
  state.Overlays.MusicBannerTimer = 0;
  state.Overlays.StageBannerPicture1 = 60;
  state.Overlays.StageBannerPicture2 = 61;
  state.Overlays.StageBannerTimer = 0;
}

// What a pause has to hold still. PlayFrames is left out, since it goes on counting while paused.
struct Snapshot {
  int32_t score, spellIntro, spellBonus, spellTime, spellResult, musicTimer, musicX, stageTimer;
  uint8_t hudFade;
  bool active, immune;
  bool operator==(const Snapshot&) const = default;
};

// The immunity flag is passed in because it belongs to the boss; the session has only been given a
// pointer to it.
Snapshot Take(const TState& s, bool immune) {
  const PlaySession& p = s.Session;
  return {p.Score,
          p.SpellIntroTimer,
          p.SpellBonus,
          p.SpellTimeLeft,
          p.SpellResultTimer,
          s.Overlays.MusicBannerTimer,
          s.Overlays.MusicBannerX,
          s.Overlays.StageBannerTimer,
          s.HudFade,
          p.SpellActive,
          immune};
}

TEST_F(StateTest, PausedFrameShowsTheLastFrameAndAdvancesNothing) {
  StartBusyScene(state, Else(62));
  // Declared after the scene is set up, since the Reset in there would end the card again.
  DeclareSpell(80, 100, 3, 9000);
  player.Y = 300;
  Frames(30);
  player.Y = 30;  // the top elements are half-way through their fade when the pause comes
  // The fade gains one per frame while the ship is near the top, so ten frames bring it from 0 to
  // 10.
  Frames(10);
  ASSERT_EQ(state.HudFade, 10);
  // A copy, because Quads() refers to the live queue and the paused frames replace its contents.
  const std::vector<QueuedQuad> before = Quads();
  const Snapshot still = Take(state, bossImmune);
  const int32_t frames = session.PlayFrames;

  mode = RunnerMode::ModePause;
  Frames(3);
  EXPECT_EQ(Take(state, bossImmune), still);
  EXPECT_EQ(session.PlayFrames, frames + 3);  // paused frames are counted
  auto pause = QuadsOf(16);
  ASSERT_EQ(pause.size(), 1u);
  EXPECT_FLOAT_EQ(pause[0].anchorX, 30);
  EXPECT_EQ(pause[0].v[0].colour, 0x88FFFFFFu);

  // The same pictures in the same places and colours, but for the frame counter and the pause
  // picture.
  auto comparable = [&](const std::vector<QueuedQuad>& quads) {
    std::vector<QueuedQuad> kept;
    for (const QueuedQuad& q : quads)
      if (q.texture != Else(16) && !(q.texture->Width == 10 && q.anchorY == 90)) kept.push_back(q);
    return kept;
  };
  const auto a = comparable(before), b = comparable(Quads());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].texture, b[i].texture) << i;
    EXPECT_FLOAT_EQ(a[i].anchorX, b[i].anchorX) << i;
    EXPECT_FLOAT_EQ(a[i].anchorY, b[i].anchorY) << i;
    for (int v = 0; v < 4; ++v) {
      EXPECT_EQ(a[i].v[size_t(v)].colour, b[i].v[size_t(v)].colour) << i;
      EXPECT_FLOAT_EQ(a[i].v[size_t(v)].x, b[i].v[size_t(v)].x) << i;
    }
  }
}

TEST_F(StateTest, PlayResumesExactlyWhereThePauseStopped) {
  // Plays the scene for 200 frames, paused ones included, and records the state after each frame
  // that was played. Everything is set up anew, so two runs differ only by the pause.
  auto run = [&](int pausedFrames) {
    StartBusyScene(state, Else(62));
    DeclareSpell(80, 100, 3, 9000);
    player.Y = 300;
    mode = RunnerMode::ModeGame;
    std::vector<Snapshot> seen;
    for (int f = 0; f < 200; ++f) {
      // The ship enters the fade band five frames before the pause at 100, so the pause falls in
      // the middle of the fade.
      if (f == 95) player.Y = 30;
      mode = (f >= 100 && f < 100 + pausedFrames) ? RunnerMode::ModePause : RunnerMode::ModeGame;
      Frame();
      if (mode == RunnerMode::ModeGame) seen.push_back(Take(state, bossImmune));
    }
    return seen;
  };
  const auto straight = run(0);
  const auto paused = run(37);
  // 37 of the 200 frames were paused, which leaves 163 snapshots. They must match the first 163 of
  // the straight run one by one.
  ASSERT_EQ(paused.size(), 200u - 37u);
  for (size_t i = 0; i < paused.size(); ++i) EXPECT_EQ(paused[i], straight[i]) << i;
}

TEST_F(StateTest, PauseHoldsTheClearCountdownAndTheConfirmations) {
  HoldShot(true);
  // Paused before the clear begins, so the countdown must still stand at its starting 300 after
  // 400 frames.
  mode = RunnerMode::ModePause;
  session.StartStageClear();
  Frames(400);
  EXPECT_EQ(session.ClearCountdown, 300);
  // With the countdown at 0 the next played frame would do the tally; a paused one must leave the
  // bonus at 0.
  session.ClearCountdown = 0;
  Frame();
  EXPECT_EQ(session.ClearCountdown, 0);
  EXPECT_EQ(session.ClearBonus, 0);
  session.ClearCountdown = -1;
  Frame();
  EXPECT_EQ(QuadsOf(17).size(), 1u);  // shown, not confirmed
  session.ClearActive = false;
  session.GameOver = true;
  Frame();
  EXPECT_EQ(QuadsOf(18).size(), 1u);
  EXPECT_EQ(app.AppMode, AppMode::Playing);

  mode = RunnerMode::ModeGame;  // resumed with the button still held: the game over is confirmed
  Frame();
  EXPECT_EQ(app.AppMode, AppMode::Title);
}

TEST_F(StateTest, PausedResultShowsWhatTheLastFrameShowed) {
  session.RegisterBoss(&bossHp, &bossMaxHp, &bossImmune);
  // The frames draw at 151 and 150 and leave the timer at 149. A paused frame has to draw as at
  // 150, or picture 47 would appear during the pause.
  session.SpellResultTimer = 151;
  Frames(2);  // drawn at 151 and 150: the pictures are not up yet
  EXPECT_TRUE(QuadsOf(47).empty());
  mode = RunnerMode::ModePause;
  Frame();
  EXPECT_TRUE(QuadsOf(47).empty());
  mode = RunnerMode::ModeGame;
  // Draws at 149, the first value that shows the picture, and the pause after it keeps the picture
  // up.
  Frame();
  EXPECT_EQ(QuadsOf(47).size(), 1u);
  mode = RunnerMode::ModePause;
  Frame();
  EXPECT_EQ(QuadsOf(47).size(), 1u);
}

TEST_F(StateTest, PauseKeepsTheBonusOfAResultAboutToBeAdded) {
  session.RegisterBoss(&bossHp, &bossMaxHp, &bossImmune);
  session.SpellResultTimer = 180;
  session.SpellBonus = 700;
  Frame();  // 180 → 179
  mode = RunnerMode::ModePause;
  // The payment is due in the next played frame. Ten paused frames may neither add the bonus nor
  // lose it, and after resuming it is added once.
  Frames(10);
  EXPECT_EQ(session.Score, 0);
  EXPECT_EQ(session.SpellResultTimer, 179);
  mode = RunnerMode::ModeGame;
  Frame();
  EXPECT_EQ(session.Score, 700);
}

}  // namespace
}  // namespace statetest
