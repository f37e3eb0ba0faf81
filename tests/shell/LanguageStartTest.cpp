// The language a start-up chooses: the one given, else the settings file's, else (the game's way)
// the desktop's locale; the texts, the pictures and the window's caption all follow it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "backgrounds/TextureList.h"
#include "common/ScratchFolder.h"
#include "platform/App.h"
#include "shell/GAME.h"

namespace {

struct Started {
  Language text, pictures;
  std::string caption;
};

// Starts the game in a folder holding the built game's pictures and catalogues and the given
// settings file, with LANG as given (LC_ALL and LC_MESSAGES unset).
Started Start(const std::string& settings, const char* lang, std::optional<Language> forced,
              bool followLocale) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", lang, 1);
  const testsupport::ScratchFolder game("language_start");
  std::filesystem::create_directory(game.Path() / "data");
  for (const char* folder : {"Graphic", "Locale"})
    std::filesystem::create_directory_symlink(std::filesystem::path(OW_GAME_DIR) / "data" / folder,
                                              game.Path() / "data" / folder);
  std::ofstream(game.Path() / "data" / "information.ini") << settings;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(game.Path());
  Started started{};
  EXPECT_TRUE(platform::InitVideo());
  {
    TForm1 form(TForm1::Options{.headless = true, .fixedSeed = true, .seed = 1});
    form.ChooseLanguage(forced, followLocale);
    EXPECT_TRUE(form.FormCreate());
    form.Timer1Timer();
    EXPECT_NE(form.Root(), nullptr);
    if (form.Root()) {
      started = {form.Root()->Device.Translation().Current(), form.Root()->Textures.PictureLanguage(),
                 form.Root()->Device.WindowCaption()};
    }
    form.FormDestroy();
  }
  platform::Shutdown();
  std::filesystem::current_path(before);
  return started;
}

TEST(LanguageStart, AFirstStartUnderAnEnglishDesktopIsInEnglish) {
  const Started s = Start("[Screen]\nFullScreen=0\n", "en_US.UTF-8", std::nullopt, true);
  EXPECT_EQ(s.text, Language::English);
  EXPECT_EQ(s.pictures, Language::English);
  EXPECT_EQ(s.caption, "Orbweave Ver1.01");
}

TEST(LanguageStart, AFirstStartUnderAJapaneseDesktopIsInJapanese) {
  const Started s = Start("[Screen]\nFullScreen=0\n", "ja_JP.UTF-8", std::nullopt, true);
  EXPECT_EQ(s.text, Language::Japanese);
  EXPECT_EQ(s.pictures, Language::Japanese);
  EXPECT_EQ(s.caption, "オーブウィーヴ Ver1.01");
}

TEST(LanguageStart, ThePlayersChoiceOutranksTheDesktop) {
  const Started s = Start("[Options]\nLanguage=ja\n", "en_US.UTF-8", std::nullopt, true);
  EXPECT_EQ(s.text, Language::Japanese);
  EXPECT_EQ(s.pictures, Language::Japanese);
}

// One start per test: each makes the one window of its process.
TEST(LanguageStart, WithoutFollowingTheLocaleAStartIsJapanese) {
  EXPECT_EQ(Start("", "en_US.UTF-8", std::nullopt, false).text, Language::Japanese);
}

TEST(LanguageStart, ALanguageGivenOutranksTheFile) {
  EXPECT_EQ(Start("[Options]\nLanguage=en\n", "ja_JP.UTF-8", Language::Japanese, false).text,
            Language::Japanese);
}

}  // namespace
