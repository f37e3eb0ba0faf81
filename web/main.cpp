// The game's entry in the browser. The page has preloaded the data package into /game/data and
// filled /save from IndexedDB; here the window (the page's canvas) is made, the loading sequence
// runs behind the loading picture, and the browser's animation frame drives the game at exactly
// 60 game frames a second whatever the display's refresh rate: each animation frame runs as
// many game frames as the time since the last one owes, the remainder carried to the next.
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "WebSaves.h"
#include "core/GameFolders.h"
#include "lang/ScriptErrors.h"
#include "platform/App.h"
#include "platform/Sound.h"
#include "shell/GAME.h"

namespace {

// A tab in the background gets no animation frames: on its return the game goes on where it
// was rather than racing through the missed time.
constexpr int MaxFramesPerCallback = 4;

struct WebGame {
  std::unique_ptr<TForm1> form;
  bool loaded = false;
  double last = 0;  // seconds, the clock at the previous callback
  double owed = 0;  // game time not yet run, seconds
  long frames = 0;  // game frames run, for the page
} game;

double Seconds() {
  return emscripten_get_now() / 1000.0;
}

void Stop() {
  emscripten_cancel_main_loop();
  game.form->FormDestroy();
  web::WriteBackSaves();
  EM_ASM({
    if (Module.onGameClosed) Module.onGameClosed();
  });
}

void AnimationFrame() {
  TForm1& form = *game.form;
  const platform::EventResult events = platform::PumpEvents();
  if (events.toggleFullScreen) form.ToggleFullScreen();
  if (!game.loaded) {
    // The first callback has shown the canvas; the loading picture now stays up while loading.
    form.Timer1Timer();
    game.loaded = true;
    game.last = Seconds();
    EM_ASM({
      if (Module.onGameLoaded) Module.onGameLoaded();
    });
    return;
  }
  const double now = Seconds();
  const double interval = double(TForm1::FrameInterval);
  game.owed += now - game.last;
  game.last = now;
  if (game.owed > interval * MaxFramesPerCallback) game.owed = interval * MaxFramesPerCallback;
  while (game.owed >= interval) {
    game.owed -= interval;
    form.RunFrame(now);
    game.frames += 1;
    // No sound thread here: the music's refills run now, between frames.
    if (form.Sound()) form.Sound()->WaitForNotifications();
    if (form.CloseRequested()) {
      Stop();
      return;
    }
  }
  web::WriteBackSaves();
  EM_ASM({ Module.gameFrames = $0; }, double(game.frames));
}

}  // namespace

int main() {
  GameFolders folders;
  folders.Root = "/game";
  folders.PlayerFilesInHome = true;
  folders.PlayerFolder = web::SaveFolder;
  if (!EnterGameFolder(folders)) return 1;
  (void)PreparePlayerFolder(folders);
  SetScriptErrorLogPath(folders.PlayerFile("script_errors.log").string());
  if (!platform::InitVideo()) return 1;
  game.form = std::make_unique<TForm1>(TForm1::Options{}, folders);
  if (!game.form->FormCreate()) {
    std::fprintf(stderr, "orbweave: no WebGL2 context\n");
    EM_ASM({
      if (Module.onGameFailed) Module.onGameFailed("This browser gives no WebGL2 context.");
    });
    return 1;
  }
  emscripten_set_main_loop(AnimationFrame, 0, 0);
  return 0;
}
