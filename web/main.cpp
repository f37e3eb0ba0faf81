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
#include "core/ReplayFile.h"
#include "lang/ScriptErrors.h"
#include "platform/App.h"
#include "platform/Sound.h"
#include "shell/GAME.h"
#include "shell/GameRoot.h"

namespace {

// A tab in the background gets no animation frames: on its return the game goes on where it
// was rather than racing through the missed time.
constexpr int MaxFramesPerCallback = 4;
// Frames per callback when the page asks for speed (Module.fastForward: a replay verified).
constexpr int FastFramesPerCallback = 30;
// The settings file is written at shutdown, which a page never sees: it is written when the
// screen changes and every second on the title, and goes to IndexedDB when its bytes changed.
constexpr long SaveEveryFrames = 60;

struct WebGame {
  std::unique_ptr<TForm1> form;
  bool loaded = false;
  double last = 0;  // seconds, the clock at the previous callback
  double owed = 0;  // game time not yet run, seconds
  long frames = 0;  // game frames run, for the page
  AppMode lastMode = AppMode::Loading;
  bool verifying = false;  // a replay the page asked to verify is playing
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

// What the page sees of the game after each frame; the settings written when due.
void AfterFrame(TForm1& form) {
  GameRoot* root = form.Root();
  if (!root) return;
  const AppMode mode = form.App.AppMode;
  if (mode != game.lastMode || (mode == AppMode::Title && game.frames % SaveEveryFrames == 0))
    root->SaveRecords();
  game.lastMode = mode;
  EM_ASM(
      {
        Module.appMode = $0;
        Module.titleScreen = $1;
        Module.titleCursor = $2;
      },
      int(mode), int(root->TitleScreen.Screen), int(root->TitleScreen.Cursor));
  if (game.verifying && root->Replays.Result().Ended) {
    game.verifying = false;
    const ReplayDesk::Outcome& r = root->Replays.Result();
    // (no commas in the script: the macro would split it there)
    EM_ASM(
        {
          var result = new Object();
          result.agreed = $0 != 0;
          result.frame = $1;
          result.parts = UTF8ToString($2);
          result.framesPlayed = $3;
          Module.replayResult = result;
        },
        int(r.Agreed), double(r.Frame), r.Parts.c_str(), double(r.FramesPlayed));
  }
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
  const bool fast = EM_ASM_INT({ return Module.fastForward ? 1 : 0; }) != 0;
  int steps = 0;
  while (fast ? steps < FastFramesPerCallback : game.owed >= interval) {
    if (!fast) game.owed -= interval;
    ++steps;
    form.RunFrame(now);
    game.frames += 1;
    // No sound thread here: the music's refills run now, between frames.
    if (form.Sound()) form.Sound()->WaitForNotifications();
    if (form.CloseRequested()) {
      Stop();
      return;
    }
    AfterFrame(form);
  }
  web::WriteBackSaves();
  EM_ASM({ Module.gameFrames = $0; }, double(game.frames));
}

}  // namespace

// The page's hooks (page.js and the browser test).
extern "C" {

// Plays the replay file back from the title, comparing every recorded state hash with the game's
// own; the outcome appears as Module.replayResult. Returns 0, or -1 with the reason on stderr.
EMSCRIPTEN_KEEPALIVE int orbweave_verify_replay(const char* path) {
  GameRoot* root = game.form ? game.form->Root() : nullptr;
  if (!root || game.form->App.AppMode != AppMode::Title) return -1;
  Replay replay;
  std::string error;
  if (!ReadReplayFile(path, replay, error) || !root->Replays.Play(std::move(replay), true, false, error)) {
    std::fprintf(stderr, "orbweave: %s: %s\n", path, error.c_str());
    return -1;
  }
  game.verifying = true;
  EM_ASM({ Module.replayResult = null; });
  return 0;
}

// Ends the recording of the game being played and saves it in /save/replays under the player
// name NAME, as the title's save screen does.
EMSCRIPTEN_KEEPALIVE int orbweave_keep_recording(const char* name) {
  GameRoot* root = game.form ? game.form->Root() : nullptr;
  if (!root) return -1;
  root->Replays.FinishRecording();
  std::string message;
  const bool saved = root->Replays.SaveUnsaved(name, message);
  if (!saved) std::fprintf(stderr, "orbweave: %s\n", message.c_str());
  return saved ? 0 : -1;
}

}  // extern "C"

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
