// The main window: owns the platform kits, every manager of the game and the values they share
// (the screen switch, the play field), runs the two-stage start-up (window first, then the
// loading sequence behind the loading picture), drives one frame per call of the idle handler,
// and releases everything in order at shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameValues.h"
#include "core/PlaySession.h"
#include "core/Settings.h"
#include "platform/Input.h"
#include "shell/FramePacer.h"

class TGraphicsDevice;
class TKitTexture;
class TTextureList;
class TBackGround;
class TSoundKit;
class TSoundList;
class TMusicPlayer;
class TState;
class TScriptRun;
class TEnemyControl;
class TTitle;
class TOpening;
class TDialogueScenes;
class TPlayerControl;
struct ObjectContext;

// The window caption, UTF-8 here; the window receives it as Shift-JIS.
inline constexpr const char* GameCaption = "オーブウィーヴ Ver1.01";

class TForm1 {
 public:
  struct Options {
    bool headless = false;   // hidden window, no message boxes, no sound card (orbweave_sim, tests)
    bool fixedSeed = false;  // seed the game's generator with `seed` instead of the clock
    uint32_t seed = 1;
    // Runs between the wiring and the link check of the loading sequence (tests break a link here
    // to see the game refuse to start).
    std::function<void(TForm1&)> beforeLinkCheck;
  };

  explicit TForm1(const Options& options);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Window creation: the device in window mode, 640 × 480, and the start time.
  [[nodiscard]] bool FormCreate();
  // The one-shot loading sequence; AppMode stays Loading until it ends. When a link between the
  // managers is missing it names them, asks the window to close and StartupFailed is set.
  void Timer1Timer();
  [[nodiscard]] bool StartupFailed() const { return startupFailed_; }
  // The links between the managers that are not set, each named by its owner
  // ("ScriptRun.CreateBoss"); empty once the loading sequence has wired everything.
  [[nodiscard]] std::vector<std::string> MissingLinks() const;
  // Release of the managers, in order.
  void FormDestroy();

  // One call of the idle handler: runs a frame when one is due. Returns true if it did.
  bool ApplicationEvents1Idle();
  // The body of a frame (system keys, screen update, frame-rate figure, render), without pacing.
  // `now` is the clock reading the frame began at.
  void RunFrame(double now);

  void HandleSystemKeys();
  void UpdatePlay();
  void UpdateAdventure();

  // Starts a stage: the stage file of that type, the background chosen by type, the play state.
  // The caller sets AppMode to Playing first.
  void GameStart(int gameType);

  // Asks the message loop to end; the window then closes and shuts down.
  void Close() { closeRequested_ = true; }
  [[nodiscard]] bool CloseRequested() const { return closeRequested_; }

  // Seconds until the next frame is due, for the main loop's wait.
  [[nodiscard]] double SecondsUntilDue() const;

  // The screen switch and pad buttons, and the play field: shared with the managers by reference.
  TAppState App;
  TPlayField Field;
  // The settings and records of data/information.ini, read at start-up and written at shutdown.
  TSettings Settings;

  FramePacer Pacer{FrameInterval};
  // The clock (seconds); replaceable for tests.
  std::function<double()> Clock;
  // Lets the platform handle pending window messages inside a frame (between drawing and
  // presenting); never re-enters the idle handler.
  std::function<void()> ProcessMessages;

  [[nodiscard]] TGraphicsDevice* Device() const { return device_.get(); }
  [[nodiscard]] TInputKit& Input() { return *input_; }
  [[nodiscard]] TBackGround* Background() const { return background_.get(); }
  [[nodiscard]] TTextureList* Textures() const { return textures_.get(); }
  [[nodiscard]] TSoundKit* Sound() const { return sound_.get(); }
  [[nodiscard]] TSoundList* Sounds() const { return sounds_.get(); }
  [[nodiscard]] TMusicPlayer* Music() const;
  [[nodiscard]] TState* State() const { return state_.get(); }
  [[nodiscard]] PlaySession* Session() const { return session_.get(); }
  [[nodiscard]] TScriptRun* ScriptRun() const { return scriptRun_.get(); }
  [[nodiscard]] TEnemyControl* Enemies() const { return enemies_.get(); }
  [[nodiscard]] TTitle* TitleScreen() const { return title_.get(); }
  [[nodiscard]] TOpening* OpeningScreen() const { return opening_.get(); }
  [[nodiscard]] TPlayerControl* Players() const { return players_.get(); }
  [[nodiscard]] ObjectContext* Objects() const { return objects_.get(); }
  [[nodiscard]] int StartMilliseconds() const { return startMilliseconds_; }
  [[nodiscard]] bool Rendered() const { return renderedLastFrame_; }

  static constexpr long double FrameInterval = 0.01666666667L;  // seconds per frame

 private:
  void showLoadingPicture();
  void wireManagers();

  Options options_;
  std::unique_ptr<TGraphicsDevice> device_;
  std::unique_ptr<TInputKit> input_;
  std::unique_ptr<TSoundKit> sound_;
  std::unique_ptr<TTextureList> textures_;
  std::unique_ptr<TSoundList> sounds_;
  std::unique_ptr<PlaySession> session_;
  std::unique_ptr<TState> state_;  // owns the music player
  std::unique_ptr<TScriptRun> scriptRun_;
  std::unique_ptr<TEnemyControl> enemies_;
  std::unique_ptr<TTitle> title_;
  std::unique_ptr<TOpening> opening_;
  std::unique_ptr<TDialogueScenes> dialogue_;  // the stage runner's novel and adventure walkers
  std::unique_ptr<ObjectContext> objects_;     // what every game object reaches of the managers
  std::unique_ptr<TPlayerControl> players_;
  std::unique_ptr<TBackGround> background_;
  std::unique_ptr<TKitTexture> loadingPicture_;
  int startMilliseconds_ = 0;
  bool loaded_ = false;
  bool closeRequested_ = false;
  bool startupFailed_ = false;
  bool renderedLastFrame_ = false;
};

// Milliseconds from the frame clock, to the nearest integer.
[[nodiscard]] int GetNowTime();

// The start-up key assignment on top of the kit's own map: the second keys of shot and bomb go,
// Escape and P pause or go back, F1 quits.
void AssignGameKeys(TInputKit& input);
