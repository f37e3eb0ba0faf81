// Program entry of the game: the window, its loading sequence, then the frame loop until the
// window closes. It finds its data in the game folder it is started in, or installed, beside its
// own programs (GameFolders.h). For stage writers: `--stage FILE` starts straight into a stage
// file from any folder (with `--at TIME`, `--difficulty N`, `--lives N`, `--bombs N`, `--power F`), F6 starts
// it again and F7 shows the debug overlay.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameFolders.h"
#include "lang/ScriptErrors.h"
#include "platform/App.h"
#include "shell/GAME.h"

namespace {

constexpr const char* Usage =
    "usage: orbweave [--stage FILE [--at TIME] [--difficulty N] [--lives N] [--bombs N] [--power F]]\n"
    "  --stage FILE    play a stage file (UTF-8 or Shift-JIS) from any folder; F6 starts it again,\n"
    "                  F7 shows the debug overlay\n"
    "  --at TIME       start at that TIME of the stage (F6 starts there again)\n"
    "  --difficulty N  0 Easy, 1 Normal (the default), 2 Hard, 3 Lunatic: what the stage reads as RANK\n";

// The session the command line asks for, if any; nothing (and `ok` false) on a mistake.
std::optional<SessionStart> ReadArguments(int argc, char** argv, bool& ok) {
  ok = true;
  SessionStart start;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) {
      ok = false;
      break;
    }
    const char* value = argv[++i];
    if (option == "--stage") {
      // Made absolute before the game enters its folder.
      start.StageFile = std::filesystem::absolute(value).string();
    } else if (option == "--at") {
      start.AtTime = std::atoi(value);
    } else if (option == "--difficulty") {
      const std::string_view n = value;
      if (n.size() != 1 || n[0] < '0' || n[0] > '3') {
        ok = false;
        break;
      }
      start.Difficulty = n[0] - '0';
    } else if (option == "--lives") {
      start.Lives = std::atoi(value);
    } else if (option == "--bombs") {
      start.Bombs = std::atoi(value);
    } else if (option == "--power") {
      start.Power = std::strtof(value, nullptr);
    } else {
      ok = false;
    }
  }
  if (!ok) return std::nullopt;
  if (start.StageFile.empty()) return std::nullopt;
  return start;
}

}  // namespace

int main(int argc, char** argv) {
  bool argumentsOk = true;
  const std::optional<SessionStart> stage = ReadArguments(argc, argv, argumentsOk);
  if (!argumentsOk || (argc > 1 && !stage)) {
    std::fputs(Usage, stderr);
    return 2;
  }
  const GameFolders folders = FindGameFolders();
  if (!EnterGameFolder(folders)) return 1;
  (void)PreparePlayerFolder(folders);
  SetScriptErrorLogPath(folders.PlayerFile("script_errors.log").string());
  if (!platform::InitVideo()) return 1;
  const platform::ShutdownAtExit platformLast;
  if (!platform::HasScreen()) {
    std::fprintf(stderr,
                 "orbweave: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)\n");
    return 1;
  }
  int status = 0;
  {
    TForm1 form(TForm1::Options{}, folders);
    form.ChooseLanguage(std::nullopt, /*followLocale=*/true);  // a first start speaks the desktop's language
    if (!form.FormCreate()) {
      platform::ShowMessage("orbweave", "Could not open an OpenGL 3.3 window.");
      return 1;
    }
    // The window is on screen before the loading starts, so the loading picture can be seen.
    platform::PumpEvents();
    platform::SleepMilliseconds(1);
    form.Timer1Timer();
    if (stage && form.Root()) form.Root()->StartSession(*stage);

    while (!form.CloseRequested()) {
      const platform::EventResult events = platform::PumpEvents();
      if (events.toggleFullScreen) form.ToggleFullScreen();
      if (events.quitRequested) break;
      form.ApplicationEvents1Idle();
      // Sleep until about a millisecond before the next frame is due, then spin, yielding.
      const double wait = form.SecondsUntilDue();
      if (wait > 0.0015)
        platform::SleepSeconds(wait - 0.001);
      else if (wait > 0)
        platform::Yield();
    }
    form.FormDestroy();
  }
  return status;
}
