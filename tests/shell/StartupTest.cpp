// The loading sequence makes every manager through the composition root and hands over to the
// opening. The case makes the one window of its process (one test per process under CTest).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "common/ScratchFolder.h"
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
    EXPECT_EQ(form.App.AppMode, AppMode::Opening);
    // The ship reaches the enemy side through the context the root linked.
    EXPECT_EQ(form.Root()->Objects.Ship(), &form.Root()->Players.Player);
    form.FormDestroy();
    EXPECT_EQ(form.Root(), nullptr);
  }
  platform::Shutdown();
}

// The stage is played at the difficulty chosen on the title; the special script always at Normal.
TEST(Startup, GameStartHandsTheChosenDifficultyToTheScripts) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The built game's pictures (the stage backgrounds' meshes among them), no stage files.
  const testsupport::ScratchFolder game("startup");
  std::filesystem::create_directory(game.Path() / "data");
  std::filesystem::create_directory_symlink(std::filesystem::path(OW_GAME_DIR) / "data" / "Graphic",
                                            game.Path() / "data" / "Graphic");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(game.Path());
  ASSERT_TRUE(platform::InitVideo());
  {
    TForm1 form(TForm1::Options{.headless = true, .fixedSeed = true, .seed = 1});
    ASSERT_TRUE(form.FormCreate());
    form.Timer1Timer();
    ASSERT_NE(form.Root(), nullptr);
    GameRoot& root = *form.Root();
    root.Session.Difficulty = RankLunatic;
    const std::pair<int, int32_t> cases[] = {
        {1, RankLunatic}, {5, RankLunatic}, {10, RankNormal}, {2, RankLunatic}};
    for (const auto& [type, rank] : cases) {
      root.GameStart(type);
      EXPECT_EQ(root.ScriptRun.Rank, rank) << type;
      EXPECT_EQ(root.Session.Difficulty, RankLunatic) << "the choice itself stays";
    }
    form.FormDestroy();
  }
  platform::Shutdown();
  std::filesystem::current_path(before);
}

}  // namespace
