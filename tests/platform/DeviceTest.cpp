// The device: caption, window and full-screen modes, the cooperative level and its reset, and
// the letterbox of full-screen presentation.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "core/TextEncoding.h"
#include "platform/GlRenderer.h"
#include "platform/Graphics.h"
#include "platform/GraphicsTestSupport.h"

using namespace gfxtest;

TEST(DeviceTest, CaptionIsShownAsUtf8) {
  ASSERT_TRUE(Device().Ok());
  Device().SetCaption(Utf8ToShiftJis("オーブウィーヴ Ver1.01"));
  EXPECT_EQ(Device().WindowCaption(), "オーブウィーヴ Ver1.01");
}

TEST(DeviceTest, WindowAndFullScreenModesSwitchAtRunTime) {
  ASSERT_TRUE(Device().Ok());
  Device().SetBorderless(true);
  Device().SetFullScreenMode(640, 480);
  EXPECT_TRUE(Device().FullScreen());
  Device().SetWindowMode(640, 480);
  Device().SetBorderless(false);
  EXPECT_FALSE(Device().FullScreen());
  // The picture itself does not depend on the mode.
  Device().BeginScene();
  Device().Clear(true, true, 0xFF102030, 1);
  Device().Present();
  const auto pixels = Device().ReadPixels();
  EXPECT_EQ(PixelAt(pixels, 320, 240), 0xFF102030u);
  EXPECT_EQ(Device().TestCooperativeLevel(), CooperativeLevel::Ok);
}

// Where the picture goes in a window or on a display: filtered, as large as fits; sharp, the
// largest whole multiple that fits (nothing when not even 1× fits: the filtered fit is used then).
// Both centred, with black bars.
TEST(DeviceTest, ThePictureIsPlacedWithBars) {
  struct Case {
    bool whole;
    int drawableWidth, drawableHeight;
    GlRenderer::Rect want;
  };
  const Case cases[] = {
      {false, 640, 480, {0, 0, 640, 480}},
      {false, 1920, 1080, {240, 0, 1440, 1080}},
      {false, 1280, 1024, {0, 32, 1280, 960}},
      {false, 1024, 768, {0, 0, 1024, 768}},
      {false, 2560, 1600, {213, 0, 2133, 1600}},
      {false, 0, 480, {0, 0, 0, 0}},
      {true, 640, 480, {0, 0, 640, 480}},
      {true, 1920, 1080, {320, 60, 1280, 960}},
      {true, 1600, 1200, {160, 120, 1280, 960}},
      {true, 1300, 1000, {10, 20, 1280, 960}},
      {true, 639, 480, {0, 0, 0, 0}},
      {true, 3840, 2160, {640, 120, 2560, 1920}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.whole ? "whole " : "fit ") << c.drawableWidth << " x "
                                    << c.drawableHeight);
    const GlRenderer::Rect r = c.whole ? GlRenderer::WholeMultipleRect(c.drawableWidth, c.drawableHeight)
                                       : GlRenderer::FitRect(c.drawableWidth, c.drawableHeight);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.width, c.want.width);
    EXPECT_EQ(r.height, c.want.height);
  }
}

// The window at start: the largest whole multiple inside the usable desktop, 1× at least.
TEST(DeviceTest, TheWindowScaleFitsTheDesktop) {
  const std::tuple<int, int, int> cases[] = {
      {1600, 1200, 2}, {1920, 1080, 2}, {1920, 1050, 2}, {3840, 2160, 4}, {2560, 1440, 3},
      {1280, 960, 2},  {1279, 960, 1},  {800, 600, 1},   {320, 200, 1},   {20000, 20000, 8}};
  for (const auto& [width, height, scale] : cases)
    EXPECT_EQ(FittingWindowScale(width, height), scale) << width << " x " << height;
}

// A scale asked for never makes the window larger than the usable desktop: the largest that
// fits is taken instead; 0 fits.
TEST(DeviceTest, AnAskedWindowScaleNeverOutgrowsTheDesktop) {
  const std::tuple<int, int, int, int> cases[] = {{1, 1920, 1050, 1}, {2, 1920, 1050, 2}, {3, 1920, 1050, 2},
                                                  {4, 1920, 1050, 2}, {0, 1920, 1050, 2}, {4, 3840, 2110, 4},
                                                  {8, 3840, 2110, 4}, {3, 2560, 1400, 2}, {3, 2560, 1440, 3},
                                                  {2, 1024, 768, 1},  {4, 800, 600, 1},   {1, 320, 200, 1}};
  for (const auto& [asked, width, height, scale] : cases)
    EXPECT_EQ(WindowScaleFor(asked, width, height), scale) << asked << " on " << width << " x " << height;
}

// A window that lies on its display's usable area stays where it is; one that crosses an edge,
// on any side, is centred on the area; one larger than the area keeps its corner on it.
TEST(DeviceTest, AWindowIsKeptOnItsDisplay) {
  const WindowRect desktop{0, 0, 1920, 1050};
  const WindowRect right{1920, 0, 1920, 1080};  // a second display right of the first
  struct Case {
    WindowRect window, usable;
    int x, y;
  };
  const Case cases[] = {
      {{377, 35, 1282, 990}, desktop, 377, 35},     // inside: kept
      {{0, 0, 1920, 1050}, desktop, 0, 0},          // exactly the area
      {{-320, -420, 1282, 990}, desktop, 319, 30},  // left above the top left corner by a larger size
      {{-1, 10, 642, 510}, desktop, 639, 270},      // one pixel past the left edge
      {{377, 135, 1282, 990}, desktop, 319, 30},    // past the bottom
      {{1500, 10, 642, 510}, desktop, 639, 270},    // past the right
      {{2000, 100, 642, 510}, right, 2000, 100},    // on the second display: kept there
      {{1800, 100, 642, 510}, right, 2559, 285},    // across the two: centred on its own
      {{50, 50, 2562, 1950}, desktop, 0, 0},        // larger than the area
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << ", " << c.window.y << " " << c.window.width << " x "
                                    << c.window.height);
    const auto [x, y] = WindowPlacement(c.window, c.usable);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

// A shown window on the test display (SDL's off-screen driver: one 1024 × 768 display): 4× opens
// at the largest scale that fits, and a window left off the display's corner by a larger size
// comes back onto it with the next size.
TEST(DeviceTest, AShownWindowStaysOnItsDisplayWhateverTheScale) {
  ASSERT_TRUE(Device().Ok());
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  TGraphicsDevice::Options options;
  options.left = 377;
  options.top = 135;
  TGraphicsDevice shown(options);
  ASSERT_TRUE(shown.Ok());
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  auto onDisplay = [&] {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    const auto [width, height] = shown.ClientSize();
    return x >= usable.x && y >= usable.y && x + width <= usable.x + usable.w &&
           y + height <= usable.y + usable.h;
  };
  for (const int scale : {4, 3, 2, 1, 0}) {
    SCOPED_TRACE(scale);
    shown.SetScaling(scale, false);
    const int fitting = FittingWindowScale(usable.w, usable.h);
    EXPECT_EQ(shown.ClientSize(), std::make_pair(640 * std::min(scale > 0 ? scale : fitting, fitting),
                                                 480 * std::min(scale > 0 ? scale : fitting, fitting)));
    EXPECT_TRUE(onDisplay());
    SDL_SetWindowPosition(window, -320, -420);
  }
  shown.SetScaling(1, false);
  EXPECT_TRUE(onDisplay()) << "a size change brings the window back";
}

TEST(DeviceTest, AReportedResetNeedsResetDeviceAndPicturesComeBack) {
  ASSERT_TRUE(Device().Ok());
  auto t = SolidTexture(1, 1, 0xFF00FF00);
  TSXScene scene(&Device(), "Scene2");
  const Quad q = RectQuad(0, 0, 8, 8, *t);
  scene.PushQuad(q.anchorX, q.anchorY, q.v, 0, true, false, BlendAlpha, t.get());
  Device().BeginScene();
  scene.Render(nullptr);
  ASSERT_NE(t->Gpu, nullptr);

  SDL_Event event{};
  event.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&event);
  SDL_FlushEvent(SDL_RENDER_DEVICE_RESET);
  EXPECT_EQ(Device().TestCooperativeLevel(), CooperativeLevel::DeviceNotReset);
  EXPECT_EQ(Device().TestCooperativeLevel(), CooperativeLevel::DeviceNotReset);  // until reset
  Device().ResetDevice();
  ASSERT_TRUE(Device().Ok());
  EXPECT_EQ(Device().TestCooperativeLevel(), CooperativeLevel::Ok);
  EXPECT_EQ(t->Gpu, nullptr);  // the old context's copy is gone; it uploads again

  Device().BeginScene();
  Device().Clear(true, true, 0xFF000000, 1);
  scene.PushQuad(q.anchorX, q.anchorY, q.v, 0, true, false, BlendAlpha, t.get());
  scene.Render(nullptr);
  EXPECT_EQ(PixelAt(Device().ReadPixels(), 4, 4), 0xFF00FF00u);
  EXPECT_NE(t->Gpu, nullptr);
}

// ORBWEAVE_GL=es runs the device on OpenGL ES 3.0 (WebGL2's API); without it, desktop OpenGL.
TEST(DeviceTest, RunsOnTheApiTheEnvironmentAsks) {
  ASSERT_TRUE(Device().Ok());
  const char* asked = std::getenv("ORBWEAVE_GL");
  const std::string api = Device().Api();
  if (asked && std::string(asked) == "es") {
    EXPECT_EQ(api.rfind("OpenGL ES 3.", 0), 0u) << api;
  } else {
    EXPECT_EQ(api.rfind("OpenGL ", 0), 0u) << api;
    EXPECT_EQ(api.find("ES"), std::string::npos) << api;
  }
}
