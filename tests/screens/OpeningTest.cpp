// The opening: its alpha ramps, the spinning (and mirrored) logo, its length without input and
// the first-frame exit, and the hand-over to the title with the title's cooldown.
#include <cmath>

#include "TitleFixture.h"

namespace titletest {
namespace {

// Drives the opening by itself, frame by frame, and keeps the title beside it so that tests can
// read what the hand-over wrote there.
class OpeningTest : public ScreenTest {
 protected:
  // Members are built before this body runs, so the 280 × 200 picture replaces whatever the
  // constructor left in Logo. Its half width of 140 and height of 200 are the figures the vertex
  // checks use.
  OpeningTest() {
    opening.Logo = MakePicture(280, 200);
    app.AppMode = AppMode::Opening;
  }

  void OpeningFrame(const InputState& held = {}) {
    // Rendering first empties the queue, so after Update it holds this frame's quads alone. Poll
    // has to follow Inject, or Update would see the previous frame's input.
    background.Scene->Render(nullptr);
    input.Inject(held);
    input.Poll();
    ended = opening.Update();
  }

  bool ended = false;  // the last frame said the opening is over
  TOpening opening{app, title, textures, background, input, ""};
};

TEST(OpeningAlpha, FadesInOverThirtyFramesAndOutAfter150) {
  // The ramp is frame × 255 / 30 with halves going to even: frame 1 gives 8.5 → 8, frame 15 gives
  // 127.5 → 128. After 150 the same ramp runs on 180 − frame, and 181 stays at 0.
  const std::pair<int, int> cases[] = {{1, 8},     {2, 17},    {15, 128},  {29, 246}, {30, 255}, {100, 255},
                                       {150, 255}, {151, 246}, {165, 128}, {179, 8},  {180, 0},  {181, 0}};
  for (auto [frame, alpha] : cases) EXPECT_EQ(TOpening::LogoAlpha(frame), alpha) << frame;
}

TEST_F(OpeningTest, AMissingLogoFileLeavesTheCardBlank) {
  testing::internal::CaptureStderr();
  TOpening blank(app, title, textures, background, input, "/nonexistent-orbweave-data/9.bmp");
  (void)testing::internal::GetCapturedStderr();
  EXPECT_EQ(blank.Logo, nullptr);
  EXPECT_EQ(blank.Frames, 0);
}

TEST_F(OpeningTest, WithoutInputItLasts181Frames) {
  for (int frame = 1; frame <= 180; ++frame) {
    OpeningFrame();
    ASSERT_FALSE(ended) << frame;
  }
  OpeningFrame();
  EXPECT_EQ(opening.Frames, 181);
  EXPECT_TRUE(ended);
  EXPECT_EQ(title.Screen, TTitle::MainMenu);
  EXPECT_EQ(title.Cooldown, 30);
  EXPECT_EQ(AlphaOf(QuadOf(opening.Logo.get()).v[0].colour), 0) << "invisible in its last frame";
}

TEST_F(OpeningTest, HoldingShotEndsItOnItsFirstFrame) {
  // A screen other than the main menu, so the check below proves that the opening set it.
  title.Screen = TTitle::MusicRoom;
  OpeningFrame(Ok());
  EXPECT_EQ(opening.Frames, 1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(title.Screen, TTitle::MainMenu);
  EXPECT_EQ(title.Cooldown, 30) << "so the same press does not act on the title";
}

TEST_F(OpeningTest, TheShotPadButtonEndsItToo) {
  app.ShotButton = 7;
  InputState held;
  held.padButtons.set(7);
  OpeningFrame(held);
  EXPECT_TRUE(ended);
}

TEST_F(OpeningTest, BackgroundThenTheLogoTurningAboutItsVerticalAxis) {
  for (int frame = 1; frame <= 60; ++frame) {
    OpeningFrame();
    ASSERT_EQ(Quads().size(), 2u);
    const QueuedQuad& back = Quads()[0];
    EXPECT_EQ(back.texture, Back(30));
    EXPECT_EQ(back.v[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(back.anchorX, 0);

    const QueuedQuad& logo = Quads()[1];
    ASSERT_EQ(logo.texture, opening.Logo.get());
    EXPECT_EQ(logo.anchorX, 300);
    EXPECT_EQ(logo.anchorY, 200);
    EXPECT_EQ(logo.blend, BlendAlpha);
    // A tenth of a radian per frame: at frame 10 the cosine is 0.54, which puts the edges at about
    // ∓75.6.
    const double k = std::cos(frame / 10.0);
    EXPECT_NEAR(logo.v[0].x, -k * 140, 1e-3) << frame;
    EXPECT_NEAR(logo.v[1].x, k * 140, 1e-3) << frame;
    EXPECT_EQ(logo.v[0].y, 0);
    EXPECT_EQ(logo.v[2].y, 200);
    EXPECT_EQ(logo.v[0].u, 0);
    EXPECT_EQ(logo.v[1].u, opening.Logo->MaxU);
    EXPECT_EQ(AlphaOf(logo.v[3].colour), TOpening::LogoAlpha(frame));
    EXPECT_EQ(logo.v[3].colour & 0xFFFFFF, 0xFFFFFFu);
  }
}

TEST_F(OpeningTest, MirroredWhileTheCosineIsNegative) {
  // At frame 20 the cosine of 2 is about −0.416, so the left texture edge stands near +58 and the
  // right one near −58.
  for (int frame = 1; frame <= 20; ++frame) OpeningFrame();
  const QueuedQuad& logo = Quads()[1];
  EXPECT_GT(logo.v[0].x, 0) << "the left-hand texture edge lies right of the anchor";
  EXPECT_LT(logo.v[1].x, 0);
}

}  // namespace
}  // namespace titletest
