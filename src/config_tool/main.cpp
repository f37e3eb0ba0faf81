// orbweave_config: the settings dialog for the game's settings file: data/information.ini of the
// game folder it is started in, or the player's own when the game is installed (GameFolders.h).
#include <FL/Fl.H>

#include <cstdio>
#include <string_view>

#include "ClassicControls.h"
#include "Confing.h"
#include "ConfingWindow.h"
#include "MessageBoxes.h"
#include "WindowPicture.h"
#include "core/GameFolders.h"
#include "core/IniFile.h"
#include "core/PlayerOptions.h"
#include "core/Translation.h"

namespace {

// What --help prints (the manual page is made from it).
constexpr const char* kUsage =
    "usage: orbweave_config\n"
    "The settings dialog of Orbweave: whether the music plays and whether the game starts in\n"
    "full screen, and buttons that clear the records or put every setting back to its default.\n"
    "It edits the game's settings file: data/information.ini of the game folder it is started\n"
    "in, or ~/.local/share/orbweave/information.ini when the game is installed.\n"
    "  --help                 print this and exit\n"
    "  --screenshot FILE.png  save the dialog as a picture instead of showing it\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace confing;
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The dialog takes no arguments. "--screenshot FILE.png" is for the layout tests: the dialog as
  // created is saved as a picture instead of being shown.
  const bool screenshot = argc == 3 && std::string_view(argv[1]) == "--screenshot";

  const GameFolders folders = FindGameFolders();
  (void)PreparePlayerFolder(folders);

  // The game's language: the player's choice in the settings file, else the desktop's.
  TTranslation translation;
  translation.Load(folders.Root.empty() ? "." : folders.Root.string());
  const TPlayerOptions options = ReadPlayerOptions(TIniFile(folders.SettingsPath().string()));
  translation.SetLanguage(options.ChosenLanguage.value_or(LanguageFromLocale()));

  classic::UseCaptionFont();
  TFltkMessageBoxes messages(&translation);
  TForm1 form(folders.SettingsPath(), messages);
  TConfingWindow window(form, &translation);
  window.Create();

  if (screenshot) {
    if (SavePng(RenderWindow(window), argv[2])) return 0;
    std::fprintf(stderr, "orbweave_config: cannot save %s\n", argv[2]);
    return 1;
  }
  window.show();
  return Fl::run();
}
