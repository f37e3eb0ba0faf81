// The three dialogue layouts: the window sliding in, portraits per layout (from the boss table in
// the vertical one, the back table sideways, where number 0 also shows), the text after the
// window is in place and in the text colour, and the adventure panel with its twelve lines.
#include "StateFixture.h"

namespace statetest {
namespace {

// Every test sets the layout through field.ShotMode and mode, fills state.Overlays, runs frames
// and then inspects the queued quads. Quads are matched by texture pointer, so each table entry
// needs a picture of its own.
class DialoguePageTest : public StateTest {
 protected:
  DialoguePageTest() {
    // Boss pictures 200 + n wide, back pictures 400 + n wide: each quad tells its picture.
    textures.EnemyBossTextures.resize(31);
    // Valid numbers are 0 to 30 for boss pictures and 0 to 61 for back pictures; the sideways
    // test's portrait 35 exists only in the back table.
    for (int n = 0; n < 31; ++n) textures.EnemyBossTextures[size_t(n)] = MakePicture(200 + n, 30);
    textures.BackTextures.resize(62);
    for (int n = 0; n < 62; ++n) textures.BackTextures[size_t(n)] = MakePicture(400 + n, 30);
    for (int i = 0; i < TStageOverlays::LinePictureCount; ++i)
      state.Overlays.LinePictures[size_t(i)] = MakePicture(100 + i, 20);
    // The slide and the fade both run from this count, so starting at 0 makes the frame numbers in
    // the tests absolute.
    state.Overlays.WindowFrames = 0;
  }

  TKitTexture* Boss(int n) { return textures.EnemyBossTextures[size_t(n)].get(); }
  TKitTexture* Back(int n) { return textures.BackTextures[size_t(n)].get(); }
  TKitTexture* Line(int i) { return state.Overlays.LinePictures[size_t(i)].get(); }
  // Keeps the drawing order and returns copies, so a result stays usable after later frames. An
  // empty result means the picture was not drawn.
  std::vector<QueuedQuad> QuadsOfTexture(const TKitTexture* t) {
    std::vector<QueuedQuad> found;
    for (const QueuedQuad& q : Quads())
      if (q.texture == t) found.push_back(q);
    return found;
  }
};

TEST_F(DialoguePageTest, NovelWindowSlidesInOverTwentyFrames) {
  mode = RunnerMode::ModeNovel;
  struct Step {
    int frame;
    float x;
    int alpha;
  };
  // The window moves 3 per frame from 90 to 30 while alpha rises as 255 * frame / 20, rounded:
  // frame 1 gives 87 and 12.75, so 13; frame 10 gives 60 and 127.5, so 128. From frame 20 both
  // hold.
  const Step steps[] = {{1, 87, 13}, {10, 60, 128}, {19, 33, 242}, {20, 30, 255}, {40, 30, 255}};
  int shown = 0;
  for (const Step& s : steps) {
    // Steps name absolute frames, so only the difference is run: 1, 9, 9, 1 and 20 frames.
    Frames(s.frame - shown);
    shown = s.frame;
    EXPECT_EQ(state.Overlays.WindowFrames, s.frame);
    const std::vector<QueuedQuad> window = QuadsOf(20);
    ASSERT_EQ(window.size(), 1u) << s.frame;
    EXPECT_EQ(window[0].anchorX, s.x) << s.frame;
    EXPECT_EQ(window[0].anchorY, 340);
    EXPECT_EQ(AlphaOf(window[0].v[0].colour), s.alpha) << s.frame;
    EXPECT_EQ(AlphaOf(window[0].v[2].colour), s.alpha) << "not shaded";
  }
}

TEST_F(DialoguePageTest, NovelTextFollowsTheWindowInItsColour) {
  mode = RunnerMode::ModeNovel;
  state.Overlays.TextColour = 0xFFFFE0A0;
  Frames(20);
  EXPECT_TRUE(QuadsOfTexture(Line(0)).empty()) << "frame 20: the window is still arriving";
  // Frame 21 is the first with text, although the window already reached its final place at frame
  // 20.
  Frame();
  for (int i = 0; i < 3; ++i) {
    const std::vector<QueuedQuad> line = QuadsOfTexture(Line(i));
    ASSERT_EQ(line.size(), 1u) << i;
    EXPECT_EQ(line[0].anchorX, 50);
    EXPECT_EQ(line[0].anchorY, 360 + 30 * i);
    EXPECT_EQ(line[0].v[0].colour, 0xFFFFE0A0u);
    EXPECT_EQ(line[0].v[3].colour, 0xFFFFE0A0u);
  }
  EXPECT_TRUE(QuadsOfTexture(Line(3)).empty()) << "novel pages use three lines";
  // A missing line leaves its row empty; the others keep their rows.
  state.Overlays.LinePictures[1].reset();
  Frame();
  EXPECT_EQ(QuadsOfTexture(Line(2))[0].anchorY, 420);
  // A colour with alpha 0 draws the text invisible.
  state.Overlays.TextColour = 0x00FFFFFF;
  Frame();
  EXPECT_EQ(AlphaOf(QuadsOfTexture(Line(0))[0].v[0].colour), 0);
}

TEST_F(DialoguePageTest, VerticalPortraitsComeFromTheBossTableWithTheWindowsAlpha) {
  mode = RunnerMode::ModeNovel;
  state.Overlays.PortraitCentre = 12;
  state.Overlays.PortraitLeft = 0;  // a sprite number: not a portrait here
  state.Overlays.PortraitRight = 15;
  Frames(10);
  EXPECT_TRUE(QuadsOfTexture(Boss(0)).empty());
  const std::vector<QueuedQuad> centre = QuadsOfTexture(Boss(12));
  const std::vector<QueuedQuad> right = QuadsOfTexture(Boss(15));
  ASSERT_EQ(centre.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(centre[0].anchorX, 150);
  EXPECT_EQ(centre[0].anchorY, 150);
  EXPECT_EQ(right[0].anchorX, 300);
  EXPECT_EQ(AlphaOf(centre[0].v[0].colour), 128) << "the window's alpha at frame 10";
  state.Overlays.PortraitLeft = 11;
  // This is frame 11, before any text is drawn, so the window has to be the last quad.
  Frame();
  EXPECT_EQ(QuadsOfTexture(Boss(11))[0].anchorX, 0);
  // Portraits lie under the window.
  EXPECT_EQ(Quads().back().texture, Else(20));
}

TEST_F(DialoguePageTest, SidewaysLayoutShowsBackPictureAndTallPortraitsOnceTheWindowIsIn) {
  field.ShotMode = ShotMode::SIDEWAYS;
  mode = RunnerMode::ModeNovel;
  state.Overlays.BackPicture = 25;
  state.Overlays.PortraitLeft = 0;  // shown in this layout
  // -1 means no portrait in this layout, since 0 is a real picture here.
  state.Overlays.PortraitCentre = -1;
  state.Overlays.PortraitRight = 35;
  Frames(20);
  // The two 25s are different pictures: QuadsOf(25) finds the side panel, Back(25) the back
  // picture.
  EXPECT_TRUE(QuadsOf(25).empty()) << "no side panel sideways";
  ASSERT_EQ(QuadsOfTexture(Back(25)).size(), 1u);
  EXPECT_EQ(QuadsOfTexture(Back(25))[0].anchorX, 0);
  EXPECT_EQ(QuadsOfTexture(Back(25))[0].v[0].colour, 0xFFFFFFFFu);
  EXPECT_TRUE(QuadsOfTexture(Back(0)).empty()) << "portraits wait for the window";
  EXPECT_TRUE(QuadsOfTexture(Line(0)).empty());
  Frame();
  const std::vector<QueuedQuad> left = QuadsOfTexture(Back(0));
  const std::vector<QueuedQuad> right = QuadsOfTexture(Back(35));
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(left[0].anchorX, 60);
  EXPECT_EQ(left[0].anchorY, 0);
  EXPECT_EQ(right[0].anchorX, 340);
  EXPECT_EQ(AlphaOf(left[0].v[0].colour), 255);
  EXPECT_EQ(QuadsOfTexture(Line(2))[0].anchorY, 420);
  // Order: back picture, portraits, window, text.
  EXPECT_EQ(Quads().front().texture, Back(25));
  // Back picture, left and right portrait take indices 0 to 2, which puts the window at 3; a
  // portrait drawn for the centre's -1 would shift it.
  EXPECT_EQ(Quads()[3].texture, Else(20));
}

TEST_F(DialoguePageTest, AdventurePanelAndTwelveLines) {
  mode = RunnerMode::ModeAdv;
  // Both numbers name existing pictures, so their absence below is due to the adventure layout and
  // not to an empty table entry.
  state.Overlays.PortraitCentre = 12;
  state.Overlays.BackPicture = 25;
  // Same twenty-frame ramp, but up to 68: frame 1 gives 3.4, so 3; frame 19 gives 64.6, so 65.
  const std::pair<int, int> alphas[] = {{1, 3}, {10, 34}, {19, 65}, {20, 68}, {30, 68}};
  int shown = 0;
  for (auto [frame, alpha] : alphas) {
    Frames(frame - shown);
    shown = frame;
    const std::vector<QueuedQuad> panel = QuadsOf(19);
    ASSERT_EQ(panel.size(), 1u) << frame;
    EXPECT_EQ(panel[0].anchorX, 50);
    EXPECT_EQ(panel[0].anchorY, 40);
    EXPECT_EQ(AlphaOf(panel[0].v[0].colour), alpha) << frame;
    // Checks both directions: no text up to frame 20, text at frame 30.
    EXPECT_EQ(QuadsOfTexture(Line(0)).empty(), frame <= 20) << frame;
  }
  for (int i = 0; i < 12; ++i) EXPECT_EQ(QuadsOfTexture(Line(i))[0].anchorY, 110 + 30 * i) << i;
  EXPECT_TRUE(QuadsOfTexture(Boss(12)).empty()) << "no portraits on an adventure page";
  EXPECT_TRUE(QuadsOfTexture(Back(25)).empty()) << "and no back picture";
  EXPECT_EQ(QuadsOf(25).size(), 1u) << "the side panel is still drawn under it";
}

TEST_F(DialoguePageTest, NoPageInTheLayoutsThatHaveNone) {
  struct Case {
    ShotMode shotMode;
    RunnerMode runnerMode;
  };
  const Case cases[] = {{ShotMode::SLANT, RunnerMode::ModeNovel},
                        {ShotMode::SLANT, RunnerMode::ModeAdv},
                        {ShotMode::SIDEWAYS, RunnerMode::ModeAdv},
                        {ShotMode::VERTICAL, RunnerMode::ModeGame}};
  for (const Case& c : cases) {
    field.ShotMode = c.shotMode;
    mode = c.runnerMode;
    // Each case starts from 0 again, so a count left by one case cannot affect the next.
    state.Overlays.WindowFrames = 0;
    Frame();
    EXPECT_TRUE(QuadsOf(20).empty());
    EXPECT_TRUE(QuadsOf(19).empty());
    EXPECT_EQ(state.Overlays.WindowFrames, 0) << "nothing drawn, nothing counted";
  }
}

TEST_F(DialoguePageTest, AClosedWindowDrawnOnceMoreIsInvisible) {
  mode = RunnerMode::ModeNovel;
  // One step up from -1 is 0, where the ramp gives 255 * 0 / 20 = 0: the window is still queued,
  // but with alpha 0.
  state.Overlays.WindowFrames = -1;
  Frame();
  EXPECT_EQ(AlphaOf(QuadsOf(20)[0].v[0].colour), 0);
}

}  // namespace
}  // namespace statetest
