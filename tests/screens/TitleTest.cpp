// The title screen: the intro fade and cross-fades, each screen's keys in their order with their
// sounds and cooldowns, the games it starts, and the music room (wrapping cursor, credit texts,
// the sliding panel, stopping and restarting music).
#include <cmath>

#include "TitleFixture.h"
#include "common/QueuedPictures.h"

namespace titletest {
namespace {

using T = TTitle;

// The two fades count in opposite directions: IntroFade starts at 20 and falls to 0, while
// CrossFade is set to −30 on a screen change and climbs to 0. A CrossFade of 0 here therefore
// means that no cross-fade is under way, while the intro still has its whole length ahead.
TEST_F(ScreenTest, CreationStartsOnTheMainMenuWithTheIntroFade) {
  EXPECT_EQ(title.Screen, T::MainMenu);
  EXPECT_EQ(title.Cursor, 0);
  EXPECT_EQ(title.Cooldown, 0);
  EXPECT_EQ(title.IntroFade, 20);
  EXPECT_EQ(title.CrossFade, 0);
  EXPECT_EQ(title.PanelFrames, 0);
  ASSERT_NE(title.Writer, nullptr);
  EXPECT_EQ(title.Writer->FontHeight(), 20);
}

TEST_F(ScreenTest, TheTitleFadesInOverTheOpeningBackground) {
  // Alpha of the main menu's background in the first 21 frames: (1 − IntroFade / 20) × 255.
  const int expected[] = {13,  26,  38,  51,  64,  76,  89,  102, 115, 128,
                          140, 153, 166, 178, 191, 204, 217, 230, 242, 255};
  // IntroFade is counted down before the frame is drawn, so frame 1 already shows 19 of 20 left:
  // 0.05 × 255 = 12.75, drawn as 13. Exact halves go to the even neighbour: frame 2 gives 25.5 and
  // is drawn as 26, frame 6 gives 76.5 and is drawn as 76.
  for (int frame = 1; frame <= 21; ++frame) {
    Frame();
    const std::vector<QueuedQuad> opening = QuadsOf(Back(30));
    // In frame 20 the title is fully opaque and Back(30) is still queued beneath it; it is gone
    // from frame 21 on. Dropping it one frame sooner fails here.
    if (frame <= 20) {
      ASSERT_EQ(opening.size(), 1u) << frame;
      EXPECT_EQ(AlphaOf(opening[0].v[0].colour), 255) << frame;
      EXPECT_EQ(Quads().front().texture, Back(30)) << "under the title";
      EXPECT_EQ(AlphaOf(QuadOf(Back(0)).v[0].colour), expected[frame - 1]) << frame;
      EXPECT_EQ(AlphaOf(QuadOf(textures.TitlePicture.get()).v[3].colour), expected[frame - 1]) << frame;
    } else {
      EXPECT_TRUE(opening.empty());
      EXPECT_EQ(AlphaOf(QuadOf(Back(0)).v[0].colour), 255);
    }
  }
}

TEST_F(ScreenTest, MainMenuKeys) {
  struct Case {
    const char* what;
    uint8_t cursor;
    InputState keys;
    TitleScreenId screen;
    uint8_t cursorAfter;
    bool confirm, cancel;
    int closes;
  };
  const Case cases[] = {
      {"OK on the start item", 0, Ok(), T::MainGameConfirm, 0, true, false, 0},
      {"OK on the extra item", 1, Ok(), T::ExtraConfirm, 0, true, false, 0},
      {"OK on the other item", 2, Ok(), T::SubMenu, 0, true, false, 0},
      {"OK on the quit item closes", 3, Ok(), T::MainMenu, 3, true, false, 1},
      {"cancel goes to the quit item", 1, Cancel(), T::MainMenu, 3, false, true, 0},
      {"down wraps from the last item", 3, Keys({Key::Down}), T::MainMenu, 0, false, true, 0},
      {"up wraps from the first item", 0, Keys({Key::Up}), T::MainMenu, 3, false, true, 0},
      {"OK is tested before cancel", 0,
       [] {
         InputState s = Ok();
         // Pad button 1 is added to whatever Ok() holds, so both answers arrive in the same frame.
         // The row expects the confirm sound without the cancel sound, and the screen that OK
         // leads to.
         s.padButtons.set(1);
         return s;
       }(),
       T::MainGameConfirm, 0, true, false, 0},
  };
  for (const Case& c : cases) {
    // The fixture's counter would add up from case to case, so it starts again at 0. The expected
    // number is the row's own field of the same name, c.closes.
    closes = 0;
    OnScreen(T::MainMenu, c.cursor);
    Frame(c.keys);
    EXPECT_EQ(title.Screen, c.screen) << c.what;
    EXPECT_EQ(title.Cursor, c.cursorAfter) << c.what;
    // Each key that acts on this menu costs 15 frames, whether it moves the cursor, opens a screen
    // or asks to close.
    EXPECT_EQ(title.Cooldown, 15) << c.what;
    EXPECT_EQ(ConfirmPlayed(), c.confirm) << c.what;
    // Moving the cursor plays the same sound as cancel, which is why the rows for down and up
    // expect `cancel` to be true.
    EXPECT_EQ(CancelPlayed(), c.cancel) << c.what;
    EXPECT_EQ(closes, c.closes) << c.what;
    // The fade is set to −30 in the frame of the key press and first advances in the next one, so
    // the full −30 is still there to be read.
    EXPECT_EQ(title.CrossFade, c.screen != T::MainMenu ? -30 : 0) << c.what;
    Frames(20);  // let the sounds run on
  }
}

TEST_F(ScreenTest, LeftAndRightDoNothingOnTheMainMenu) {
  OnScreen(T::MainMenu, 1);
  Frame(Keys({Key::Left}));
  // No wait is needed between the two presses, because a direction without a meaning here sets no
  // cooldown. If Left did set one, the check for 0 below would fail.
  Frame(Keys({Key::Right}));
  EXPECT_EQ(title.Cursor, 1);
  EXPECT_EQ(title.Cooldown, 0);
  EXPECT_FALSE(CancelPlayed());
}

TEST_F(ScreenTest, KeysWaitForTheCooldown) {
  OnScreen(T::MainMenu, 0);
  std::vector<int> moves;
  // The cooldown is counted down before the keys are read. A move in frame 1 sets 15, frames 2 to
  // 15 bring it down to 1 and are refused, and frame 16 reaches 0 and moves again. This is why
  // other tests run Frames(15) before the next key: that key then surely counts.
  for (int frame = 1; frame <= 31; ++frame) {
    const uint8_t before = title.Cursor;
    Frame(Keys({Key::Down}));
    if (title.Cursor != before) moves.push_back(frame);
  }
  EXPECT_EQ(moves, (std::vector<int>{1, 16, 31})) << "one move every 15 frames while held";
}

TEST_F(ScreenTest, LeavingAScreenCrossFadesFromItsBackground) {
  OnScreen(T::MainMenu, 2);
  Frame(Ok());
  ASSERT_EQ(title.Screen, T::SubMenu);
  EXPECT_EQ(title.PreviousBackground, 0);
  Frame();
  // −29: the old background at 29/30, the new one at 1/30 (246.5 and 8.5 round to even).
  EXPECT_EQ(AlphaOf(QuadOf(Back(0)).v[0].colour), 246);
  EXPECT_EQ(AlphaOf(QuadOf(Back(20)).v[0].colour), 8);
  // Quads are drawn in the order they were queued, so a lower index lies further down. The −1 for
  // a picture that is not queued cannot hide a mistake here, as both backgrounds were already
  // looked up for their alpha.
  auto indexOf = [&](const TKitTexture* t) {
    for (size_t i = 0; i < Quads().size(); ++i)
      if (Quads()[i].texture == t) return int(i);
    return -1;
  };
  EXPECT_LT(indexOf(Back(0)), indexOf(Back(20))) << "the old one lies under the new one";
  // The fade stood at −29, so 29 more frames bring it to 0. The frame that reaches 0 still queues
  // the old background, at alpha 0; the frame after it leaves the picture out.
  Frames(29);
  EXPECT_EQ(title.CrossFade, 0);
  EXPECT_EQ(AlphaOf(QuadOf(Back(0)).v[0].colour), 0) << "the last step of the fade";
  Frame();
  EXPECT_TRUE(QuadsOf(Back(0)).empty());
  EXPECT_EQ(AlphaOf(QuadOf(Back(20)).v[0].colour), 255);
}

TEST_F(ScreenTest, ItemsAreAddedInTheirColours) {
  OnScreen(T::MainMenu, 2);
  Frame();
  // The picture numbers of the four items do not follow one another, so they are listed by hand in
  // menu order. The rows are 30 apart: 200, 230, 260, 290.
  const int items[] = {10, 11, 13, 15};
  for (int i = 0; i < 4; ++i) {
    const QueuedQuad q = QuadOf(Else(items[i]));
    EXPECT_EQ(q.anchorX, 500);
    EXPECT_EQ(q.anchorY, 200 + 30 * i);
    // With additive blending the colour sets how much light an item adds: the grey 0x77 adds less
    // than half of its picture, the white of the chosen item adds all of it.
    EXPECT_EQ(q.blend, BlendAdd);
    EXPECT_FALSE(q.bilinear);
    EXPECT_EQ(q.v[0].colour, i == 2 ? 0xFFFFFFFFu : 0xFF777777u) << i;
  }
  EXPECT_EQ(QuadOf(textures.TitlePicture.get()).anchorX, 50);
}

TEST_F(ScreenTest, ClearedGameShowsTheOtherTitleBackground) {
  // AllCrear alone swaps Back(0) for Back(1). It is set before the frame is run, and the old
  // picture must be missing altogether, not just covered.
  settings.AllCrear = true;
  OnScreen(T::MainGameConfirm, 0);
  Frame();
  EXPECT_EQ(QuadsOf(Back(1)).size(), 1u);
  EXPECT_TRUE(QuadsOf(Back(0)).empty());
}

TEST_F(ScreenTest, MainGameConfirmationStartsStageOneWithANewShipAfterTheDifficulty) {
  OnScreen(T::MainGameConfirm, 0);
  // OK on the confirmation starts nothing yet: it opens the difficulty row, and the game begins
  // with a second OK there. The row has to remember which game it was opened for.
  Frame(Ok());
  EXPECT_EQ(title.Screen, T::DifficultyChoice);
  EXPECT_EQ(title.Cursor, RankNormal) << "Normal is preselected";
  EXPECT_EQ(title.Cooldown, 15) << "the OK that opened the row does not choose from it";
  EXPECT_EQ(title.CrossFade, -30);
  EXPECT_TRUE(ConfirmPlayed());
  EXPECT_TRUE(started.empty());
  // OK stays held through the cooldown. These 14 frames bring it from 15 down to 1, and the next
  // frame reaches 0 and takes the held key as the choice.
  Frames(14, Ok());
  EXPECT_TRUE(started.empty());
  Frame(Ok());
  EXPECT_EQ(app.AppMode, AppMode::Playing);
  // The count of respawns tells whether the start gave a new ship. Games 1 and 5 each ask for one;
  // the special script, game 10, does not.
  EXPECT_EQ(respawns, 1);
  EXPECT_EQ(started, std::vector<int32_t>{1});
  EXPECT_EQ(difficulties, std::vector<int32_t>{RankNormal});
  EXPECT_TRUE(ConfirmPlayed());
  EXPECT_EQ(title.Cooldown, 0) << "as the confirmation's start always left it";
  EXPECT_EQ(title.Cursor, 0) << "the main menu, when the game returns to it, on its first item";
}

TEST_F(ScreenTest, HoldingOkOnBackReplaysTheConfirmationEveryFrame) {
  OnScreen(T::MainGameConfirm, 1);
  // Position 1 answers OK with the sound alone. No cooldown is set, so a held key is heard again
  // in the next frame, and neither the screen nor the application's mode changes.
  for (int frame = 1; frame <= 3; ++frame) {
    Frame(Ok());
    EXPECT_TRUE(ConfirmPlayed()) << frame;
    EXPECT_EQ(title.Cooldown, 0) << frame;
  }
  EXPECT_EQ(title.Screen, T::MainGameConfirm);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(app.AppMode, AppMode::Title);
}

TEST_F(ScreenTest, MainGameConfirmationDirectionsAndCancel) {
  OnScreen(T::MainGameConfirm, 0);
  // Sideways keys are taken here even though they move nothing: they play the cursor sound and
  // cost the full 15 frames, unlike on the main menu, where they are silent and free.
  Frame(Keys({Key::Right}));
  EXPECT_EQ(title.Cursor, 0) << "left and right change nothing";
  EXPECT_TRUE(CancelPlayed()) << "but sound";
  EXPECT_EQ(title.Cooldown, 15);
  Frames(15);
  Frame(Keys({Key::Up}));
  EXPECT_EQ(title.Cursor, 1) << "up wraps within 0–1";
  Frames(15);
  Frame(Cancel());
  EXPECT_EQ(title.Screen, T::MainMenu);
  EXPECT_EQ(title.Cursor, 0);
  EXPECT_TRUE(CancelPlayed());
  EXPECT_EQ(title.CrossFade, -30);
}

TEST_F(ScreenTest, ExtraStageConfirmation) {
  OnScreen(T::ExtraConfirm, 0);
  Frame();
  const QueuedQuad picture = QuadOf(Else(34));
  EXPECT_EQ(picture.anchorX, 300);
  EXPECT_EQ(picture.v[0].colour, 0xFFFFFFFFu);
  // This cancel has no sound but still sets the cooldown, so the two must not be tied together.
  // Cancel on the main game's confirmation does sound.
  Frame(Cancel());
  EXPECT_EQ(title.Screen, T::MainMenu);
  EXPECT_FALSE(CancelPlayed()) << "leaving the extra stage's question is silent";
  EXPECT_EQ(title.Cooldown, 15);

  OnScreen(T::ExtraConfirm, 0);
  Frame(Ok());
  EXPECT_EQ(title.Screen, T::DifficultyChoice);
  EXPECT_TRUE(ConfirmPlayed());
  EXPECT_EQ(title.Cooldown, 15);
  Frames(15);
  Frame(Ok());
  EXPECT_EQ(app.AppMode, AppMode::Playing);
  EXPECT_EQ(respawns, 1);
  EXPECT_EQ(started, std::vector<int32_t>{5});
  EXPECT_EQ(difficulties, std::vector<int32_t>{RankNormal});
  EXPECT_TRUE(ConfirmPlayed());
  // The extra stage's start leaves a cooldown of 15 behind, where the main game's start leaves 0.
  // The two ways of starting are told apart here on purpose of the values alone, so merging them
  // changes what is tested.
  EXPECT_EQ(title.Cooldown, 15);
}

// Left and right walk the row of four and wrap; up and down do nothing; OK starts the game the
// row was opened for at the difficulty under the cursor.
TEST_F(ScreenTest, TheDifficultyRowChoosesWhatTheGameIsPlayedAt) {
  struct Case {
    int32_t gameType;
    std::vector<Key> moves;
    int32_t difficulty;
  };
  // The row runs Easy, Normal, Hard, Lunatic and opens on Normal. Two steps left from there pass
  // Easy and wrap to Lunatic; three steps right pass Hard and Lunatic and wrap to Easy. In the
  // last row Up and Down leave the cursor on Hard.
  const Case cases[] = {
      {1, {}, RankNormal},
      {1, {Key::Right, Key::Right}, RankLunatic},
      {1, {Key::Left}, RankEasy},
      {5, {Key::Left, Key::Left}, RankLunatic},
      {5, {Key::Right, Key::Right, Key::Right}, RankEasy},
      {5, {Key::Right, Key::Up, Key::Down}, RankHard},
  };
  for (const Case& c : cases) {
    // The lists of started games only grow, and the game started by the previous case left the
    // mode at Playing, so each case clears the lists and returns to the title first.
    started.clear();
    difficulties.clear();
    app.AppMode = AppMode::Title;
    OnScreen(c.gameType == 1 ? T::MainGameConfirm : T::ExtraConfirm, 0);
    Frame(Ok());
    for (Key k : c.moves) {
      Frames(15);
      Frame(Keys({k}));
      const bool moves = k == Key::Left || k == Key::Right;
      EXPECT_EQ(CancelPlayed(), moves) << "the cursor sound";
      // The 15 frames before the key have run the cooldown down to 0. A sideways key sets it anew,
      // while up and down leave it at 0, which shows that they were ignored rather than merely
      // unable to move.
      EXPECT_EQ(title.Cooldown, moves ? 15 : 0);
    }
    Frames(15);
    Frame(Ok());
    EXPECT_EQ(started, std::vector<int32_t>{c.gameType});
    EXPECT_EQ(difficulties, std::vector<int32_t>{c.difficulty}) << c.gameType << " after " << c.moves.size();
  }
}

TEST_F(ScreenTest, TheDifficultyRowLiesUnderItsConfirmationAndLightsTheChoice) {
  OnScreen(T::MainGameConfirm, 0);
  Frame(Ok());
  Frames(15);
  // One step right of Normal is Hard, whose rank is also its place in the row, so `i == RankHard`
  // picks the lit item. The items stand 90 apart: 160, 250, 340, 430.
  Frame(Keys({Key::Right}));
  const int items[] = {23, 24, 26, 27};
  for (int i = 0; i < 4; ++i) {
    const QueuedQuad q = QuadOf(Else(items[i]));
    EXPECT_EQ(q.anchorX, 160 + 90 * i);
    EXPECT_EQ(q.anchorY, 330);
    EXPECT_EQ(q.blend, BlendAdd);
    EXPECT_EQ(q.v[0].colour, i == RankHard ? 0xFFFFFFFFu : 0xFF777777u) << i;
  }
  EXPECT_EQ(QuadOf(Else(28)).v[0].colour, 0xFFFFFFFFu) << "the caption";
  EXPECT_EQ(QuadOf(Else(35)).v[0].colour, 0xFFFFFFFFu) << "はじめる stays lit above the row";
  EXPECT_EQ(QuadOf(Else(36)).v[0].colour, 0xFF777777u);
  // The cross-fade into the row is still running at this point (−30 plus 16 frames is −14), so the
  // test asks that Back(0) is there without counting its quads.
  EXPECT_FALSE(QuadsOf(Back(0)).empty()) << "on the title's background";
  EXPECT_TRUE(QuadsOf(Back(20)).empty());
}

TEST_F(ScreenTest, CancelInTheDifficultyRowGoesBackToItsConfirmation) {
  for (const int32_t type : {1, 5}) {
    // The row serves both confirmations, so cancel must return to the one that opened it. The
    // sound is expected for both, although the extra stage's own confirmation is left in silence.
    const TitleScreenId parent = type == 1 ? T::MainGameConfirm : T::ExtraConfirm;
    OnScreen(parent, 0);
    Frame(Ok());
    Frames(15);
    Frame(Cancel());
    EXPECT_EQ(title.Screen, parent) << type;
    EXPECT_EQ(title.Cursor, 0) << "on はじめる";
    EXPECT_TRUE(CancelPlayed());
    EXPECT_EQ(title.Cooldown, 15);
    EXPECT_EQ(title.CrossFade, -30);
    EXPECT_TRUE(started.empty());
  }
}

TEST_F(ScreenTest, SubMenuItems) {
  struct Case {
    uint8_t cursor;
    TitleScreenId screen;
    std::vector<std::string> music;
  };
  const Case cases[] = {
      {0, T::SpecialConfirm, {}},   {1, T::MusicRoom, {"release"}},
      {2, T::SubMenu, {}},  // a cross-fade onto itself
      {3, T::SubMenu, {}},          {4, T::StagePracticeMenu, {}},
      {5, T::CardPracticeList, {}},
  };
  for (const Case& c : cases) {
    music.clear();
    OnScreen(T::SubMenu, c.cursor);
    // The colours are checked in a frame of their own before OK is pressed, because the press
    // changes the screen and puts the cursor back to 0.
    Frame();
    EXPECT_EQ(QuadOf(Else(12)).v[0].colour, c.cursor == 1 ? 0xFFFFFFFFu : 0xFF777777u) << int(c.cursor);
    EXPECT_EQ(QuadOf(Else(115)).v[0].colour, c.cursor == 4 ? 0xFFFFFFFFu : 0xFF777777u) << int(c.cursor);
    EXPECT_EQ(QuadOf(Else(116)).v[0].colour, c.cursor == 5 ? 0xFFFFFFFFu : 0xFF777777u) << int(c.cursor);
    EXPECT_EQ(QuadOf(Else(115)).anchorX, 400);
    EXPECT_EQ(QuadOf(Else(116)).anchorY, 220) << "items at (400, 100 + 30 × (position − 1))";
    Frame(Ok());
    // Position 3 leads to the replay list when the title has been given a replay shelf, as
    // TitleReplaysTest.cpp shows. Here it stays on the sub-menu, yet the cursor still returns to 0
    // and the fade still starts.
    EXPECT_EQ(title.Screen, c.screen) << int(c.cursor);
    EXPECT_EQ(title.Cursor, 0);
    EXPECT_EQ(title.CrossFade, -30);
    EXPECT_EQ(title.PreviousBackground, 20);
    EXPECT_EQ(music, c.music) << int(c.cursor);
    EXPECT_TRUE(ConfirmPlayed());
    Frames(20);
  }
  OnScreen(T::SubMenu, 0);
  Frame(Keys({Key::Up}));
  EXPECT_EQ(title.Cursor, 5) << "up wraps within 0–5";
}

TEST_F(ScreenTest, SpecialScriptStartsWithoutANewShip) {
  OnScreen(T::SpecialConfirm, 0);
  Frame();
  EXPECT_EQ(Quads().size(), 1u) << "the background only";
  // This start goes straight from the confirmation into the game, with no difficulty row between,
  // so the difficulty has to be filled in as Normal.
  Frame(Ok());
  EXPECT_EQ(app.AppMode, AppMode::Playing);
  EXPECT_EQ(started, std::vector<int32_t>{10});
  EXPECT_EQ(difficulties, std::vector<int32_t>{RankNormal}) << "the story offers no choice";
  EXPECT_EQ(respawns, 0);

  app.AppMode = AppMode::Title;
  OnScreen(T::SpecialConfirm, 0);
  Frame(Cancel());
  EXPECT_EQ(title.Screen, T::SubMenu);
}

TEST_F(ScreenTest, StartingAGameEndsACrossFade) {
  OnScreen(T::MainMenu, 0);
  Frame(Ok());
  Frames(15);
  Frame(Ok());  // the difficulty row
  // The second OK set the fade back to −30, and 15 frames later it is at −15. The start thus
  // happens in the middle of a fade, which the ASSERT below makes sure of.
  Frames(15);
  ASSERT_LT(title.CrossFade, 0);
  Frame(Ok());
  ASSERT_EQ(app.AppMode, AppMode::Playing);
  EXPECT_EQ(title.CrossFade, 0) << "coming back later shows the title at once, not half faded";
}

TEST_F(ScreenTest, MusicRoomCursorWraps) {
  struct Case {
    uint8_t from;
    std::initializer_list<Key> keys;
    uint8_t to;
  };
  // Left and right move by 3 among the positions 0–9. Past 9 the cursor loses 10 (7 + 3 = 10 gives
  // 0); below 0 it gains 9 (0 − 3 = −3 gives 6). Left therefore does not undo a step right that
  // wrapped. Two keys in one frame both count: 9 goes down to 0, then right to 3.
  const Case cases[] = {
      {3, {Key::Right}, 6}, {0, {Key::Left}, 6},
      {1, {Key::Left}, 7},  {2, {Key::Left}, 8},
      {7, {Key::Right}, 0}, {8, {Key::Right}, 1},
      {9, {Key::Right}, 2}, {4, {Key::Right}, 7},
      {9, {Key::Down}, 0},  {0, {Key::Up}, 9},
      {6, {Key::Left}, 3},  {9, {Key::Down, Key::Right}, 3},  // vertical first, then horizontal
  };
  for (const Case& c : cases) {
    OnScreen(T::MusicRoom, c.from);
    Frame(Keys(c.keys));
    EXPECT_EQ(title.Cursor, c.to) << int(c.from);
    EXPECT_TRUE(CancelPlayed());
    EXPECT_EQ(title.Cooldown, 15);
    Frames(20);
  }
}

TEST_F(ScreenTest, MusicRoomLightsThePieceUnderTheCursorOnly) {
  // Position 4 has a piece; position 7 is one of the three without any, so there all seven stay
  // grey. Pieces fill columns of four: piece 5 stands at x 350 and y 100 + 50 × 1 = 150.
  for (uint8_t cursor : {uint8_t(4), uint8_t(7)}) {
    OnScreen(T::MusicRoom, cursor);
    Frame();
    for (int i = 0; i < 7; ++i) {
      const QueuedQuad q = QuadOf(Else(70 + i));
      EXPECT_EQ(q.v[0].colour, i == cursor ? 0xFFFFFFFFu : 0xFF777777u) << int(cursor) << " " << i;
      EXPECT_EQ(q.anchorX, i < 4 ? 50 : 350);
      EXPECT_EQ(q.anchorY, 100 + 50 * (i % 4));
    }
  }
}

TEST_F(ScreenTest, ChoosingAPiecePlaysItAndShowsItsCredit) {
  OnScreen(T::MusicRoom, 1);
  Frame(Ok());
  EXPECT_EQ(music, (std::vector<std::string>{"release", "play 2"}));
  EXPECT_TRUE(ConfirmPlayed());
  // Choosing takes two frames. The first stops the old music, starts the new piece and leaves its
  // credit in PendingCredit; the second makes the two lines from it, empties it and sets the
  // cooldown of 30.
  EXPECT_FALSE(title.PendingCredit.empty());
  EXPECT_EQ(title.Cooldown, 0) << "the credit set-up gives the cooldown";
  Frame();
  EXPECT_TRUE(title.PendingCredit.empty());
  EXPECT_EQ(title.Cooldown, 30);
  ASSERT_NE(title.CreditLine1, nullptr);
  ASSERT_NE(title.CreditLine2, nullptr);
  Frames(25);
  // The panel is in place by now: the lines are shown at 20-pixel steps.
  EXPECT_EQ(QuadOf(title.CreditLine1.get()).anchorY, 360);
  EXPECT_EQ(QuadOf(title.CreditLine2.get()).anchorY, 380);
  EXPECT_EQ(QuadOf(title.CreditLine1.get()).anchorX, 50);
}

// Fast-forward renders one frame in 10, 30 or 200: a piece chosen in between must not free the
// credit lines the quads of the unrendered frames still show.
TEST_F(ScreenTest, ANewCreditKeepsTheOldLinesForTheQuadsOfUnrenderedFrames) {
  OnScreen(T::MusicRoom, 1);
  // Updates without a Render let quads pile up in the scene, as they do between two drawn frames
  // of fast-forward. Frame() is not used because the queue has to survive from one update to the
  // next.
  auto fastForward = [&](int frames, const InputState& held) {
    for (int i = 0; i < frames; ++i) {
      input.Inject(held);
      input.Poll();
      title.Update();
    }
  };
  fastForward(1, Ok());
  fastForward(40, {});  // the credit is set up and shown; the cooldown runs out
  const auto noted = testsupport::NoteQueuedPictures(*background.Scene);
  ASSERT_FALSE(QuadsOf(title.CreditLine1.get()).empty());
  const TKitTexture* before = title.CreditLine1.get();
  title.Cursor = 4;
  // The first update chooses the piece, the second replaces the lines. Quads queued before still
  // point at the old pictures, which must live until the Render at the end.
  fastForward(2, Ok());  // another piece, and its credit
  testsupport::ExpectQueuedPicturesAlive(noted);
  // As long as the old line is alive its address cannot be used again, so a different pointer
  // proves that a new line was made.
  EXPECT_NE(title.CreditLine1.get(), before);
  background.Scene->Render(nullptr);
}

TEST_F(ScreenTest, OkOnTheEmptyPositionsOnlySounds) {
  OnScreen(T::MusicRoom, 8);
  // The second frame sounds as well, since OK on an empty position sets no cooldown. The empty
  // music list also shows that the music playing is not stopped.
  for (int frame = 1; frame <= 2; ++frame) {
    Frame(Ok());
    EXPECT_TRUE(ConfirmPlayed());
  }
  EXPECT_TRUE(music.empty());
  EXPECT_TRUE(title.PendingCredit.empty());
}

TEST_F(ScreenTest, LeavingTheMusicRoomRestartsTheTitleMusic) {
  OnScreen(T::MusicRoom, 5);
  Frame(Cancel());
  EXPECT_EQ(title.Screen, T::SubMenu);
  EXPECT_EQ(title.Cursor, 0);
  EXPECT_EQ(music, (std::vector<std::string>{"release", "play 3"}));
  EXPECT_TRUE(CancelPlayed());
}

TEST_F(ScreenTest, TheTextPanelSlidesInOnlyOnTheFirstVisit) {
  OnScreen(T::MusicRoom, 0);
  struct Step {
    int frames;
    float x;
    int alpha;
  };
  // After 1, 10, 19, 20 frames shown.
  const Step steps[] = {{1, 87, 13}, {9, 60, 128}, {9, 33, 242}, {1, 30, 255}};
  // Each frame shown moves the panel 3 to the left from 90 and adds a twentieth of its opacity.
  // After 10 frames that is 90 − 30 = 60 and 127.5, drawn as 128; after 20 it rests at 30 with
  // 255.
  for (const Step& s : steps) {
    Frames(s.frames);
    const QueuedQuad panel = QuadOf(Else(20));
    EXPECT_EQ(panel.anchorX, s.x) << title.PanelFrames;
    EXPECT_EQ(panel.anchorY, 340);
    EXPECT_EQ(AlphaOf(panel.v[0].colour), s.alpha) << title.PanelFrames;
  }
  // Back to the sub-menu and in again: the panel is simply there.
  title.Screen = T::SubMenu;
  Frames(5);
  // Only Screen is written, so the count in PanelFrames lasts through the visit to the sub-menu.
  // Were it started again, this frame would show the panel at 87.
  title.Screen = T::MusicRoom;
  Frame();
  EXPECT_EQ(QuadOf(Else(20)).anchorX, 30);
}

TEST_F(ScreenTest, ShowMainMenuKeepsTheCursor) {
  OnScreen(T::MusicRoom, 2);
  // The argument becomes the cooldown as it is, and 0 is allowed. The cursor is left alone, so
  // whoever wants the first item has to set it.
  title.ShowMainMenu(0);
  EXPECT_EQ(title.Screen, T::MainMenu);
  EXPECT_EQ(title.Cursor, 2);
  EXPECT_EQ(title.Cooldown, 0);
  title.ShowMainMenu(30);
  EXPECT_EQ(title.Cooldown, 30);
}

// Back from play, a key still held does nothing until every menu key has been let go once;
// the cooldown given by the game over still counts as before.
TEST_F(ScreenTest, AKeyHeldFromPlayWaitsForItsRelease) {
  struct Case {
    const char* what;
    InputState held;
  };
  const Case cases[] = {
      {"OK", Ok()}, {"cancel", Cancel()}, {"down", Keys({Key::Down})}, {"OK by its key", Keys({Key::Z})}};
  for (const Case& c : cases) {
    OnScreen(T::MainMenu, 0);
    title.ShowMainMenu(0);
    // Sixty frames are far more than any cooldown set here, so it is the wait for release that
    // holds the key back, not a timer.
    Frames(60, c.held);
    EXPECT_EQ(title.Screen, T::MainMenu) << c.what;
    EXPECT_EQ(title.Cursor, 0) << c.what;
    EXPECT_TRUE(title.WaitingForRelease()) << c.what;
    // One frame with nothing held ends the wait. That frame does nothing else, and OK acts from
    // the next one on.
    Frame();
    EXPECT_FALSE(title.WaitingForRelease()) << c.what;
    Frame(Ok());
    EXPECT_EQ(title.Screen, T::MainGameConfirm) << c.what << ": pressed again, it acts";
  }
  // With nothing held the guard goes in the first frame; the game over's cooldown still runs.
  OnScreen(T::MainMenu, 0);
  title.ShowMainMenu(30);
  // The 28 frames bring the cooldown from 30 to 2 and have long ended the wait for release. The
  // first OK finds 1 and is refused; the second finds 0 and acts.
  Frames(28);
  EXPECT_FALSE(title.WaitingForRelease());
  Frame(Ok());
  EXPECT_EQ(title.Screen, T::MainMenu) << "the cooldown of 30 still runs";
  Frame(Ok());
  EXPECT_EQ(title.Screen, T::MainGameConfirm);
}

}  // namespace
}  // namespace titletest

namespace titletest {
namespace {

// Every screen of the list is made with the title and runs when its Screen names it; a number
// the list does not name has no screen, and a title frame on it draws nothing of one.
TEST_F(ScreenTest, EveryListedScreenIsMadeAndAnUnlistedNumberHasNone) {
  // The macro turns each entry of the screen list into its name, so a screen added to the list is
  // tested here without a change to this array.
  const TitleScreenId listed[] = {
#define LISTED_SCREEN(name, number) TTitle::name,
      ORBWEAVE_TITLE_SCREENS(LISTED_SCREEN)
#undef LISTED_SCREEN
  };
  for (const TitleScreenId id : listed) {
    if (id == TTitle::OptionsPage) continue;  // made only with an options host, which this title has not
    EXPECT_NE(title.Page(id), nullptr) << int(id);
  }
  EXPECT_EQ(title.Page(TTitle::OptionsPage), nullptr);
  // The number 1 has to stay out of the screen list for this part to mean anything. Page() gives
  // null for it, and a frame with OK held must get by without a page: no sound, no change of
  // screen.
  const auto unlisted = TitleScreenId(1);
  EXPECT_EQ(title.Page(unlisted), nullptr);
  OnScreen(unlisted, 0);
  Frame(Ok());
  EXPECT_EQ(title.Screen, unlisted);
  EXPECT_FALSE(ConfirmPlayed());
}

}  // namespace
}  // namespace titletest
