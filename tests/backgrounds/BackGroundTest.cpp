// The stage background, headless: set-ups A, B and C, the flow of the 11 copies, adventure mode,
// the reset to a plain scene, the stage-type table, and the frame's present.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Fixtures.h"
#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"

using bgtest::TempDir;

namespace {

constexpr double Pi = 3.14159265358979323846;

// The files and the texture table are made once and shared by the whole suite, while each test
// gets its own field, device and background. A test may therefore change bg freely, but a change
// to the table would reach the tests after it.
class BackGroundTest : public ::testing::Test {
 protected:
  // The files have to be on disk before LoadAll reads the folder. GoogleTest runs this before it
  // constructs the first fixture object, so bg's initialiser below can already use dir_ and
  // table_.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const auto sx = dir_->Path() / "data/Graphic/SX";
    bgtest::WriteQuadMesh(sx / "777.sx", 1.0f);  // 6 vertices, 2 of them duplicates
    bgtest::WriteQuadMesh(sx / "3dback_l3.sx", 2.0f);
    // Textures: a white texel (the key) at (0, 0); 97tex is wider so the files can be told apart.
    bgtest::WriteBmp(sx / "22tex.bmp", 4, 4, [](int x, int y) { return x + y == 0 ? 0xFFFFFFu : 0x3060A0u; });
    bgtest::WriteBmp(sx / "97tex.bmp", 8, 4, [](int x, int y) { return x + y == 0 ? 0xFFFFFFu : 0xA06030u; });
    bgtest::WriteSolidBmp(dir_->Path() / "data/Graphic/Back/3.bmp", 64, 64, 0x404040);
    table_ = new TTextureList(dir_->Str());
    table_->LoadAll();
  }
  // Released in the reverse order of creation: the table was built on the folder's path.
  static void TearDownTestSuite() {
    delete table_;
    delete dir_;
  }

  // Copy i's z after the background has been set up and updated.
  float CopyZ(int i) const { return bg.Copies[size_t(i)]->Position().z; }

  static TempDir* dir_;
  static TTextureList* table_;
  // The order of these members matters: bg is constructed from field and device, so both must be
  // declared before it, and they are then destroyed after it.
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TBackGround bg{device, table_, field, dir_->Str()};
};
TempDir* BackGroundTest::dir_ = nullptr;
TTextureList* BackGroundTest::table_ = nullptr;

// Compares with a small tolerance, because the positions and directions come out of float
// arithmetic.
void ExpectVector(SXVector v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5);
  EXPECT_NEAR(v.y, y, 1e-5);
  EXPECT_NEAR(v.z, z, 1e-5);
}

}  // namespace

// The state before any set-up has run: Variant 0 stands for no corridor, LayerPicture -1 for no
// picture, and the copies are null until a set-up makes them.
TEST_F(BackGroundTest, CreatedWithAnEmptySceneAndTheCameraUnderTheRoot) {
  ASSERT_NE(bg.Scene, nullptr);
  EXPECT_EQ(bg.Scene->Name(), "Scene2");
  EXPECT_EQ(bg.Scene->Camera(), bg.CameraFrame.get());
  EXPECT_EQ(bg.CameraFrame->Parent(), bg.RootFrame.get());
  EXPECT_EQ(bg.Variant, 0);
  EXPECT_EQ(bg.AnimationFrame, 0);
  EXPECT_EQ(bg.Layers.Layer1.LayerPicture, -1);
  for (const auto& copy : bg.Copies) EXPECT_EQ(copy, nullptr);
}

// The set-ups run one after another on the same background, so each pass also checks that nothing
// is left over from the one before. If old copies stayed under the root, the second pass would
// count 23 children instead of 12.
TEST_F(BackGroundTest, SetupPlacesCameraCopiesAndLights) {
  const struct {
    BackgroundSetup setup;
    int textureWidth;
    float lightX, lightY, lightZ;
  } cases[] = {{BackgroundSetup::A, 4, 0.3f, 0.3f, 1},
               {BackgroundSetup::B, 4, 0.6f, 0.6f, 2},
               {BackgroundSetup::C, 8, 0.3f, 0.3f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.setup));
    // A leftover value, so that the zero expected below can only come from SetupVariant.
    bg.AnimationFrame = 77;
    bg.SetupVariant(c.setup);
    EXPECT_EQ(bg.AnimationFrame, 0);
    EXPECT_FLOAT_EQ(bg.Scene->farZ, 10000);
    EXPECT_FLOAT_EQ(bg.Scene->nearZ, 0.01f);
    // Height over width: 480 / 640 = 0.75. The field of view on the next line is a quarter turn in
    // radians.
    EXPECT_FLOAT_EQ(bg.Scene->aspect, 0.75f);
    EXPECT_FLOAT_EQ(bg.Scene->fieldOfView, 1.5707964f);
    EXPECT_EQ(bg.Scene->viewportWidth, 640);
    EXPECT_EQ(bg.Scene->viewportHeight, 480);
    EXPECT_EQ(bg.Scene->Camera(), bg.CameraFrame.get());
    ExpectVector(bg.CameraFrame->Position(), 0, 0, 1);
    ExpectVector(bg.CameraFrame->Direction(), 0, 0, 1);
    ExpectVector(bg.CameraFrame->Up(), 0, 1, 0);

    // The root holds the camera and exactly 11 copies: an earlier set-up's copies are gone.
    EXPECT_EQ(bg.RootFrame->Children().size(), 12u);
    for (int i = 0; i < TBackGround::CopyCount; ++i) {
      TSXFrame* copy = bg.Copies[size_t(i)].get();
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->Parent(), bg.RootFrame.get());
      // All copies share one mesh, but each has a texture object of its own, which the inner loop
      // checks against every earlier copy.
      EXPECT_EQ(copy->Mesh(), bg.Mesh.get());
      ASSERT_NE(copy->Texture(), nullptr);
      EXPECT_EQ(copy->Texture(), bg.CopyTexture(i));
      // The width tells which picture was read: 4 for 22tex.bmp, 8 for 97tex.bmp.
      EXPECT_EQ(copy->Texture()->Width, c.textureWidth);
      // The top byte of a texel is its alpha: 0 where the key colour was, 255 elsewhere.
      EXPECT_EQ(copy->Texture()->Texel(0, 0) >> 24, 0u);  // white is the key
      EXPECT_EQ(copy->Texture()->Texel(1, 0) >> 24, 255u);
      for (int j = 0; j < i; ++j) EXPECT_NE(copy->Texture(), bg.Copies[size_t(j)]->Texture());
    }

    ASSERT_NE(bg.Lights, nullptr);
    ASSERT_EQ(bg.Lights->Count(), 2);
    EXPECT_EQ(bg.Scene->Lights(), bg.Lights.get());
    // Only the direction of this first light depends on the set-up; the second light is the same
    // in all three.
    const TSXLight& key = (*bg.Lights)[0];
    EXPECT_FLOAT_EQ(key.diffuse, 1.0f);
    EXPECT_FLOAT_EQ(key.specular, 4.0f);
    EXPECT_FLOAT_EQ(key.ambient, 2.0f);
    ExpectVector(key.direction, c.lightX, c.lightY, c.lightZ);
    EXPECT_TRUE(key.enabled);
    const TSXLight& fill = (*bg.Lights)[1];
    EXPECT_FLOAT_EQ(fill.diffuse, 6.0f);
    EXPECT_FLOAT_EQ(fill.specular, 4.0f);
    EXPECT_FLOAT_EQ(fill.ambient, 1.0f);
    ExpectVector(fill.direction, -0.2f, -0.2f, 1);
    EXPECT_TRUE(fill.enabled);
  }
}

// The corridor's picture is read by each of the 11 copies, at every stage: a missing one is named
// once for the whole run, and the corridor is drawn without it.
TEST(BackGroundMissingPicture, IsNamedOnceOverCopiesAndStages) {
  // This test does not use the fixture, since it needs a folder that holds the mesh but not the
  // picture. LoadAll is not called either, and the capture starts after construction, so the
  // captured text comes from the set-ups alone.
  TempDir dir;
  bgtest::WriteQuadMesh(dir.Path() / "data/Graphic/SX/777.sx", 1.0f);
  TTextureList table(dir.Str());
  TPlayField field;
  TGraphicsDevice device{TGraphicsDevice::NullBackEnd()};
  TBackGround bg{device, &table, field, dir.Str()};
  testing::internal::CaptureStderr();
  bg.SetupVariant(BackgroundSetup::A);
  // With the second set-up the missing picture has been wanted 22 times, twice for each of 11
  // copies, yet one line is expected.
  bg.SetupVariant(BackgroundSetup::A);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("SX/22tex.bmp"), std::string::npos) << err;
  // The texture objects still exist, so callers get an empty texture and not a null pointer.
  for (int i = 0; i < TBackGround::CopyCount; ++i) EXPECT_TRUE(bg.CopyTexture(i)->Empty());
}

// The quad's six vertices hold two corners twice. Merging leaves four vertices, and the triangle
// count stays at two because the triangles then share those corners.
TEST_F(BackGroundTest, OnlySetupAMergesTheMeshVertices) {
  bg.SetupVariant(BackgroundSetup::C);
  EXPECT_EQ(bg.Mesh->VertexCount(), 6u);
  bg.SetupVariant(BackgroundSetup::B);
  EXPECT_EQ(bg.Mesh->VertexCount(), 6u);
  bg.SetupVariant(BackgroundSetup::A);
  EXPECT_EQ(bg.Mesh->VertexCount(), 4u);
  EXPECT_EQ(bg.Mesh->TriangleCount(), 2u);
}

// Here z is 60 - (60i + frame) / 10: neighbours stand 6 apart and each update moves a copy by 0.1.
// After one update copy 0 is at 59.9 and copy 10 at -0.1.
TEST_F(BackGroundTest, VariantARowFlowsTowardTheCameraAndWraps) {
  bg.PrepareForGameType(1);
  ASSERT_EQ(bg.Variant, 1);
  bg.UpdateAndDrawLayers(false);
  EXPECT_EQ(bg.AnimationFrame, 1);
  ExpectVector(bg.Copies[0]->Position(), 0, 0.2f, 59.9f);
  EXPECT_NEAR(CopyZ(10), -0.1f, 1e-5);
  for (int i = 1; i < 10; ++i) EXPECT_NEAR(CopyZ(i), 60 - (60 * i + 1) / 10.0, 1e-4) << i;

  // Angles are counted in 4096 steps to a full turn, so 252 steps are about 22 degrees. The camera
  // is turned about the vertical axis, which leaves its up vector alone.
  const double theta = 252 * 2 * Pi / 4096;
  ExpectVector(bg.CameraFrame->Direction(), float(-std::sin(theta)), 0, float(std::cos(theta)));
  ExpectVector(bg.CameraFrame->Up(), 0, 1, 0);
  ExpectVector(bg.CameraFrame->Position(), 0, 0, 1);

  // Starts at 2 because one update has already run. At frame 60 the row has moved by one whole
  // gap, so copy 9 is at 0, where copy 10 began, and copy 10 is back at 60.
  for (int step = 2; step <= 60; ++step) bg.UpdateAndDrawLayers(false);
  EXPECT_EQ(bg.AnimationFrame, 60);
  EXPECT_NEAR(CopyZ(10), 60, 1e-5);  // wrapped to the far end
  EXPECT_NEAR(CopyZ(9), 0, 1e-5);
  EXPECT_NEAR(CopyZ(0), 54, 1e-5);
}

// The same row as in variant 1, but the frame counter grows by 2, so copy 10 wraps after 30
// updates instead of 60.
TEST_F(BackGroundTest, VariantCCountsTwiceAsFast) {
  bg.PrepareForGameType(3);
  ASSERT_EQ(bg.Variant, 3);
  bg.UpdateAndDrawLayers(false);
  EXPECT_EQ(bg.AnimationFrame, 2);
  EXPECT_NEAR(CopyZ(0), 59.8f, 1e-5);
  EXPECT_NEAR(CopyZ(10), -0.2f, 1e-5);
  for (int step = 2; step <= 30; ++step) bg.UpdateAndDrawLayers(false);
  EXPECT_NEAR(CopyZ(10), 60, 1e-5);
}

// The row is 300 steps long with 27 steps to a unit, and a copy's z is 10 - steps / 27. The start
// offsets use whole-number division: 1500 / 11 gives 136 for copy 5.
TEST_F(BackGroundTest, VariantBCopiesRollAlongAShortRow) {
  bg.PrepareForGameType(5);
  ASSERT_EQ(bg.Variant, 2);
  bg.UpdateAndDrawLayers(false);
  EXPECT_EQ(bg.AnimationFrame, 1);
  // Copy i starts 300i div 11 steps along: copy 5 at 136 + 1 steps, copy 10 at 272 + 1.
  ExpectVector(bg.Copies[0]->Position(), 0, 0, float(10 - 1 / 27.0));
  EXPECT_NEAR(CopyZ(5), 10 - 137 / 27.0, 1e-5);
  EXPECT_NEAR(CopyZ(10), 10 - 273 / 27.0, 1e-5);
  // Each frame rolls a copy by one 4096th of a turn about its line of sight, so its up vector
  // turns while its direction stays.
  const double phi = 2 * Pi / 4096;
  ExpectVector(bg.Copies[3]->Direction(), 0, 0, 1);
  ExpectVector(bg.Copies[3]->Up(), float(std::sin(phi)), float(std::cos(phi)), 0);
  // The camera keeps looking straight ahead in B.
  ExpectVector(bg.CameraFrame->Direction(), 0, 0, 1);

  for (int step = 2; step <= 27; ++step) bg.UpdateAndDrawLayers(false);
  // Copy 10 went past 300 steps and wrapped: (272 + 27) mod 300 = 299, then 300 → 0.
  EXPECT_NEAR(CopyZ(10), 10 - 299 / 27.0, 1e-5);
  bg.UpdateAndDrawLayers(false);
  EXPECT_NEAR(CopyZ(10), 10, 1e-5);
  // The roll follows the frame counter and not the place in the row: copy 10 has just wrapped to
  // the start, but its angle goes on to 28 steps.
  const double phi28 = 28 * 2 * Pi / 4096;
  ExpectVector(bg.Copies[10]->Up(), float(std::sin(phi28)), float(std::cos(phi28)), 0);
}

// One normal update comes first, so the counter has a value to be frozen at. The layer moves by 4
// per update, so five updates carry it 20 further while the corridor stays put.
TEST_F(BackGroundTest, AdventureModeFreezesTheCorridorButScrollsTheLayers) {
  bg.PrepareForGameType(1);
  bg.UpdateAndDrawLayers(false);
  bg.Layers.Layer2.SetPicture(3, 4, 255);
  const float z0 = CopyZ(0);
  const float x0 = bg.Layers.Layer2.X;
  for (int i = 0; i < 5; ++i) bg.UpdateAndDrawLayers(true);
  EXPECT_EQ(bg.AnimationFrame, 1);
  EXPECT_FLOAT_EQ(CopyZ(0), z0);
  EXPECT_FLOAT_EQ(bg.Layers.Layer2.X, x0 + 20);
  EXPECT_FALSE(bg.Scene->WorldQueue().empty());
}

TEST_F(BackGroundTest, NoVariantMeansNoAnimation) {
  bg.SetupVariant(BackgroundSetup::A);  // Variant stays 0 until the caller sets it
  bg.UpdateAndDrawLayers(false);
  EXPECT_EQ(bg.AnimationFrame, 0);
}

// The layers are filled in the order 3, 1, 2, so the expected order cannot come from the order of
// the calls. Alphas 10, 20 and 30 mark which layer a quad belongs to.
TEST_F(BackGroundTest, LayersDrawInOrderOneTwoThree) {
  bg.Layers.Layer3.SetPicture(3, 0, 30);
  bg.Layers.Layer1.SetPicture(3, 0, 10);
  bg.Layers.Layer2.SetPicture(3, 0, 20);
  for (TSpellBackTexture* layer : {&bg.Layers.Layer1, &bg.Layers.Layer2, &bg.Layers.Layer3})
    layer->FadeFrames = 0;
  bg.UpdateAndDrawLayers(false);
  const auto& quads = bg.Scene->WorldQueue();
  ASSERT_EQ(quads.size(), 3u * 4u);  // four tiles each at the picture's centre
  // With four quads per layer, i / 4 is the layer's index: quads 0 to 3 carry alpha 10, 4 to 7
  // carry 20, and 8 to 11 carry 30.
  for (size_t i = 0; i < quads.size(); ++i) EXPECT_EQ(quads[i].v[0].colour >> 24, 10u * (1 + i / 4)) << i;
}

// Width and vertex count together identify the set-up: A is 4 and 4, B is 4 and 6, C is 8 and 6.
// Width alone would not tell A from B.
TEST_F(BackGroundTest, StageTypeTableChoosesTheSetup) {
  const struct {
    int gameType, variant, textureWidth;
    unsigned vertices;
  } cases[] = {{0, 1, 4, 4}, {1, 1, 4, 4}, {2, 3, 8, 6}, {3, 3, 8, 6}, {4, 2, 4, 6}, {5, 2, 4, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gameType);
    // Neighbouring rows expect the same variant, so it is cleared first; otherwise the value left
    // by the row before would pass.
    bg.Variant = 0;
    bg.AnimationFrame = 9;
    bg.PrepareForGameType(c.gameType);
    EXPECT_EQ(bg.Variant, c.variant);
    EXPECT_EQ(bg.AnimationFrame, 0);
    EXPECT_EQ(bg.Copies[0]->Texture()->Width, c.textureWidth);
    EXPECT_EQ(bg.Mesh->VertexCount(), c.vertices);
  }
}

TEST_F(BackGroundTest, SpecialScriptResetsTheSceneAndKeepsTheVariant) {
  for (int keep : {0, 2}) {
    SCOPED_TRACE(keep);
    bg.PrepareForGameType(1);
    // Written by hand after the corridor is built, so the check below shows that type 10 leaves it
    // as it was. With 2 kept, the last update also runs with a variant set but every copy null,
    // and must cope with that.
    bg.Variant = keep;
    bg.Layers.Layer1.SetPicture(3, 0, 255);
    bg.UpdateAndDrawLayers(false);
    // The queue must hold something here, or finding it empty after the reset would prove nothing.
    ASSERT_FALSE(bg.Scene->WorldQueue().empty());

    bg.PrepareForGameType(10);
    EXPECT_EQ(bg.Variant, keep);
    EXPECT_EQ(bg.Scene->Name(), "Scene2");
    EXPECT_EQ(bg.Scene->Camera(), nullptr);  // a fresh scene
    EXPECT_EQ(bg.Scene->Lights(), nullptr);
    EXPECT_TRUE(bg.Scene->WorldQueue().empty());
    // The corridor is out of the frame tree: only the camera is left under the root.
    ASSERT_EQ(bg.RootFrame->Children().size(), 1u);
    EXPECT_EQ(bg.RootFrame->Children()[0], bg.CameraFrame.get());
    for (const auto& copy : bg.Copies) EXPECT_EQ(copy, nullptr);
    // Layers now draw into the new scene.
    bg.UpdateAndDrawLayers(false);
    // Layer 1 was not given its picture again, so it has kept it through the reset.
    EXPECT_FALSE(bg.Scene->WorldQueue().empty());
  }
}

TEST_F(BackGroundTest, PresentFrameEmptiesTheQueuesAndPumpsMessagesOnce) {
  bg.Layers.Layer1.SetPicture(3, 0, 255);
  bg.UpdateAndDrawLayers(false);
  std::array<QuadVertex, 4> v{};
  // The layer fills the world queue and this quad the screen queue, so both have something to
  // lose. Zeroed vertices are enough, as only the queues are checked.
  bg.Scene->PushQuad(10, 10, v, 0, true, false, BlendAlpha, table_->Get(TextureKind::Back, 3));
  ASSERT_FALSE(bg.Scene->ScreenQueue().empty());
  int pumped = 0;
  // The callback looks at the world queue while PresentFrame is still running, which fixes the
  // order: the queue is emptied first, then messages are pumped.
  bg.PresentFrame([&] {
    ++pumped;
    EXPECT_TRUE(bg.Scene->WorldQueue().empty());  // after rendering
  });
  EXPECT_EQ(pumped, 1);
  EXPECT_TRUE(bg.Scene->WorldQueue().empty());
  EXPECT_TRUE(bg.Scene->ScreenQueue().empty());
  bg.PresentFrame();  // no pump given: fine
}

// The fourth constructor argument is left out here. Width 8 shows that 97tex.bmp was found through
// the table's folder.
TEST_F(BackGroundTest, WithoutADataRootTheTablesRootIsUsed) {
  TBackGround other(device, table_, field);
  other.PrepareForGameType(2);  // a missing mesh file would end the program here
  EXPECT_EQ(other.Variant, 3);
  EXPECT_EQ(other.Copies[0]->Texture()->Width, 8);
}
