/*
 * Puts SDL start-up, the event queue, timing and error reporting behind free functions that share
 * two file-local flags. PumpEvents turns focus events into one flag and SetHeadless sets the
 * other; WindowActive reports true when either is set. The headless flag also decides whether
 * ShowMessage, and through it FatalError, opens a box. InitVideo has to succeed before HasScreen
 * can find a driver.
 */
#include "platform/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace platform {

namespace {
bool headless = false;
// Starts true, so the game counts as active until a focus-lost event is pumped.
bool focused = true;
}  // namespace

bool InitVideo() {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // pads are read while in the background too
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
    return false;
  }
  // Pads are optional: a machine without joystick support still plays with the keyboard.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "SDL joystick: %s\n", SDL_GetError());
  return true;
}

bool HasScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  // With the dummy driver running, SDL_VIDEODRIVER=dummy gives true and an unset variable gives
  // false.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && name == asked;
}

void Shutdown() {
  SDL_Quit();
}

double ClockSeconds() {
  using clock = std::chrono::steady_clock;
  // Fixed by the first call, so results count from that call and not from program start.
  static const clock::time_point start = clock::now();
  return std::chrono::duration<double>(clock::now() - start).count();
}

void SleepMilliseconds(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SleepSeconds(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void Yield() {
  std::this_thread::yield();
}

EventResult PumpEvents() {
  EventResult result;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        result.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused = false;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) result.quitRequested = true;
        break;
      default:
        break;
    }
  }
  return result;
}

bool WindowActive() {
  return headless || focused;
}

void ShowMessage(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

void FatalError(const std::string& text) {
  ShowMessage("orbweave", text);
  // _Exit runs no destructors or atexit handlers and may leave streams unflushed, so this comes
  // first.
  std::fflush(stderr);
  std::_Exit(1);
}

void SetHeadless(bool on) {
  headless = on;
}
bool Headless() {
  return headless;
}

}  // namespace platform
