// The input kit: keyboard and the first pad merged into numbered buttons and a direction.
// Each button answers to its pad button of the same number and to two assignable keys
// (key sets 0 and 1). Tests and orbweave_sim inject the whole state instead of reading devices.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

enum class Key : uint8_t {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Digit0,
  Escape,
  Return,
  Space,
  Tab,
  Shift,
  Ctrl,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Up,
  Down,
  Left,
  Right,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  Count
};

// Everything the kit reads in one poll.
struct InputState {
  std::bitset<size_t(Key::Count)> keys;
  std::bitset<32> padButtons;
  float padAxisX = 0, padAxisY = 0;  // −1 … 1; y positive is down

  void Press(Key k) { keys.set(size_t(k)); }
  [[nodiscard]] bool Held(Key k) const { return keys.test(size_t(k)); }
};

struct Direction2 {
  int x = 0;  // −1 left, +1 right
  int y = 0;  // −1 up, +1 down
};

class TInputKit {
 public:
  static constexpr int ButtonCount = 32;
  static constexpr float DeadZone = 0.35f;

  TInputKit();  // the kit's default map
  ~TInputKit();
  TInputKit(const TInputKit&) = delete;
  TInputKit& operator=(const TInputKit&) = delete;

  // Reads the keyboard and the first pad (or takes the injected state) for this frame.
  void Poll();
  [[nodiscard]] Direction2 Direction() const;
  [[nodiscard]] bool ButtonDown(int button) const;
  void AssignKey(int keySet, int button, Key key);
  [[nodiscard]] Key AssignedKey(int keySet, int button) const;
  // Direct reads of single keys (Shift, Tab, Ctrl, F3, F4, F5, …), as polled.
  [[nodiscard]] bool KeyHeld(Key key) const { return state_.Held(key); }

  // From now on Poll takes this state instead of reading devices.
  void Inject(const InputState& state);
  void StopInjecting() { injecting_ = false; }
  [[nodiscard]] bool Injecting() const { return injecting_; }
  [[nodiscard]] const InputState& Injected() const { return injected_; }
  [[nodiscard]] const InputState& State() const { return state_; }

 private:
  void readDevices();
  void openPad();
  void closePad();

  std::array<std::array<Key, ButtonCount>, 2> keySets_{};
  InputState state_;
  InputState injected_;
  bool injecting_ = false;
  void* controller_ = nullptr;  // SDL_GameController for known pads
  void* joystick_ = nullptr;    // SDL_Joystick otherwise
};

// Key names for configuration and tools: "z", "escape", "f1", "up", "kp7", …
[[nodiscard]] Key KeyFromName(std::string_view name);
