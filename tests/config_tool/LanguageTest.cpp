// The settings dialog in English: its captions and message boxes come from the game's English
// catalogue, each caption fits its control, and the program follows the settings file's language.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClassicControls.h"
#include "ConfigToolSupport.h"
#include "ConfingWindow.h"
#include "MessageBoxes.h"
#include "core/Translation.h"

namespace {

using namespace confing;

// Checks the English dialog at three levels: captions on real widgets, message texts in the
// catalogue, and the finished program run as a separate process. The fixture loads the catalogue
// once for each test and passes it to the windows by pointer, so it must outlive them. Tests on
// the fixture are skipped without a display, while the catalogue test uses none and runs anywhere.
class ConfingLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!configtest::HaveDisplay()) GTEST_SKIP() << "no display";
    classic::UseCaptionFont();
    english_.Load(OW_GAME_DIR);
    english_.SetLanguage(Language::English);
  }
  TTranslation english_;
};

TEST_F(ConfingLanguage, CaptionsInEnglishFitTheirControls) {
  configtest::TScriptedMessages messages;
  TForm1 form("no-such-folder/information.ini", messages);
  TConfingWindow window(form, &english_);
  // The index is the control's number in the window; an empty text marks a control whose caption
  // is not checked.
  const std::vector<std::string> expected = {"",
                                             "Play background music  (not recommended)",
                                             "",
                                             "Start in full screen",
                                             "OK",
                                             "Cancel",
                                             "Clear\nrecords",
                                             "Reset\nsettings"};
  for (size_t i = 0; i < expected.size(); ++i) {
    Fl_Widget* control = window.Control(int(i));
    if (expected[i].empty()) continue;
    ASSERT_NE(control->label(), nullptr) << i;
    EXPECT_EQ(std::string(control->label()), expected[i]) << i;
    // FLTK takes w as the wrap width on the way in, 0 meaning no wrapping, and returns the
    // measured size. Captions with a line break therefore need the height check too.
    int w = 0, h = 0;
    control->measure_label(w, h);
    // A check box's caption starts past its box (about 17 pixels); a button's is centred.
    const int room = control->w() - (dynamic_cast<classic::TCheckBox*>(control) ? 17 : 4);
    EXPECT_LE(w, room) << expected[i];
    EXPECT_LE(h, control->h()) << expected[i];
  }
}

TEST_F(ConfingLanguage, TheCancelButtonOfABoxInEnglish) {
  TMessageWindow box("This deletes all score data. Are you quite sure?", "Confirm", TMessageButtons::OkCancel,
                     &english_);
  std::vector<std::string> labels;
  for (int i = 0; i < box.children(); ++i)
    if (auto* button = dynamic_cast<Fl_Button*>(box.child(i))) labels.push_back(button->label());
  EXPECT_EQ(labels, (std::vector<std::string>{"OK", "Cancel"}));
}

TEST(ConfingMessages, EveryMessageOfTheFormHasItsEnglish) {
  TTranslation english;
  english.Load(OW_GAME_DIR);
  english.SetLanguage(Language::English);
  for (std::string_view text : {ClearConfirmText, ClearConfirmCaption, ClearDoneText, ClearFailedText,
                                SaveFailedText, FailureCaption})
    EXPECT_NE(english.Game(text), text) << text;
  // The second argument is a context that picks between meanings of the same Japanese word.
  EXPECT_EQ(english.Game(ClearDoneCaption, "message box caption"), "Done") << "終了 is no quitting here";
}

// The program itself: a settings file choosing English gives the English dialog, whatever the
// desktop's locale; its picture differs from the Japanese one.
TEST_F(ConfingLanguage, TheProgramFollowsTheSettingsFile) {
  configtest::TGameFolder folder;
  // The program runs inside the scratch folder, so the link lets it find the catalogues there.
  // Removing the folder later deletes the link, not its target.
  std::filesystem::create_directory_symlink(std::filesystem::path(OW_GAME_DIR) / "data" / "Locale",
                                            folder.Root() / "data" / "Locale");
  auto shot = [&](const std::string& settings, const char* name) {
    folder.WriteSettings(settings);
    const std::filesystem::path png = folder.Root() / name;
    // LC_ALL and LC_MESSAGES outrank LANG, so they are emptied to let the Japanese locale take
    // effect.
    const std::string cmd = "cd " + folder.Root().string() +
                            " && env LANG=ja_JP.UTF-8 LC_ALL= LC_MESSAGES= " + CONFIG_TOOL_PATH +
                            " --screenshot " + png.string();
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream in(png, std::ios::binary);
    // A picture that was not written reads as an empty string.
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  };
  const std::string japanese = shot("[Sound]\nWhetherMusic=1\n", "ja.png");
  const std::string english = shot("[Sound]\nWhetherMusic=1\n[Options]\nLanguage=en\n", "en.png");
  // Without this, runs that produced no picture could pass the last comparison as equal.
  ASSERT_FALSE(japanese.empty());
  // Comparing inside EXPECT_TRUE keeps the raw picture bytes out of a failure message.
  EXPECT_TRUE(japanese != english);
  EXPECT_TRUE(shot("[Sound]\nWhetherMusic=1\n[Options]\nLanguage=ja\n", "ja2.png") == japanese);
}

}  // namespace
