#include "platform/Input.h"

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

SDL_Scancode scancodeOf(Key k) {
  const int i = int(k);
  if (k >= Key::A && k <= Key::Z) return SDL_Scancode(SDL_SCANCODE_A + (i - int(Key::A)));
  if (k >= Key::Digit1 && k <= Key::Digit0) return SDL_Scancode(SDL_SCANCODE_1 + (i - int(Key::Digit1)));
  if (k >= Key::F1 && k <= Key::F12) return SDL_Scancode(SDL_SCANCODE_F1 + (i - int(Key::F1)));
  if (k >= Key::Keypad1 && k <= Key::Keypad9) return SDL_Scancode(SDL_SCANCODE_KP_1 + (i - int(Key::Keypad1)));
  switch (k) {
    case Key::Escape: return SDL_SCANCODE_ESCAPE;
    case Key::Return: return SDL_SCANCODE_RETURN;
    case Key::Space: return SDL_SCANCODE_SPACE;
    case Key::Tab: return SDL_SCANCODE_TAB;
    case Key::Shift: return SDL_SCANCODE_LSHIFT;
    case Key::Ctrl: return SDL_SCANCODE_LCTRL;
    case Key::Up: return SDL_SCANCODE_UP;
    case Key::Down: return SDL_SCANCODE_DOWN;
    case Key::Left: return SDL_SCANCODE_LEFT;
    case Key::Right: return SDL_SCANCODE_RIGHT;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

// Pad buttons by the game's numbering: 0 shot, 1 bomb, 5 slow, 3 and 4 pause/back.
struct PadMapping {
  SDL_GameControllerButton button;
  int number;
};
constexpr PadMapping padMap[] = {
    {SDL_CONTROLLER_BUTTON_A, 0},           {SDL_CONTROLLER_BUTTON_B, 1},
    {SDL_CONTROLLER_BUTTON_X, 2},           {SDL_CONTROLLER_BUTTON_Y, 5},
    {SDL_CONTROLLER_BUTTON_START, 4},       {SDL_CONTROLLER_BUTTON_BACK, 3},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 5}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
};

}  // namespace

TInputKit::TInputKit() {
  // The kit's own map; the game changes a few entries at start-up.
  const Key firstSet[] = {Key::Z, Key::X, Key::C, Key::A, Key::S, Key::D, Key::Digit1, Key::Digit2,
                          Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6, Key::Digit7,
                          Key::Digit8, Key::Digit9, Key::Digit0};
  for (int b = 0; b < 16; ++b) keySets_[0][b] = firstSet[b];
  keySets_[1][0] = Key::Space;
  keySets_[1][1] = Key::Return;
}

TInputKit::~TInputKit() { closePad(); }

void TInputKit::AssignKey(int keySet, int button, Key key) {
  if (keySet < 0 || keySet > 1 || button < 0 || button >= ButtonCount) return;
  keySets_[size_t(keySet)][size_t(button)] = key;
}

Key TInputKit::AssignedKey(int keySet, int button) const {
  if (keySet < 0 || keySet > 1 || button < 0 || button >= ButtonCount) return Key::None;
  return keySets_[size_t(keySet)][size_t(button)];
}

void TInputKit::Inject(const InputState& state) {
  injected_ = state;
  injecting_ = true;
}

void TInputKit::Poll() {
  if (injecting_) {
    state_ = injected_;
    return;
  }
  readDevices();
}

void TInputKit::openPad() {
  if (controller_ || joystick_) return;
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      controller_ = SDL_GameControllerOpen(i);
      if (controller_) return;
    }
    joystick_ = SDL_JoystickOpen(i);
    if (joystick_) return;
  }
}

void TInputKit::closePad() {
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  if (joystick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
  controller_ = joystick_ = nullptr;
}

void TInputKit::readDevices() {
  state_ = InputState{};
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_PumpEvents();
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (size_t k = 1; k < size_t(Key::Count); ++k) {
      SDL_Scancode sc = scancodeOf(Key(k));
      if (sc != SDL_SCANCODE_UNKNOWN && sc < count && keys[sc]) state_.keys.set(k);
    }
    // Either Shift or Ctrl key counts.
    if (keys[SDL_SCANCODE_RSHIFT]) state_.Press(Key::Shift);
    if (keys[SDL_SCANCODE_RCTRL]) state_.Press(Key::Ctrl);
  }

  // A pad unplugged since the last frame is dropped; a new one is picked up.
  if (controller_ && !SDL_GameControllerGetAttached(static_cast<SDL_GameController*>(controller_))) closePad();
  if (joystick_ && !SDL_JoystickGetAttached(static_cast<SDL_Joystick*>(joystick_))) closePad();
  openPad();

  if (auto* pad = static_cast<SDL_GameController*>(controller_)) {
    for (const PadMapping& m : padMap)
      if (SDL_GameControllerGetButton(pad, m.button)) state_.padButtons.set(size_t(m.number));
    state_.padAxisX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    state_.padAxisY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) state_.padAxisX = -1;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) state_.padAxisX = 1;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) state_.padAxisY = -1;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) state_.padAxisY = 1;
  } else if (auto* stick = static_cast<SDL_Joystick*>(joystick_)) {
    const int buttons = SDL_JoystickNumButtons(stick);
    for (int b = 0; b < buttons && b < ButtonCount; ++b)
      if (SDL_JoystickGetButton(stick, b)) state_.padButtons.set(size_t(b));
    if (SDL_JoystickNumAxes(stick) >= 2) {
      state_.padAxisX = SDL_JoystickGetAxis(stick, 0) / 32767.0f;
      state_.padAxisY = SDL_JoystickGetAxis(stick, 1) / 32767.0f;
    }
    if (SDL_JoystickNumHats(stick) > 0) {
      const Uint8 hat = SDL_JoystickGetHat(stick, 0);
      if (hat & SDL_HAT_LEFT) state_.padAxisX = -1;
      if (hat & SDL_HAT_RIGHT) state_.padAxisX = 1;
      if (hat & SDL_HAT_UP) state_.padAxisY = -1;
      if (hat & SDL_HAT_DOWN) state_.padAxisY = 1;
    }
  }
}

bool TInputKit::ButtonDown(int button) const {
  if (button < 0 || button >= ButtonCount) return false;
  if (state_.padButtons.test(size_t(button))) return true;
  for (const auto& set : keySets_) {
    const Key k = set[size_t(button)];
    if (k != Key::None && state_.Held(k)) return true;
  }
  return false;
}

Direction2 TInputKit::Direction() const {
  int x = 0, y = 0;
  const InputState& s = state_;
  if (s.Held(Key::Left) || s.Held(Key::Keypad4) || s.Held(Key::Keypad7) || s.Held(Key::Keypad1)) x -= 1;
  if (s.Held(Key::Right) || s.Held(Key::Keypad6) || s.Held(Key::Keypad9) || s.Held(Key::Keypad3)) x += 1;
  if (s.Held(Key::Up) || s.Held(Key::Keypad8) || s.Held(Key::Keypad7) || s.Held(Key::Keypad9)) y -= 1;
  if (s.Held(Key::Down) || s.Held(Key::Keypad2) || s.Held(Key::Keypad1) || s.Held(Key::Keypad3)) y += 1;
  if (x == 0) x = s.padAxisX <= -DeadZone ? -1 : (s.padAxisX >= DeadZone ? 1 : 0);
  if (y == 0) y = s.padAxisY <= -DeadZone ? -1 : (s.padAxisY >= DeadZone ? 1 : 0);
  return {x < -1 ? -1 : (x > 1 ? 1 : x), y < -1 ? -1 : (y > 1 ? 1 : y)};
}

Key KeyFromName(std::string_view name) {
  std::string n(name);
  for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return Key(int(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '1' && n[0] <= '9') return Key(int(Key::Digit1) + (n[0] - '1'));
  if (n == "0") return Key::Digit0;
  if (n.size() >= 2 && n[0] == 'f' && n.size() <= 3) {
    int f = std::atoi(n.c_str() + 1);
    if (f >= 1 && f <= 12) return Key(int(Key::F1) + f - 1);
  }
  if (n.size() == 3 && n.rfind("kp", 0) == 0 && n[2] >= '1' && n[2] <= '9')
    return Key(int(Key::Keypad1) + (n[2] - '1'));
  struct Named {
    const char* name;
    Key key;
  };
  static const Named named[] = {{"escape", Key::Escape}, {"return", Key::Return}, {"space", Key::Space},
                                {"tab", Key::Tab},       {"shift", Key::Shift},   {"ctrl", Key::Ctrl},
                                {"up", Key::Up},         {"down", Key::Down},     {"left", Key::Left},
                                {"right", Key::Right}};
  for (const Named& e : named)
    if (n == e.name) return e.key;
  return Key::None;
}
