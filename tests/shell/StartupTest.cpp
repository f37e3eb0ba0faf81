// The loading sequence makes every manager through the composition root and hands over to the
// opening. The case makes the one window of its process (one test per process under CTest).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/App.h"
#include "shell/GAME.h"

namespace {

TEST(Startup, TheLoadingSequenceMakesTheGameAndStartsTheOpening) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_TRUE(platform::InitVideo());
  {
    TForm1 form(TForm1::Options{.headless = true, .fixedSeed = true, .seed = 1});
    ASSERT_TRUE(form.FormCreate());
    EXPECT_EQ(form.Root(), nullptr);
    form.Timer1Timer();
    ASSERT_NE(form.Root(), nullptr);
    EXPECT_FALSE(form.CloseRequested());
    EXPECT_EQ(form.App.AppMode, Opening);
    // The ship reaches the enemy side through the context the root linked.
    EXPECT_EQ(form.Root()->Objects.Ship(), &form.Root()->Players.Player);
    form.FormDestroy();
    EXPECT_EQ(form.Root(), nullptr);
  }
  platform::Shutdown();
}

}  // namespace
