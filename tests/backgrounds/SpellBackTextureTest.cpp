// Picture layers: scroll types, wrapping, which tiles are queued, the cross-fade and its rounding,
// all checked on the quads the layer leaves in the scene's world queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "Fixtures.h"
#include "backgrounds/SpellBackTexture.h"
#include "backgrounds/TextureList.h"

using bgtest::TempDir;
using bgtest::WriteSolidBmp;

namespace {

// Back pictures 3 and 5 are 256 × 256, 7 is 64 × 32; 9 is absent.
class LayerTest : public ::testing::Test {
 protected:
  // googletest runs this once before the first test of the suite, so the bitmaps are written and
  // decoded one time and all the tests share the result. The files must be on disk before LoadAll.
  // Picture 9 gets no file, which leaves its slot null for the missing-picture test.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    WriteSolidBmp(dir_->Path() / "data/Graphic/Back/3.bmp", 256, 256, 0x204080);
    WriteSolidBmp(dir_->Path() / "data/Graphic/Back/5.bmp", 256, 256, 0x806020);
    WriteSolidBmp(dir_->Path() / "data/Graphic/Back/7.bmp", 64, 32, 0x008000);
    table_ = new TTextureList(dir_->Str());
    table_->LoadAll();
  }
  static void TearDownTestSuite() {
    delete table_;
    delete dir_;
  }

  TKitTexture* Back(int n) const { return table_->Get(TextureKind::Back, n); }
  // One frame as the background runs it, with the queue emptied first.
  const std::vector<QueuedQuad>& Frame() {
    // Render comes first because it clears the quads of the frame before; without it they would
    // pile up and the counts would be wrong. Moving before drawing means the quads show the
    // position after this frame's step. The result is a reference, so a test that needs the quads
    // beyond the next frame has to copy them.
    scene.Render(nullptr);
    layer.Move();
    layer.Draw();
    return scene.WorldQueue();
  }
  // Leaves out Move, so a centre set by hand is drawn exactly where it was put.
  const std::vector<QueuedQuad>& DrawOnly() {
    scene.Render(nullptr);
    layer.Draw();
    return scene.WorldQueue();
  }
  // A picture with its fade already over, at the given centre.
  void ShowSteady(int picture, float x, float y) {
    // The overrides must follow SetPicture, which restarts the fade at 60 frames and puts the
    // centre back at half the tile size.
    layer.SetPicture(picture, 0, 255);
    layer.FadeFrames = 0;
    layer.X = x;
    layer.Y = y;
  }

  static TempDir* dir_;
  static TTextureList* table_;
  // The order of these members matters: the context takes the addresses of scene and field, and
  // the layer is built from the context. Each test gets a new set, so speeds and pictures don't
  // leak between tests.
  TSXScene scene{nullptr, "Scene2"};
  TPlayField field;
  LayerContext context{table_, &scene, &field};
  TSpellBackTexture layer{context};
};
TempDir* LayerTest::dir_ = nullptr;
TTextureList* LayerTest::table_ = nullptr;

using Point = std::pair<float, float>;
// Keeps the queue order, so comparing two lists checks the drawing order as well as the positions.
std::vector<Point> Centres(const std::vector<QueuedQuad>& quads) {
  std::vector<Point> out;
  for (const QueuedQuad& q : quads) out.emplace_back(q.anchorX, q.anchorY);
  return out;
}
// Alpha is the top byte of the colour; the first corner stands for the whole quad.
uint8_t Alpha(const QueuedQuad& q) {
  return uint8_t(q.v[0].colour >> 24);
}

}  // namespace

TEST_F(LayerTest, StartsEmptyAndDrawsNothing) {
  EXPECT_EQ(layer.LayerPicture, -1);
  EXPECT_EQ(layer.PreviousPicture, -1);
  EXPECT_TRUE(Frame().empty());
}

// The centre is half of the 64 × 32 tile, hence (32, 16), and the fade starts at its full 60
// frames even though no picture was there before.
TEST_F(LayerTest, SetPictureCentresTheMainTileAndTakesTheScrollSpeed) {
  layer.SetPicture(7, 6, 180);
  EXPECT_EQ(layer.LayerPicture, 7);
  EXPECT_EQ(layer.TileWidth, 64);
  EXPECT_EQ(layer.TileHeight, 32);
  EXPECT_FLOAT_EQ(layer.X, 32);
  EXPECT_FLOAT_EQ(layer.Y, 16);
  EXPECT_EQ(layer.LayerAlpha, 180);
  EXPECT_EQ(layer.ScrollType, 6);
  EXPECT_EQ(layer.FadeFrames, 60);
  EXPECT_FLOAT_EQ(layer.SpeedX, 2);
  EXPECT_FLOAT_EQ(layer.SpeedY, 2.8f);
}

// Types 11 to 18 are types 1 to 8 at three times the speed, for example (2, −2.8) becomes (6,
// −8.4). The 99 set before each call exposes a type that fails to write its speed, including type
// 0, which has to write zeros.
TEST_F(LayerTest, ScrollTypesSetTheirSpeeds) {
  const struct {
    int type;
    float x, y;
  } cases[] = {{0, 0, 0},    {1, 0, 4},      {2, 0, 4},      {3, -4, 0},     {4, 4, 0},      {5, 2, -2.8f},
               {6, 2, 2.8f}, {7, -2, 2.8f},  {8, -2, -2.8f}, {11, 0, 12},    {12, 0, 12},    {13, -12, 0},
               {14, 12, 0},  {15, 6, -8.4f}, {16, 6, 8.4f},  {17, -6, 8.4f}, {18, -6, -8.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    layer.SpeedX = layer.SpeedY = 99;
    layer.SetPicture(3, c.type, 255);
    EXPECT_FLOAT_EQ(layer.SpeedX, c.x);
    EXPECT_FLOAT_EQ(layer.SpeedY, c.y);
  }
}

// Picture 3 is set again with type 7 in each round, so every type starts from the same known
// speed.
TEST_F(LayerTest, TypesWithoutASpeedKeepThePreviousOne) {
  for (int type : {9, 10, 19, 20, 200}) {
    SCOPED_TRACE(type);
    layer.SetPicture(3, 7, 255);  // (−2, 2.8)
    layer.SetPicture(5, type, 255);
    EXPECT_FLOAT_EQ(layer.SpeedX, -2);
    EXPECT_FLOAT_EQ(layer.SpeedY, 2.8f);
  }
}

TEST_F(LayerTest, Type9ScrollsOnWithTheKeptSpeedWhileType20StandsStill) {
  layer.SetPicture(3, 4, 255);
  layer.SetPicture(5, 9, 255);
  layer.Move();
  EXPECT_FLOAT_EQ(layer.X, 132);
  EXPECT_FLOAT_EQ(layer.Y, 128);

  // Setting a picture also recentres the layer: X goes from 132 back to 128 before the fifty
  // moves.
  layer.SetPicture(3, 20, 255);
  for (int i = 0; i < 50; ++i) layer.Move();
  EXPECT_FLOAT_EQ(layer.X, 128);
  EXPECT_FLOAT_EQ(layer.Y, 128);
  EXPECT_FLOAT_EQ(layer.SpeedX, 4);  // kept, just not applied
}

// The wrap happens only strictly beyond the tile size: 128 + 32 × 4 = 256 stays, and the next step
// gives 260 − 256 = 4.
TEST_F(LayerTest, Type4WrapsAfterTheThirtyThirdMove) {
  layer.SetPicture(3, 4, 255);
  EXPECT_FLOAT_EQ(layer.X, 128);
  for (int i = 0; i < 32; ++i) layer.Move();
  EXPECT_FLOAT_EQ(layer.X, 256);  // not beyond the tile yet
  layer.Move();
  EXPECT_FLOAT_EQ(layer.X, 4);
  EXPECT_FLOAT_EQ(layer.Y, 128);
}

// Both speeds are negative and 8.4 does not divide 32, so the wraps land on changing fractions.
// The upper bounds are inclusive because a centre exactly at the tile size is not wrapped.
TEST_F(LayerTest, WrapWorksInEveryDirection) {
  layer.SetPicture(7, 18, 255);  // (−6, −8.4) on a 64 × 32 tile
  for (int i = 0; i < 500; ++i) {
    layer.Move();
    ASSERT_GE(layer.X, 0);
    ASSERT_LE(layer.X, 64);
    ASSERT_GE(layer.Y, 0);
    ASSERT_LE(layer.Y, 32);
  }
}

// With the centre below 128 the main tile's top edge, Y − 128, leaves a gap at the top that the
// tile above fills. At exactly 128 there is no gap and no such tile.
TEST_F(LayerTest, Type5DrawsTheTileAboveOnlyWhileTheCentreIsInTheLowerHalf) {
  layer.SetPicture(3, 5, 255);
  layer.FadeFrames = 0;
  int framesWithAbove = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    const auto centres = Centres(Frame());
    const Point above{layer.X, layer.Y - 256};
    const bool hasAbove = std::find(centres.begin(), centres.end(), above) != centres.end();
    EXPECT_EQ(hasAbove, layer.Y > 128) << "frame " << frame << " y " << layer.Y;
    framesWithAbove += hasAbove;
  }
  // 128 + 240 = 368, less one tile width of 256, gives 112.
  EXPECT_FLOAT_EQ(layer.X, 128 + 2 * 120 - 256);  // wrapped once
  EXPECT_GT(framesWithAbove, 0);
  EXPECT_LT(framesWithAbove, 120);
}

// Neighbours depend on which half of the tile the centre is in: left and above need it past 128,
// while right and below are dropped at 256. SIDEWAYS adds a second tile to the right, centred at
// 128 + 512 = 640. The lists are compared in order, so reordering the draws fails here too.
TEST_F(LayerTest, TilesCoverAroundTheCentreByTheTileRules) {
  const float W = 256, H = 256;
  const struct {
    float x, y;
    ShotMode shotMode;
    std::vector<Point> tiles;  // in drawing order
  } cases[] = {
      {128, 128, ShotMode::VERTICAL, {{128, 128}, {128, 128 + H}, {128 + W, 128}, {128 + W, 128 + H}}},
      {200,
       200,
       ShotMode::VERTICAL,
       {{200, 200},
        {200, 200 - H},
        {200, 200 + H},
        {200 - W, 200},
        {200 + W, 200},
        {200 + W, 200 - H},
        {200 - W, 200 - H},
        {200 + W, 200 + H}}},
      // The lower-left corner tile asks for the centre in the upper half.
      {200,
       100,
       ShotMode::VERTICAL,
       {{200, 100}, {200, 100 + H}, {200 - W, 100}, {200 + W, 100}, {200 + W, 100 + H}, {200 - W, 100 + H}}},
      {256, 256, ShotMode::VERTICAL, {{256, 256}, {256, 256 - H}, {256 - W, 256}, {256 - W, 256 - H}}},
      {128,
       128,
       ShotMode::SIDEWAYS,
       {{128, 128}, {128, 128 + H}, {128 + W, 128}, {128 + W, 128 + H}, {128 + 2 * W, 128}}},
      {256, 256, ShotMode::SLANT, {{256, 256}, {256, 256 - H}, {256 - W, 256}, {256 - W, 256 - H}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " mode " << int(c.shotMode));
    field.ShotMode = c.shotMode;
    ShowSteady(3, c.x, c.y);
    EXPECT_EQ(Centres(DrawOnly()), c.tiles);
  }
}

// Corners are offsets from the anchor, ±32 and ±16 for the 64 × 32 picture, in the order upper
// left, upper right, lower left, lower right. The texture coordinates end at the picture's own
// MaxU and MaxV, not at a fixed 1.
TEST_F(LayerTest, QuadsAreWorldQueueScreenPixelsAtDepthZero) {
  field.PlayFieldOriginX = 77;  // a shaken play field must not move the layers
  field.PlayFieldOriginY = -9;
  ShowSteady(7, 10, 20);
  const auto& quads = DrawOnly();
  ASSERT_FALSE(quads.empty());
  EXPECT_TRUE(scene.ScreenQueue().empty());
  const QueuedQuad& q = quads.front();
  EXPECT_FLOAT_EQ(q.anchorX, 10);
  EXPECT_FLOAT_EQ(q.anchorY, 20);
  EXPECT_FLOAT_EQ(q.z, 0);
  EXPECT_FALSE(q.screenSpace);
  EXPECT_TRUE(q.bilinear);
  EXPECT_EQ(q.blend, BlendAlpha);
  EXPECT_EQ(q.texture, Back(7));
  const float expect[4][4] = {{-32, -16, 0, 0},
                              {32, -16, Back(7)->MaxU, 0},
                              {-32, 16, 0, Back(7)->MaxV},
                              {32, 16, Back(7)->MaxU, Back(7)->MaxV}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(q.v[i].x, expect[i][0]);
    EXPECT_FLOAT_EQ(q.v[i].y, expect[i][1]);
    EXPECT_FLOAT_EQ(q.v[i].u, expect[i][2]);
    EXPECT_FLOAT_EQ(q.v[i].v, expect[i][3]);
    EXPECT_EQ(q.v[i].colour, 0xFFFFFFFFu);
  }
}

// Sixty frames let picture 3 finish its own fade before it becomes the old one. The old tile is
// queued first, so the new picture blends over it.
TEST_F(LayerTest, CrossFadeHalfwayDrawsBothPicturesAtHalfTheirAlpha) {
  layer.SetPicture(3, 0, 200);
  for (int i = 0; i < 60; ++i) Frame();
  layer.SetPicture(5, 0, 100);
  EXPECT_EQ(layer.PreviousPicture, 3);
  EXPECT_EQ(layer.PreviousAlpha, 200);

  // First frame of the fade: new picture at Round(1/60 × 100) = 2, old at Round(59/60 × 200).
  auto quads = Frame();
  ASSERT_GE(quads.size(), 2u);
  EXPECT_EQ(quads[0].texture, Back(3));
  EXPECT_EQ(Alpha(quads[0]), 197);
  EXPECT_EQ(quads[1].texture, Back(5));
  EXPECT_EQ(Alpha(quads[1]), 2);

  // The loop runs frames 2 to 29, which makes the next call the 30th: 30/60 × 200 = 100 and 30/60
  // × 100 = 50.
  for (int i = 2; i < 30; ++i) Frame();
  quads = Frame();  // 30 frames in
  ASSERT_GE(quads.size(), 2u);
  EXPECT_EQ(quads[0].texture, Back(3));
  EXPECT_EQ(Alpha(quads[0]), 100);
  EXPECT_FLOAT_EQ(quads[0].anchorX, layer.X);  // one tile of the old picture, at the centre
  EXPECT_FLOAT_EQ(quads[0].anchorY, layer.Y);
  for (size_t i = 1; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i].texture, Back(5));
    EXPECT_EQ(Alpha(quads[i]), 50);
  }

  // At the 60th frame the old tile is still queued, though at alpha 0; it leaves the queue only on
  // the 61st.
  for (int i = 31; i < 60; ++i) Frame();
  quads = Frame();  // 60th: old picture at alpha 0, new at full
  EXPECT_EQ(Alpha(quads[0]), 0);
  EXPECT_EQ(Alpha(quads[1]), 100);
  quads = Frame();  // fade over: the old picture is gone
  for (const QueuedQuad& q : quads) {
    EXPECT_EQ(q.texture, Back(5));
    EXPECT_EQ(Alpha(q), 100);
  }
}

// With no previous picture there is no old tile to fade out, so every quad belongs to the new one.
TEST_F(LayerTest, FirstPictureFadesInFromNothing) {
  layer.SetPicture(3, 0, 255);
  const auto quads = Frame();
  ASSERT_FALSE(quads.empty());
  for (const QueuedQuad& q : quads) {
    EXPECT_EQ(q.texture, Back(3));
    EXPECT_EQ(Alpha(q), 4);  // Round(255 / 60) = Round(4.25)
  }
}

// Ten frames in, picture 3 is still fading, yet the null slot empties the layer in the same call
// and the next frame queues neither picture.
TEST_F(LayerTest, AMissingPictureEmptiesTheLayerAtOnceWithoutFade) {
  layer.SetPicture(3, 4, 255);
  for (int i = 0; i < 10; ++i) Frame();
  layer.SetPicture(9, 4, 255);
  EXPECT_EQ(layer.LayerPicture, -1);
  EXPECT_TRUE(Frame().empty());

  // The Back list has slots 0 to 61, so 161 has no slot at all.
  layer.SetPicture(61 + 100, 0, 255);  // beyond the list: the same
  EXPECT_EQ(layer.LayerPicture, -1);
}

// The cleared picture stays in PreviousPicture but is not drawn while LayerPicture is −1. The next
// SetPicture copies that −1 into PreviousPicture, which is what keeps picture 3 from fading out
// under picture 5.
TEST_F(LayerTest, ClearingTheLayerRemovesThePictureAtOnce) {
  layer.SetPicture(3, 1, 255);
  Frame();
  layer.SetPicture(-1, 0, 0);
  EXPECT_EQ(layer.LayerPicture, -1);
  EXPECT_EQ(layer.PreviousPicture, 3);
  EXPECT_TRUE(Frame().empty());
  // A later picture fades in; the cleared one does not come back.
  layer.SetPicture(5, 0, 120);
  EXPECT_EQ(layer.PreviousPicture, -1);
  for (const QueuedQuad& q : Frame()) EXPECT_EQ(q.texture, Back(5));
}

// Exact halves go to the even neighbour: 3 × 10 / 60 = 0.5 gives 0, 9 × 10 / 60 = 1.5 gives 2, and
// 2 × 255 / 60 = 8.5 gives 8. The result must hold even where part/60 has no exact binary form, as
// with 46/60 × 165 = 126.5, which gives 126.
TEST_F(LayerTest, FadeAlphaRoundsHalvesToEven) {
  const struct {
    int part, alpha, expect;
  } cases[] = {{3, 10, 0},     {9, 10, 2},     {30, 1, 0},   {30, 3, 2},     {11, 150, 28},
               {46, 165, 126}, {42, 45, 32},   {21, 90, 32}, {60, 255, 255}, {0, 255, 0},
               {1, 255, 4},    {30, 255, 128}, {2, 255, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(TSpellBackTexture::FadeAlpha(c.part, uint8_t(c.alpha)), c.expect)
        << c.part << "/60 × " << c.alpha;
}

// Values are clamped before they are narrowed to a byte; plain truncation would turn an alpha of
// 400 into 144 and −3 into 253.
TEST_F(LayerTest, OutOfRangeScriptValuesAreHeldToAByte) {
  layer.SetPicture(3, -5, 400);
  EXPECT_EQ(layer.ScrollType, 0);
  EXPECT_EQ(layer.LayerAlpha, 255);
  layer.SetPicture(3, 999, -3);
  EXPECT_EQ(layer.ScrollType, 255);  // stands still
  EXPECT_EQ(layer.LayerAlpha, 0);
}

// Without a table every picture counts as missing, so SetPicture leaves −1 and the later Move and
// Draw calls must cope with a layer that never had a tile.
TEST(LayerWithoutTable, DrawsAndMovesNothingHarmfully) {
  TSXScene scene(nullptr, "Scene2");
  const TPlayField field;
  LayerContext context{nullptr, &scene, &field};
  TSpellBackTexture layer(context);
  layer.SetPicture(3, 4, 255);
  EXPECT_EQ(layer.LayerPicture, -1);
  layer.Move();
  layer.Draw();
  EXPECT_TRUE(scene.WorldQueue().empty());
}
