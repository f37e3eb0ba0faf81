// Fast-forward (F3, F4, F5) draws one frame in 10, 30 or 200: the frames between let their sprites go, so the
// queue never holds more than the frame that is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/ScratchFolder.h"
#include "platform/App.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "shell/GAME.h"

namespace {

TEST(FastForward, FramesNotDrawnLeaveNothingQueued) {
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
      EXPECT_EQ(largestQueue, 0u) << "quads kept from frames not drawn, key " << int(fastForward);
    }
    form.FormDestroy();
  }
  platform::Shutdown();
  std::filesystem::current_path(before);
}

}  // namespace
