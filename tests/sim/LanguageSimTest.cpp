// The game in English through orbweave_sim: a first start follows the desktop's locale, the
// options' language row changes the screen at once and the next start keeps it, an English
// dialogue scene plays through, and a replay verifies whatever language it was recorded in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SimSupport.h"

namespace fs = std::filesystem;

namespace {

using simtest::ReadAll;

class LanguageRun : public ::testing::Test {
 protected:
  void SetUp() override {
    simtest::MakeGameFolder(game_);
    fs::create_directory_symlink(fs::path(OW_GAME_DIR) / "data" / "Locale", game_ / "data" / "Locale");
    fs::copy(fs::path(OW_GAME_DIR) / "data" / "Script", game_ / "data" / "Script",
             fs::copy_options::recursive);
    std::ofstream(settings()) << "[Screen]\nFullScreen=0\n";
  }

  fs::path settings() const { return game_ / "data" / "information.ini"; }

  // Runs the sim with the environment's locale variables set as given (empty: unset); returns
  // its exit status.
  int sim(const std::string& switches, const std::string& locale = "", bool drawing = true) {
    const std::string environment =
        "env -u LC_ALL -u LC_MESSAGES -u LANG " + (locale.empty() ? std::string() : "LANG=" + locale + " ");
    const std::string cmd = environment + simtest::SimCommand(game_, switches, drawing) + " >" +
                            (game_ / "out.txt").string() + " 2>" + (game_ / "err.txt").string();
    const int status = std::system(cmd.c_str());
    err_ = ReadAll(game_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The title as it stands 100 frames after start-up.
  std::string title(const std::string& switches, const std::string& locale = "") {
    const fs::path shot = game_ / "title.png";
    fs::remove(shot);
    EXPECT_EQ(sim("--start title --frames 100 --screenshot 100:" + shot.string() + " " + switches, locale), 0)
        << err_;
    return ReadAll(shot);
  }

  testsupport::ScratchFolder folder_{"language"};
  fs::path game_ = folder_.Path() / "game";
  std::string err_;
};

TEST_F(LanguageRun, AFirstStartFollowsTheLocale) {
  const std::string japanese = title("--language ja"), english = title("--language en");
  ASSERT_FALSE(japanese.empty());
  ASSERT_TRUE(japanese != english) << "the title's items have words";
  EXPECT_TRUE(title("--language locale", "en_US.UTF-8") == english);
  EXPECT_TRUE(title("--language locale", "ja_JP.UTF-8") == japanese);
  EXPECT_TRUE(title("--language locale", "de_DE.UTF-8") == english);
  EXPECT_TRUE(title("") == japanese) << "the sim asks no locale of its own";
  EXPECT_EQ(ReadAll(settings()).find("Language"), std::string::npos)
      << "a start chooses nothing for the player";
}

TEST_F(LanguageRun, TheOptionsRowChangesTheScreenAtOnceAndTheNextStartKeepsIt) {
  // The sub-menu, its options item, down to the language row (the tenth), then right on it.
  std::string toRow = "30 down\n50 down\n70 shot\n90 down\n110 down\n130 shot\n";
  for (int i = 0; i < 9; ++i) toRow += std::to_string(160 + 20 * i) + " down\n";
  const fs::path switched = game_ / "switched.png", english = game_ / "english.png";
  std::ofstream(game_ / "switch.txt") << toRow << "340 right\n";
  std::ofstream(game_ / "stay.txt") << toRow;
  ASSERT_EQ(sim("--start title --frames 380 --input " + (game_ / "switch.txt").string() +
                " --screenshot 370:" + switched.string()),
            0)
      << err_;
  EXPECT_NE(ReadAll(settings()).find("Language=en"), std::string::npos) << "saved at once";
  std::ofstream(settings()) << "[Screen]\nFullScreen=0\n";
  ASSERT_EQ(sim("--language en --start title --frames 380 --input " + (game_ / "stay.txt").string() +
                " --screenshot 370:" + english.string()),
            0)
      << err_;
  EXPECT_TRUE(ReadAll(switched) == ReadAll(english))
      << "the options screen in English, as an English start shows it";
  const std::string englishTitle = title("--language en");
  std::ofstream(settings()) << "[Screen]\nFullScreen=0\n[Options]\nLanguage=en\n";
  EXPECT_TRUE(title("") == englishTitle) << "the next start keeps the choice";
  EXPECT_TRUE(title("--language locale", "ja_JP.UTF-8") == englishTitle) << "the choice outranks the locale";
}

// The boss's talk of stage 1 shows English pages (wrapped into fewer lines than the Japanese
// window's three) and the fight goes on after it.
TEST_F(LanguageRun, AnEnglishNovelScenePlaysThrough) {
  const auto frames =
      simtest::RunSim(game_,
                      "--language en --stage " + (game_ / "data" / "Script" / "Stage1.txt").string() +
                          " --at 9300 --invulnerable --frames 420",
                      "150-420 shot\n");
  ASSERT_EQ(frames.size(), 420u);
  EXPECT_EQ(frames[139]["mode"], 2) << "the talk";
  EXPECT_EQ(frames.back()["mode"], 0) << "back to the fight";
  EXPECT_EQ(frames.back()["counts"]["enemies"], 1) << "the boss";
  EXPECT_GT(frames.back()["counts"]["bullets"].get<int>(), 0) << "its opening attack";
}

TEST_F(LanguageRun, AReplayVerifiesInEitherLanguage) {
  const fs::path replay = game_ / "run.owr";
  for (const auto& [recorded, played] : {std::pair{"en", "ja"}, std::pair{"ja", "en"}}) {
    ASSERT_EQ(sim(std::string("--language ") + recorded +
                      " --start stage:1 --seed 9 --bot --frames 1500 --record " + replay.string(),
                  "", /*drawing=*/false),
              0)
        << err_;
    EXPECT_EQ(
        sim(std::string("--language ") + played + " --replay " + replay.string() + " --verify", "", false), 0)
        << "recorded in " << recorded << ", played in " << played << ": " << err_;
  }
}

// A modder's stage with its own English beside it: the game reads MyStage.en.po when the stage
// starts, and the page shows its translation; without the catalogue the page stays Japanese.
TEST_F(LanguageRun, AModdersStageBringsItsOwnEnglish) {
  const fs::path stage = folder_.Path() / "MyStage.txt", po = folder_.Path() / "MyStage.en.po";
  std::ofstream(stage) << "TYPE\nPROCEDURE MAIN;\nPROCEDURE TALK;\nEND;\nIMPLEMENTATION\n"
                          "PROCEDURE MAIN;\nBEGIN\n  IF TIME = 1 THEN NOVELMODE(TALK);\nEND;\n"
                          "PROCEDURE TALK;\nBEGIN\n  SETTEXTCOLOR($FFFFFFFF);\n  "
                          "@ツムギ「まだ見ぬ夜へ。」;\n  GAMEMODE;\nEND;\n";
  auto page = [&](const std::string& language) {
    const fs::path shot = game_ / "page.png";
    fs::remove(shot);
    EXPECT_EQ(sim("--language " + language + " --stage " + stage.string() +
                  " --frames 70 --screenshot 70:" + shot.string()),
              0)
        << err_;
    return ReadAll(shot);
  };
  const std::string japanese = page("ja"), untranslated = page("en");
  std::ofstream(po) << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                       "msgid \"まだ見ぬ夜へ。\"\nmsgstr \"On to a night not yet seen.\"\n";
  const std::string translated = page("en");
  ASSERT_FALSE(japanese.empty());
  EXPECT_TRUE(translated != untranslated) << "the catalogue beside the stage is read";
  EXPECT_TRUE(translated != japanese);
  EXPECT_TRUE(page("ja") == japanese) << "Japanese never asks the catalogue";
}

}  // namespace
