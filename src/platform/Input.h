// The input kit: keyboard and the first pad merged into numbered buttons and a direction.
// Each button answers to its pad button of the same number and to two assignable keys
// (key sets 0 and 1). Tests and orbweave_sim inject the whole state instead of reading devices.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/FrameInput.h"

union SDL_Event;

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
  std::bitset<32> padButtons;        // the game's button numbers, as the pads' buttons are mapped
  float padAxisX = 0, padAxisY = 0;  // −1 … 1; y positive is down
  // The pads' own buttons held, by the standard pad layout (PadButtonName), before mapping: what
  // the key settings screen binds.
  std::bitset<32> rawPadButtons;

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

  // Reads the keyboard and the first pad (or takes the injected state) for this frame. A key or
  // pad button pressed since the last poll counts as held in this one even when it was let go
  // before it: a tap shorter than a frame is never lost.
  void Poll();
  // Every SDL event reaches this as it is queued (the kit watches them from its construction):
  // key and button presses are kept for the next poll. Other events are ignored.
  void HandleEvent(const SDL_Event& event);
  [[nodiscard]] Direction2 Direction() const;
  [[nodiscard]] bool ButtonDown(int button) const;
  [[nodiscard]] bool ButtonDown(Button button) const { return ButtonDown(int(button)); }
  // What a play frame reads of this poll: buttons 0–16, the direction, Shift, Ctrl and Tab.
  [[nodiscard]] FrameInput Frame() const;
  void AssignKey(int keySet, int button, Key key);
  [[nodiscard]] Key AssignedKey(int keySet, int button) const;
  // The standard pad layout's button (PadButtonName: "a", "start", …) drives the game's button;
  // the pad buttons that drove it before no longer do. False for an unknown name (nothing changes).
  bool AssignPadButton(int button, std::string_view padButtonName);
  // The name of the first pad button that drives the game's button; empty when none does.
  [[nodiscard]] std::string AssignedPadButton(int button) const;
  // The first key or pad button held in this poll (Key::None, −1 when none): what a rebind takes.
  [[nodiscard]] Key FirstHeldKey() const;
  [[nodiscard]] int FirstHeldPadButton() const;
  // Direct reads of single keys (Shift, Tab, Ctrl, F3, F4, F5, …), as polled.
  [[nodiscard]] bool KeyHeld(Key key) const { return state_.Held(key); }

  // From now on Poll takes this state instead of reading devices.
  void Inject(const InputState& state);
  void StopInjecting() { injecting_ = false; }
  // Replaces what this frame's poll read (a replay feeds the buttons it recorded).
  void Replace(const InputState& state) { state_ = state; }
  [[nodiscard]] bool Injecting() const { return injecting_; }
  [[nodiscard]] const InputState& Injected() const { return injected_; }
  [[nodiscard]] const InputState& State() const { return state_; }

 private:
  void readDevices();
  void openPad();
  void closePad();

  std::array<std::array<Key, ButtonCount>, 2> keySets_{};
  std::array<int, ButtonCount> padTargets_{};  // game button of each standard pad button, −1 none
  InputState state_;
  InputState injected_;
  bool injecting_ = false;
  // Every pad plugged in, read together: SDL_GameController for pads SDL has a mapping of,
  // SDL_Joystick otherwise (its buttons drive the game's buttons of the same number).
  struct Pad {
    void* controller = nullptr;
    void* joystick = nullptr;
    int32_t instance = -1;
  };
  std::vector<Pad> pads_;
  // Presses seen since the last poll, as the events named them.
  struct Press {
    enum Kind : uint8_t { KeyPress, ControllerPress, JoystickPress } kind;
    int32_t instance;  // the pad's, for buttons
    int32_t code;      // the scancode or the button
  };
  static constexpr size_t MaxPresses = 256;  // a kit nobody polls keeps no more
  std::mutex pressesLock_;                   // SDL may queue events from another thread than the poll's
  std::vector<Press> presses_;
  void addPresses();
};

// A kit state that makes the kit read exactly this frame's input (pad buttons and the pad's axes,
// which no key mapping touches): how a replay feeds its recorded buttons.
[[nodiscard]] InputState StateOf(const FrameInput& input);

// Key names for configuration and tools: "z", "escape", "f1", "up", "kp7", …
[[nodiscard]] Key KeyFromName(std::string_view name);
// The keys' names as SDL writes them ("Z", "Escape", "Left Shift", "Keypad 7", …), read without
// regard to case: the names of the settings file's Keys section. Unknown: Key::None / "".
[[nodiscard]] Key KeyFromSdlName(std::string_view name);
[[nodiscard]] std::string SdlKeyName(Key key);
// The standard pad layout's buttons by SDL's names ("a", "b", "x", "y", "back", "guide", "start",
// "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", …): index and name.
[[nodiscard]] int PadButtonFromName(std::string_view name);
[[nodiscard]] std::string PadButtonName(int index);
