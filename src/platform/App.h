// The process-level platform services: SDL start-up, the window event pump, the monotonic
// clock, sleeping, message boxes and fatal errors. The frame loop is the only game code that
// reads the clock.
#pragma once

#include <string>

namespace platform {

// Starts SDL's video, joystick and game-controller subsystems (audio is opened by the sound kit).
[[nodiscard]] bool InitVideo();
// After InitVideo: whether a window would be seen. Without a display SDL falls back on its
// off-screen driver, and a game started there would play on unseen; asking for that driver by
// name (SDL_VIDEODRIVER) counts as seen.
[[nodiscard]] bool HasScreen();
void Shutdown();
// Shutdown at the end of the scope it is made in. Made right after InitVideo succeeds, before the
// window and everything holding GL objects, it outlives them: whatever way the program leaves,
// the window and its objects go first and the platform (and the GL context with it) last.
class ShutdownAtExit {
 public:
  ShutdownAtExit() = default;
  ~ShutdownAtExit() { Shutdown(); }
  ShutdownAtExit(const ShutdownAtExit&) = delete;
  ShutdownAtExit& operator=(const ShutdownAtExit&) = delete;
};

// Seconds from a monotonic clock with sub-microsecond resolution.
[[nodiscard]] double ClockSeconds();
void SleepMilliseconds(int ms);
void SleepSeconds(double seconds);
// Gives the processor to another thread for a moment (the last stretch of a frame wait).
void Yield();

struct EventResult {
  bool quitRequested = false;     // the window's close box, or the session ending
  bool toggleFullScreen = false;  // Alt+Enter or F11 was pressed
};
// Handles every pending window event (focus changes, close requests, pad hot-plug).
EventResult PumpEvents();
// Whether the game window has the input focus.
[[nodiscard]] bool WindowActive();

// A modal message box; text in UTF-8. Skipped (printed to stderr only) when no display exists.
void ShowMessage(const std::string& title, const std::string& text);
// Prints the message, shows it in a message box and ends the program with exit code 1.
[[noreturn]] void FatalError(const std::string& text);

// Message boxes are suppressed in headless runs (orbweave_sim, tests): the text still goes to
// standard error.
void SetHeadless(bool headless);
[[nodiscard]] bool Headless();

}  // namespace platform
