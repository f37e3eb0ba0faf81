// The frame driver: pacing, system keys, the update of the current screen, rendering.
#include <new>

#include "backgrounds/Back.h"
#include "platform/App.h"
#include "platform/Graphics.h"
#include "shell/GAME.h"
#include "shell/Globals.h"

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
  if (AppMode == Loading) return false;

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
  HandleSystemKeys();

  // Each test sees AppMode as it is at that moment, so a screen that hands over to a later-tested
  // one lets that one run in the same frame.
  if (AppMode == Playing) {
    try {
      UpdatePlay();
    } catch (const std::bad_alloc&) {
      // Out of memory inside a play update: the rest of it is skipped, the frame still renders.
    }
  }
  // Title and opening screens join here when they exist.

  // The frame-rate figure is drawn by the play state's number renderer on every screen.

  const FastForwardKeys ff = readFastForward(*input_);
  bool extraStep = false;
  renderedLastFrame_ = Pacer.ShouldRender(ff, extraStep);
  if (extraStep) background_->AnimationFrame += 1;
  if (renderedLastFrame_) background_->PresentFrame(ProcessMessages);

  CurrentFps = Pacer.CountFrame(Clock());
}

void TForm1::HandleSystemKeys() {
  input_->Poll();
  if (InputCooldown > 0) InputCooldown -= 1;
  const bool pauseKey = input_->ButtonDown(3) || input_->ButtonDown(PauseButton);
  if (pauseKey && InputCooldown == 0) {
    // The title's back key and the play pause/back key join here with their screens.
    if (AppMode == Title || AppMode == Playing) InputCooldown = 30;
  }
  const bool quitKey = input_->ButtonDown(4) || input_->ButtonDown(QuitButton);
  if (quitKey && InputCooldown == 0) Close();
}

void TForm1::UpdatePlay() { background_->UpdateAndDrawLayers(false); }

void TForm1::UpdateAdventure() { background_->UpdateAndDrawLayers(true); }

void GameStart(int gameType) {
  // The stage file and the play state join here with the script runner and the play state.
  if (Managers.background) Managers.background->PrepareForGameType(gameType);
}
