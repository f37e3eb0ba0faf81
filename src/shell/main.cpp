// Program entry of the game: the window, its loading sequence, then the frame loop until the
// window closes. The game takes no arguments; it finds its data in the game folder it is started
// in, or installed, beside its own programs (GameFolders.h).
#include <cstdio>

#include "core/GameFolders.h"
#include "platform/App.h"
#include "script/ScriptErrors.h"
#include "shell/GAME.h"

int main(int, char**) {
  const GameFolders folders = FindGameFolders();
  if (!EnterGameFolder(folders)) return 1;
  (void)PreparePlayerFolder(folders);
  SetScriptErrorLogPath(folders.PlayerFile("script_errors.log").string());
  if (!platform::InitVideo()) return 1;
  if (!platform::HasScreen()) {
    std::fprintf(stderr,
                 "orbweave: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)\n");
    platform::Shutdown();
    return 1;
  }
  int status = 0;
  {
    TForm1 form(TForm1::Options{}, folders);
    if (!form.FormCreate()) {
      platform::ShowMessage("orbweave", "Could not open an OpenGL 3.3 window.");
      platform::Shutdown();
      return 1;
    }
    // The window is on screen before the loading starts, so the loading picture can be seen.
    platform::PumpEvents();
    platform::SleepMilliseconds(1);
    form.Timer1Timer();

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
  platform::Shutdown();
  return status;
}
