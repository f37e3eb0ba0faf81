// The frame driver: pacing, system keys, the update of the current screen, rendering.
#include "platform/App.h"
#include "platform/Graphics.h"
#include "shell/GAME.h"

namespace {

FastForwardKeys readFastForward(const TInputKit& input) {
  return {input.KeyHeld(Key::F3), input.KeyHeld(Key::F4), input.KeyHeld(Key::F5)};
}

}  // namespace

double TForm1::SecondsUntilDue() const {
  if (readFastForward(*input_).Any()) return 0;
  return Pacer.SecondsUntilDue(Clock());
}

bool TForm1::ApplicationEvents1Idle() {
  // The game stands still while another window has the focus.
  if (!platform::WindowActive()) {
    platform::SleepMilliseconds(1);
    return false;
  }
  if (App.AppMode == AppMode::Loading) return false;

  const double now = Clock();
  // Fast-forward keys are read straight from the keyboard, before the frame's poll.
  if (!Pacer.FrameDue(now, readFastForward(*input_))) return false;

  switch (device_->TestCooperativeLevel()) {
    case CooperativeLevel::DeviceNotReset:
      // A device that comes back ends the game, after it has been reset.
      Close();
      device_->ResetDevice();
      return false;
    case CooperativeLevel::DeviceLost:
      return false;
    case CooperativeLevel::Ok:
      break;
  }
  RunFrame(now);
  return true;
}

void TForm1::RunFrame(double now) {
  Pacer.BeginFrame(now);
  PaceAtGameSpeed();
  HandleSystemKeys();
  GameRoot& game = *root_;
  if (game.Replays.Holding()) {
    // A watched replay held: nothing moves, the last picture stays on the screen.
    renderedLastFrame_ = false;
    (void)Pacer.CountFrame(Clock());
    return;
  }

  // Each test sees AppMode as it is at that moment, so a screen that hands over to a later-tested
  // one lets that one run in the same frame.
  if (App.AppMode == AppMode::Playing) game.RunPlayFrame();
  game.Replays.FrameDone();
  if (App.AppMode == AppMode::Title) game.TitleScreen.Update();
  // The opening says when it is over; the title shows from the next frame on.
  if (App.AppMode == AppMode::Opening && game.OpeningScreen.Update()) App.AppMode = AppMode::Title;

  if (game.Settings.Options.ShowFps) game.State.DrawFps(Pacer.CurrentFps);

  const FastForwardKeys ff = readFastForward(*input_);
  bool extraStep = false;
  renderedLastFrame_ = Pacer.ShouldRender(ff, extraStep);
  if (extraStep) game.Background.AnimationFrame += 1;
  // A frame fast-forward does not show keeps its quads for the next drawn frame, up to a bound.
  if (renderedLastFrame_) {
    game.Background.PresentFrame(ProcessMessages);
  } else {
    game.KeepUndrawnFrame();
  }

  (void)Pacer.CountFrame(Clock());
}

void TForm1::HandleSystemKeys() {
  GameRoot& game = *root_;
  TTitle& title = game.TitleScreen;
  TScriptRun& runner = game.ScriptRun;
  input_->Poll();
  // A replay playing back feeds its recorded buttons here, after the devices were read.
  game.Replays.FramePolled(*input_);
  if (game.Replays.Holding()) return;
  if (App.InputCooldown > 0) App.InputCooldown -= 1;
  const bool shotKey = input_->ButtonDown(Button::Shot) || input_->ButtonDown(App.ShotButton);
  const bool menuTookShot = HandlePauseMenuKeys(shotKey);
  if (shotKey && App.InputCooldown == 0 && App.AppMode == AppMode::Playing && !menuTookShot)
    game.World.Resume();

  const bool pauseKey = input_->ButtonDown(Button::Pause) || input_->ButtonDown(App.PauseButton);
  if (pauseKey && App.InputCooldown == 0) {
    if (App.AppMode == AppMode::Title && title.HoldsKeys()) {
      // A key from play is still held, or a key is being rebound: the title has it.
    } else if (App.AppMode == AppMode::Title) {
      // The title's back key: from the main menu's quit item it closes the window.
      if (title.BackKey()) Close();
      App.InputCooldown = 30;
    } else if (App.AppMode == AppMode::Playing) {
      if (runner.Mode == RunnerMode::ModeGame) {
        game.World.Pause();
      } else {
        // Paused or in a dialogue scene: leave the stage, unranked, for the title's main menu.
        game.LeaveForTitle(0);
      }
      App.InputCooldown = 30;
    }
  }
  HandleRetryKey();
  // F6, while a stage file is played: it is read again and starts over.
  const bool reloadKey = input_->KeyHeld(Key::F6);
  if (reloadKey && !reloadHeld_) game.ReloadStage();
  reloadHeld_ = reloadKey;
  // F7, while a stage file or a practice is played: the debug overlay on or off.
  const bool overlayKey = input_->KeyHeld(Key::F7);
  if (overlayKey && !overlayHeld_) game.ToggleOverlay();
  overlayHeld_ = overlayKey;

  const bool quitKey = input_->ButtonDown(Button::Quit) || input_->ButtonDown(App.QuitButton);
  if (quitKey && App.InputCooldown == 0 && !(App.AppMode == AppMode::Title && title.HoldsKeys())) Close();
}

bool TForm1::HandlePauseMenuKeys(bool shotKey) {
  GameRoot& game = *root_;
  TPauseMenu& menu = game.PauseMenu;
  // Under the options screen opened from it, the menu waits as it was.
  if (App.AppMode != AppMode::Playing) return false;
  if (game.ScriptRun.Mode != RunnerMode::ModePause || game.Replays.Replaying()) {
    menu.Close();
    return false;
  }
  if (!menu.IsOpen()) menu.Open(game.Practice.Kind != PracticeNone);
  const FrameInput keys = input_->Frame();
  menu.Steer(keys.DirectionY() < 0, keys.DirectionY() > 0);
  if (!shotKey || App.InputCooldown != 0 || menu.Chosen() == TPauseMenu::ResumeItem) return false;
  game.TakePauseItem(menu.Chosen());
  return true;
}

void TForm1::HandleRetryKey() {
  GameRoot& game = *root_;
  const bool held = input_->KeyHeld(game.RetryKey());
  const bool pressed = held && !retryHeld_;
  retryHeld_ = held;
  if (pressed && game.Practice.Kind != PracticeNone && game.CanRetry()) game.Retry();
}

void TForm1::PaceAtGameSpeed() {
  const GameRoot& game = *root_;
  // The practice trainer's speed holds in play alone; the menus run at the full rate.
  Pacer.SpeedPercent = App.AppMode != AppMode::Playing ? 100
                       : game.Replays.Replaying()      ? game.Replays.SlowMotion
                                                       : game.World.Training.Options.Speed;
}
