// The main window: owns the platform kits and the values the managers share (the screen switch,
// the play field), makes the game's managers through the composition root in the two-stage
// start-up (window first, then the loading sequence behind the loading picture), drives one
// frame per call of the idle handler, and releases everything in order at shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/GameFolders.h"
#include "core/GameValues.h"
#include "core/Language.h"
#include "platform/Input.h"
#include "shell/FramePacer.h"
#include "shell/GameRoot.h"

class TGraphicsDevice;
class TKitTexture;
class TMusicPlayer;
class TSoundKit;

// The window caption, UTF-8 here; the window receives it as Shift-JIS.
inline constexpr const char* GameCaption = "オーブウィーヴ Ver1.01";

class TForm1 {
 public:
  struct Options {
    bool headless = false;   // hidden window, no message boxes, no sound card (orbweave_sim, tests)
    bool fixedSeed = false;  // seed the game's generator with `seed` instead of the clock
    uint32_t seed = 1;
  };

  // `folders` says where the settings and records file and the player's other files are: data/
  // of the game folder in the working directory (the default), or the player's home.
  explicit TForm1(const Options& options, GameFolders folders = {});
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The language of the run, before the loading sequence: `forced` when given; otherwise the
  // settings file's, or on a first start the desktop's locale when followLocale (the game's way),
  // else Japanese (without a call: orbweave_sim's and the tests' way, so that their pictures never
  // depend on the machine).
  void ChooseLanguage(std::optional<Language> forced, bool followLocale) {
    language_ = forced;
    followLocale_ = followLocale;
  }

  // Window creation: the device in window mode, 640 × 480, and the start time.
  [[nodiscard]] bool FormCreate();
  // The one-shot loading sequence: the game's managers made through its composition root
  // (Root()), behind the loading picture; AppMode stays Loading until it ends.
  void Timer1Timer();
  // Shutdown: the settings and records written (the root's SaveRecords), then the managers
  // released in order.
  void FormDestroy();

  // One call of the idle handler: runs a frame when one is due. Returns true if it did.
  bool ApplicationEvents1Idle();
  // The body of a frame (system keys, screen update, frame-rate figure, render), without pacing.
  // `now` is the clock reading the frame began at.
  void RunFrame(double now);

  void HandleSystemKeys();
  // While paused, the pause menu's keys: up and down choose, and shot takes an item other than
  // 再開 (true: the shot was taken, it does not resume).
  bool HandlePauseMenuKeys(bool shotKey);
  // In a practice, the retry key starts it again at once.
  void HandleRetryKey();
  // The pacer follows the practice trainer's game speed.
  void PaceAtGameSpeed();

  // The game folder and the player's files (settings and records, script error log, replays).
  [[nodiscard]] const GameFolders& Folders() const { return folders_; }

  // Alt+Enter and F11: full screen in the desktop's mode and back, at any time.
  void ToggleFullScreen();

  // Asks the message loop to end; the window then closes and shuts down.
  void Close() { closeRequested_ = true; }
  [[nodiscard]] bool CloseRequested() const;

  // Seconds until the next frame is due, for the main loop's wait.
  [[nodiscard]] double SecondsUntilDue() const;

  // The screen switch and pad buttons, and the play field: shared with the managers by reference.
  TAppState App;
  TPlayField Field;

  FramePacer Pacer{FrameInterval};
  // The clock (seconds); replaceable for tests.
  std::function<double()> Clock;
  // Lets the platform handle pending window messages inside a frame (between drawing and
  // presenting); never re-enters the idle handler.
  std::function<void()> ProcessMessages;

  [[nodiscard]] TGraphicsDevice* Device() const { return device_.get(); }
  [[nodiscard]] TInputKit& Input() { return *input_; }
  [[nodiscard]] TSoundKit* Sound() const { return sound_.get(); }
  // The game's managers: null until the loading sequence has made them, and after FormDestroy.
  [[nodiscard]] GameRoot* Root() const { return root_.get(); }
  [[nodiscard]] int StartMilliseconds() const { return startMilliseconds_; }
  [[nodiscard]] bool Rendered() const { return renderedLastFrame_; }

  static constexpr long double FrameInterval = 0.01666666667L;  // seconds per frame

 private:
  void showLoadingPicture(TBackGround& background);
  // The stage runner's start-up routine, run as soon as the tables and the background exist.
  void loadingRoutine(const GameRoot::Tables& tables, TMusicPlayer& music);

  Options options_;
  GameFolders folders_;
  std::unique_ptr<TGraphicsDevice> device_;
  std::unique_ptr<TInputKit> input_;
  std::unique_ptr<TSoundKit> sound_;
  std::unique_ptr<GameRoot> root_;
  std::unique_ptr<TKitTexture> loadingPicture_;
  int startMilliseconds_ = 0;
  bool loaded_ = false;
  std::optional<Language> language_;
  bool followLocale_ = false;
  bool closeRequested_ = false;
  bool renderedLastFrame_ = false;
  bool reloadHeld_ = false;   // F6 acts once per press
  bool overlayHeld_ = false;  // F7 too
  bool retryHeld_ = false;    // the retry key acts once per press
};

// Milliseconds from the frame clock, to the nearest integer.
[[nodiscard]] int GetNowTime();

// The start-up key assignment on top of the kit's own map: the second keys of shot and bomb go,
// Escape and P pause or go back, F1 quits.
void AssignGameKeys(TInputKit& input);
