// Fast-forward (F3, F4, F5) draws one frame in 10, 30 or 200: the frames between keep their sprites
// queued and the drawn frame shows them over its own, but the queue never grows past its bound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/ScratchFolder.h"
#include "platform/App.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "shell/GAME.h"

namespace {

TEST(FastForward, FramesNotDrawnStayQueuedUpToABound) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The built game's pictures and stages.
  const testsupport::ScratchFolder game("fast-forward");
  std::filesystem::create_directory(game.Path() / "data");
  for (const char* folder : {"Graphic", "Music", "Script"})
    std::filesystem::create_directory_symlink(std::filesystem::path(OW_GAME_DIR) / "data" / folder,
                                              game.Path() / "data" / folder);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(game.Path());
  ASSERT_TRUE(platform::InitVideo());
  {
    TForm1 form(TForm1::Options{.headless = true, .fixedSeed = true, .seed = 1});
    ASSERT_TRUE(form.FormCreate());
    form.Timer1Timer();
    ASSERT_NE(form.Root(), nullptr);
    GameRoot& root = *form.Root();
    root.GameStart(1);
    form.App.AppMode = AppMode::Playing;  // as the title hands over
    const TSXScene& scene = *root.Background.Scene;
    double now = 0;
    for (int frame = 0; frame < 120; ++frame) form.RunFrame(now += 1.0 / 60);  // sprites on the field

    for (const Key fastForward : {Key::F3, Key::F4, Key::F5}) {
      InputState held;
      held.keys.set(size_t(fastForward));
      form.Input().Inject(held);
      int drawn = 0, skipped = 0;
      size_t largestQueue = 0;
      for (int frame = 0; frame < 450; ++frame) {
        form.RunFrame(now += 1.0 / 60);
        if (form.Rendered()) {
          ++drawn;
          continue;
        }
        ++skipped;
        largestQueue = std::max(largestQueue, scene.ScreenQueue().size() + scene.WorldQueue().size());
      }
      EXPECT_GT(skipped, drawn) << "fast-forward with key " << int(fastForward);
      // Stage 1's opening queues a few hundred quads a frame at most: every frame's are kept.
      EXPECT_GT(largestQueue, 0u) << "quads of frames not drawn let go, key " << int(fastForward);
      EXPECT_LE(largestQueue, GameRoot::FastForwardQueueBound) << "key " << int(fastForward);
    }

    // A queue past the bound (a dense pattern under F5) is let go at the end of an undrawn frame;
    // one at the bound is kept whole.
    TSXScene& queue = *root.Background.Scene;
    TKitTexture* picture = root.Textures.Get(TextureKind::Else, 0);
    ASSERT_NE(picture, nullptr);
    queue.DiscardQueued();
    const QuadShape shape(std::array<QuadVertex, 4>{});
    for (size_t n = 0; n < GameRoot::FastForwardQueueBound; ++n)
      queue.PushQuad(0, 0, shape, 0, true, false, 0, picture);
    root.KeepUndrawnFrame();
    EXPECT_EQ(queue.ScreenQueue().size(), GameRoot::FastForwardQueueBound);
    queue.PushQuad(0, 0, shape, 0, false, false, 0, picture);
    root.KeepUndrawnFrame();
    EXPECT_EQ(queue.ScreenQueue().size() + queue.WorldQueue().size(), 0u);
    form.FormDestroy();
  }
  platform::Shutdown();
  std::filesystem::current_path(before);
}

}  // namespace
