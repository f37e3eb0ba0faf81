// The loading sequence links every manager, and a game with a link left out refuses to start,
// naming it, instead of failing at the first command that needs it. Each case makes the one
// window of its process (one test per process under CTest).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "common/ScratchFolder.h"
#include "objects/EnemyControl.h"
#include "objects/ObjectContext.h"
#include "platform/App.h"
#include "screens/State.h"
#include "script/ScriptRun.h"
#include "shell/GAME.h"

namespace {

struct Started {
  bool failed = false;
  std::vector<std::string> missing;
  std::string errors;
  bool closeRequested = false;
  uint8_t appMode = Loading;
};

Started StartGame(std::function<void(TForm1&)> breakLink) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Started result;
  if (!platform::InitVideo()) {
    ADD_FAILURE() << "no video";
    return result;
  }
  {
    TForm1 form(
        TForm1::Options{.headless = true, .fixedSeed = true, .seed = 1, .beforeLinkCheck = breakLink});
    EXPECT_TRUE(form.FormCreate());
    ::testing::internal::CaptureStderr();
    form.Timer1Timer();
    result.errors = ::testing::internal::GetCapturedStderr();
    result.failed = form.StartupFailed();
    result.missing = form.MissingLinks();
    result.closeRequested = form.CloseRequested();
    result.appMode = form.App.AppMode;
    form.FormDestroy();
  }
  platform::Shutdown();
  return result;
}

TEST(Startup, TheLoadingSequenceLinksEveryManager) {
  const Started s = StartGame(nullptr);
  EXPECT_FALSE(s.failed);
  EXPECT_TRUE(s.missing.empty()) << s.missing.front();
  EXPECT_FALSE(s.closeRequested);
  EXPECT_EQ(s.appMode, Opening);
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
    TForm1 form(TForm1::Options{.headless = true, .fixedSeed = true, .seed = 1, .beforeLinkCheck = {}});
    ASSERT_TRUE(form.FormCreate());
    form.Timer1Timer();
    form.State()->Difficulty = RankLunatic;
    const std::pair<int, int32_t> cases[] = {
        {1, RankLunatic}, {5, RankLunatic}, {10, RankNormal}, {2, RankLunatic}};
    for (const auto& [type, rank] : cases) {
      form.GameStart(type);
      EXPECT_EQ(form.ScriptRun()->Rank, rank) << type;
      EXPECT_EQ(form.State()->Difficulty, RankLunatic) << "the choice itself stays";
    }
    form.FormDestroy();
  }
  platform::Shutdown();
  std::filesystem::current_path(before);
}

struct BrokenLink {
  const char* name;  // as the game reports it
  std::function<void(TForm1&)> breakIt;
};

class StartupWithoutALink : public ::testing::TestWithParam<BrokenLink> {};

TEST_P(StartupWithoutALink, RefusesToStartAndNamesIt) {
  const Started s = StartGame(GetParam().breakIt);
  EXPECT_TRUE(s.failed);
  EXPECT_TRUE(s.closeRequested);
  EXPECT_NE(s.appMode, Opening) << "the opening never starts";
  ASSERT_EQ(s.missing.size(), 1u);
  EXPECT_EQ(s.missing[0], GetParam().name);
  EXPECT_NE(s.errors.find(GetParam().name), std::string::npos) << s.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Links, StartupWithoutALink,
    ::testing::Values(BrokenLink{"ScriptRun.CreateBoss",
                                 [](TForm1& f) { f.ScriptRun()->Links.CreateBoss = nullptr; }},
                      BrokenLink{"ScriptRun.CreateTukaima",
                                 [](TForm1& f) { f.ScriptRun()->Links.CreateTukaima = nullptr; }},
                      BrokenLink{"Objects.Makers.ScriptBullet",
                                 [](TForm1& f) { f.Objects()->Makers.ScriptBullet = nullptr; }},
                      BrokenLink{"Enemies.Hooks.MakeExplosion",
                                 [](TForm1& f) { f.Enemies()->Hooks.MakeExplosion = nullptr; }},
                      BrokenLink{"State.Hooks.Unload", [](TForm1& f) { f.State()->Hooks.Unload = nullptr; }}),
    [](const ::testing::TestParamInfo<BrokenLink>& link) {
      std::string name = link.param.name;
      for (char& c : name)
        if (c == '.') c = '_';
      return name;
    });

}  // namespace
