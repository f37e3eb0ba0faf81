// The frame tree's left-handed math, the camera and projection, and the scene's queues without
// a GPU.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <iterator>

#include "platform/Graphics.h"
#include "platform/GraphicsMath.h"
#include "platform/GraphicsTestSupport.h"

using namespace gfxtest;
using namespace sxmath;

namespace {

void ExpectNear(SXVector got, SXVector want, float eps = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

SXVector WorldPosition(const TSXFrame& f) {
  return TransformPoint({0, 0, 0}, f.WorldMatrix());
}

}  // namespace

TEST(FrameTest, PositionsAreRelativeToTheGivenFrame) {
  TSXFrame root(nullptr);
  auto* parent = new TSXFrame(&root);
  parent->SetPosition(&root, {1, 2, 3});
  auto* child = new TSXFrame(parent);
  child->SetPosition(&root, {0, 0, 10});       // in root coordinates
  ExpectNear(child->Position(), {-1, -2, 7});  // stored relative to its parent
  ExpectNear(WorldPosition(*child), {0, 0, 10});
  child->SetPosition(parent, {0, 0, 10});  // in the parent's coordinates
  ExpectNear(WorldPosition(*child), {1, 2, 13});
  child->SetPosition(nullptr, {4, 4, 4});  // null = world
  ExpectNear(WorldPosition(*child), {4, 4, 4});
}

TEST(FrameTest, OrientationTurnsPlusZToTheDirectionAndPlusYTowardsUp) {
  TSXFrame root(nullptr);
  TSXFrame* camera = new TSXFrame(&root);
  camera->SetPosition(&root, {0, 0, 1});
  camera->SetOrientation(&root, {0, 0, 1}, {0, 1, 0});
  ExpectNear(camera->Direction(), {0, 0, 1});
  ExpectNear(camera->Up(), {0, 1, 0});
  ExpectNear(camera->Position(), {0, 0, 1});  // orientation keeps the position

  // The background's turn: 252/4096 of a turn about y. Left-handed: +x right, +y up, +z in.
  const float theta = 252.0f * 2.0f * 3.14159265f / 4096.0f;
  camera->SetOrientation(&root, {-std::sin(theta), 0, std::cos(theta)}, {0, 1, 0});
  ExpectNear(camera->Direction(), {-std::sin(theta), 0, std::cos(theta)});
  ExpectNear(camera->Up(), {0, 1, 0});
  // The frame's +x axis is up × direction: to the right of the view.
  ExpectNear(TransformDirection({1, 0, 0}, camera->LocalMatrix()), {std::cos(theta), 0, std::sin(theta)});

  // Rolling copies: up (sin φ, cos φ, 0) with the direction along +z; an unnormalised, skewed
  // up is made perpendicular.
  const float phi = 0.3f;
  camera->SetOrientation(&root, {0, 0, 2}, {2 * std::sin(phi), 2 * std::cos(phi), 5});
  ExpectNear(camera->Direction(), {0, 0, 1});
  ExpectNear(camera->Up(), {std::sin(phi), std::cos(phi), 0});

  // Relative to a turned frame: its own +x is the world's +z.
  TSXFrame* turned = new TSXFrame(&root);
  turned->SetOrientation(&root, {-1, 0, 0}, {0, 1, 0});
  camera->SetOrientation(turned, {1, 0, 0}, {0, 1, 0});
  ExpectNear(camera->Direction(), {0, 0, 1});

  // Degenerate input keeps a sane frame: up along the direction, or no direction at all.
  camera->SetOrientation(&root, {0, 1, 0}, {0, 1, 0});
  ExpectNear(camera->Direction(), {0, 1, 0});
  EXPECT_NEAR(Dot(camera->Up(), camera->Direction()), 0, 1e-5f);
  camera->SetOrientation(&root, {0, 0, 0}, {0, 1, 0});
  ExpectNear(camera->Direction(), {0, 1, 0});
}

TEST(FrameTest, DestroyingAFrameDetachesItAndItsChildren) {
  TSXFrame root(nullptr);
  auto* a = new TSXFrame(&root);
  auto* b = new TSXFrame(&root);
  new TSXFrame(a);
  new TSXFrame(a);
  EXPECT_EQ(root.Children().size(), 2u);
  delete a;
  ASSERT_EQ(root.Children().size(), 1u);
  EXPECT_EQ(root.Children()[0], b);
}

TEST(FrameTest, CameraViewAndProjectionPutPointsWhereExpected) {
  // The game's camera: at z 1 looking along +z. A point at z 6 straight ahead is 5 in front.
  TSXFrame root(nullptr);
  TSXFrame* camera = new TSXFrame(&root);
  camera->SetPosition(&root, {0, 0, 1});
  camera->SetOrientation(&root, {0, 0, 1}, {0, 1, 0});
  const SXMatrix view = Inverse(camera->WorldMatrix());
  ExpectNear(TransformPoint({0, 0, 6}, view), {0, 0, 5});
  ExpectNear(TransformPoint({2, 3, 1}, view), {2, 3, 0});

  // Projection(far 10000, near 0.01, aspect 0.75 = height / width, vertical fov 90°).
  const SXMatrix p = Perspective(10000, 0.01f, 0.75f, 1.5707964f);
  const auto ndc = [&](SXVector v) {
    const float w = v.x * p.at(0, 3) + v.y * p.at(1, 3) + v.z * p.at(2, 3) + p.at(3, 3);
    const SXVector c = TransformPoint(v, p);
    return SXVector{c.x / w, c.y / w, c.z / w};
  };
  ExpectNear(ndc({0, 5, 5}), {0, 1, ndc({0, 5, 5}).z});          // top edge at 45° up
  ExpectNear(ndc({5 / 0.75f, 0, 5}), {1, 0, ndc({1, 0, 5}).z});  // right edge: 4:3 wider
  EXPECT_NEAR(ndc({0, 0, 0.01f}).z, -1, 1e-4f);                  // near plane
  EXPECT_NEAR(ndc({0, 0, 10000}).z, 1, 1e-4f);                   // far plane
  EXPECT_LT(ndc({0, 0, 5}).z, ndc({0, 0, 6}).z);                 // farther is deeper

  // A singular matrix inverts to the identity rather than to NaNs.
  SXMatrix zero;
  zero.m.fill(0);
  EXPECT_EQ(Inverse(zero).m, SXMatrix{}.m);
}

TEST(SceneQueueTest, QuadsGoToTheirQueueAndNullTexturesAreSkipped) {
  TSXScene scene(nullptr, "Scene2");
  EXPECT_EQ(scene.Name(), "Scene2");
  auto t = SolidTexture(4, 4, 0xFFFFFFFF);
  const Quad q = RectQuad(0, 0, 4, 4, *t, 0x80FF0000);
  scene.PushQuad(q.anchorX, q.anchorY, q.v, 0.5f, true, true, BlendAdd, t.get());
  scene.PushQuad(1, 2, q.v, 0.25f, false, false, BlendAlpha, t.get());
  scene.PushQuad(1, 2, q.v, 0.25f, false, false, BlendAlpha, nullptr);
  ASSERT_EQ(scene.ScreenQueue().size(), 1u);
  ASSERT_EQ(scene.WorldQueue().size(), 1u);
  const QueuedQuad& s = scene.ScreenQueue()[0];
  EXPECT_EQ(s.anchorX, q.anchorX);
  EXPECT_EQ(s.v[3].u, t->MaxU);
  EXPECT_EQ(s.v[0].colour, 0x80FF0000u);
  EXPECT_EQ(s.z, 0.5f);
  EXPECT_TRUE(s.bilinear);
  EXPECT_EQ(s.blend, BlendAdd);
  EXPECT_EQ(s.texture, t.get());
  EXPECT_EQ(scene.WorldQueue()[0].anchorY, 2.0f);
  EXPECT_FALSE(scene.WorldQueue()[0].screenSpace);

  // Frames that are not rendered keep their quads; Render empties both queues.
  scene.PushQuad(0, 0, q.v, 0, true, false, BlendAlpha, t.get());
  EXPECT_EQ(scene.ScreenQueue().size(), 2u);
  scene.Render(nullptr);
  EXPECT_TRUE(scene.ScreenQueue().empty());
  EXPECT_TRUE(scene.WorldQueue().empty());
}

// The queue keeps quads in a compact form: every corner must come back as the very floats that
// were pushed, whatever the shape, and a quad copied out of the queue outlives it.
TEST(SceneQueueTest, QueuedCornersComeBackBitForBit) {
  const float nan = std::nanf("");
  const auto corner = [](float x, float y, uint32_t colour, float u, float v) {
    return QuadVertex{x, y, colour, u, v};
  };
  // Turned about the anchor as a sprite is: the bottom corners mirror the top ones.
  const float c = std::cos(0.7f), s = std::sin(0.7f);
  const auto turned = [&](float px, float py, float u, float v) {
    return corner(px * c - py * s, px * s + py * c, 0xC0FFFFFF, u, v);
  };
  struct Case {
    const char* what;
    std::array<QuadVertex, 4> v;
  };
  const Case cases[] = {
      {"turned",
       {turned(-8, -4, 0, 0), turned(8, -4, 0.5f, 0), turned(-8, 4, 0, 0.25f), turned(8, 4, 0.5f, 0.25f)}},
      {"box from the top-left",
       {corner(0, 0, 1, 0, 0), corner(30, 0, 1, 1, 0), corner(0, 9, 1, 0, 1), corner(30, 9, 1, 1, 1)}},
      {"mirrored texture",
       {corner(-2, -2, 5, 1, 1), corner(2, -2, 5, 0, 1), corner(-2, 2, 5, 1, 0), corner(2, 2, 5, 0, 0)}},
      {"signed zeros",
       {corner(-0.0f, 0, 7, 0, 0), corner(0, 0, 7, 0, 0), corner(-0.0f, -0.0f, 7, 0, 0),
        corner(0, -0.0f, 7, 0, 0)}},
      {"a colour per corner",
       {corner(0, 0, 0xFF000000, 0, 0), corner(4, 0, 0xFF000000, 1, 0), corner(0, 4, 0xFFFFFFFF, 0, 1),
        corner(4, 4, 0xFFFFFFFF, 1, 1)}},
      {"a free shape",
       {corner(0, 0, 9, 0, 0), corner(5, 1, 9, 1, 0), corner(-1, 6, 9, 0, 1), corner(7, 7, 9, 1, 1)}},
      {"a free texture mapping",
       {corner(0, 0, 9, 0, 0), corner(4, 0, 9, 1, 0.5f), corner(0, 4, 9, 0, 1), corner(4, 4, 9, 1, 1)}},
      {"not a number",
       {corner(nan, 1, 3, 0, 0), corner(2, nan, 3, 1, 0), corner(-2, -nan, 3, 0, 1),
        corner(-nan, -1, 3, 1, 1)}},
  };
  auto t = SolidTexture(4, 4, 0xFFFFFFFF);
  TSXScene scene(nullptr, "Scene2");
  for (const Case& k : cases) scene.PushQuad(3, 4, k.v, 0, true, false, BlendAlpha, t.get());
  const std::vector<QueuedQuad> copies = scene.ScreenQueue();
  scene.DiscardQueued();
  // New quads where the old ones were: the copies must hold their own corners.
  for (size_t i = 0; i < std::size(cases); ++i)
    scene.PushQuad(0, 0, cases[5].v, 0, true, false, BlendAlpha, t.get());
  ASSERT_EQ(copies.size(), std::size(cases));
  for (size_t i = 0; i < copies.size(); ++i) {
    const std::array<QuadVertex, 4> got = copies[i].v;
    for (size_t n = 0; n < 4; ++n) {
      const QuadVertex& want = cases[i].v[n];
      EXPECT_EQ(std::bit_cast<uint32_t>(got[n].x), std::bit_cast<uint32_t>(want.x))
          << cases[i].what << " corner " << n;
      EXPECT_EQ(std::bit_cast<uint32_t>(got[n].y), std::bit_cast<uint32_t>(want.y))
          << cases[i].what << " corner " << n;
      EXPECT_EQ(std::bit_cast<uint32_t>(got[n].u), std::bit_cast<uint32_t>(want.u))
          << cases[i].what << " corner " << n;
      EXPECT_EQ(std::bit_cast<uint32_t>(got[n].v), std::bit_cast<uint32_t>(want.v))
          << cases[i].what << " corner " << n;
      EXPECT_EQ(got[n].colour, want.colour) << cases[i].what << " corner " << n;
    }
  }
  // A blend beyond what the queue holds draws as it always did: opaque.
  scene.PushQuad(0, 0, cases[0].v, 0, true, false, 1 << 20, t.get());
  EXPECT_EQ(scene.ScreenQueue().back().blend, BlendOpaque);
}

TEST(SceneQueueTest, ProjectionViewportCameraAndLightsAreKept) {
  TSXScene scene(nullptr, "Scene2");
  scene.SetProjection(100, 0.5f, 0.5f, 1.0f);
  scene.SetViewport(10, 20, 300, 200);
  EXPECT_EQ(scene.farZ, 100);
  EXPECT_EQ(scene.nearZ, 0.5f);
  EXPECT_EQ(scene.aspect, 0.5f);
  EXPECT_EQ(scene.fieldOfView, 1.0f);
  EXPECT_EQ(scene.viewportX, 10);
  EXPECT_EQ(scene.viewportY, 20);
  EXPECT_EQ(scene.viewportWidth, 300);
  EXPECT_EQ(scene.viewportHeight, 200);
  TSXFrame camera(nullptr);
  TSXLightGroup lights(2);
  scene.SetCamera(&camera);
  scene.SetLights(&lights);
  EXPECT_EQ(scene.Camera(), &camera);
  EXPECT_EQ(scene.Lights(), &lights);
  lights[1].SetDiffuse(6);
  lights[1].SetDirectional({-0.2f, -0.2f, 1});
  lights[1].Enable();
  EXPECT_EQ(lights.Count(), 2);
  EXPECT_EQ(lights[1].diffuse, 6);
  EXPECT_TRUE(lights[1].enabled);
  EXPECT_FALSE(lights[0].enabled);
}
