/*
 * Turns keyboard and pad state into the numbered buttons, directions and per-frame bits the game
 * reads. Poll rebuilds state_ once per call, either from an injected state or from the devices,
 * and the queries then answer from that snapshot until the next Poll. Between polls an SDL event
 * watch queues fresh presses under a mutex, and addPresses merges them, so a tap shorter than a
 * frame still counts. Keys reach buttons through two key sets, mapped pads through padTargets_,
 * and plain joysticks by their own button numbers. Frame packs the result into bits, and StateOf
 * turns such bits back into a state that can be injected.
 */
#include "platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The range cases add an offset, so they need Key's enumerators to run in SDL's order: letters A
// to Z, digits 1 to 9 with 0 last, F1 to F12, keypad 1 to 9. Key::Digit3 is 2 past Digit1 and
// gives SDL_SCANCODE_1 + 2, the 3 key. Shift and Ctrl give only the left key; callers add the
// right one themselves.
SDL_Scancode scancodeOf(Key k) {
  const int i = int(k);
  if (k >= Key::A && k <= Key::Z) return SDL_Scancode(SDL_SCANCODE_A + (i - int(Key::A)));
  if (k >= Key::Digit1 && k <= Key::Digit0) return SDL_Scancode(SDL_SCANCODE_1 + (i - int(Key::Digit1)));
  if (k >= Key::F1 && k <= Key::F12) return SDL_Scancode(SDL_SCANCODE_F1 + (i - int(Key::F1)));
  if (k >= Key::Keypad1 && k <= Key::Keypad9)
    return SDL_Scancode(SDL_SCANCODE_KP_1 + (i - int(Key::Keypad1)));
  switch (k) {
    case Key::Escape:
      return SDL_SCANCODE_ESCAPE;
    case Key::Return:
      return SDL_SCANCODE_RETURN;
    case Key::Space:
      return SDL_SCANCODE_SPACE;
    case Key::Tab:
      return SDL_SCANCODE_TAB;
    case Key::Shift:
      return SDL_SCANCODE_LSHIFT;
    case Key::Ctrl:
      return SDL_SCANCODE_LCTRL;
    case Key::Up:
      return SDL_SCANCODE_UP;
    case Key::Down:
      return SDL_SCANCODE_DOWN;
    case Key::Left:
      return SDL_SCANCODE_LEFT;
    case Key::Right:
      return SDL_SCANCODE_RIGHT;
    default:
      return SDL_SCANCODE_UNKNOWN;
  }
}

// Pad buttons of the standard layout by the game's numbering, before the player's settings: 0
// shot, 1 bomb, 5 slow, 3 back/pause, 4 the pause button of the original map.
struct PadMapping {
  SDL_GameControllerButton button;
  int number;
};
// Buttons not listed here keep the target −1 that the constructor fills in, so they press nothing
// until AssignPadButton gives them a number. Several pad buttons may share one number, as the
// three for Slow do.
constexpr PadMapping padMap[] = {
    {SDL_CONTROLLER_BUTTON_A, int(Button::Shot)},
    {SDL_CONTROLLER_BUTTON_B, int(Button::Bomb)},
    {SDL_CONTROLLER_BUTTON_X, 2},  // a button of the kit's no game action reads
    {SDL_CONTROLLER_BUTTON_Y, int(Button::Slow)},
    {SDL_CONTROLLER_BUTTON_START, int(Button::Quit)},
    {SDL_CONTROLLER_BUTTON_BACK, int(Button::Pause)},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, int(Button::Slow)},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, int(Button::Slow)},
};

// The D-pad steers; it never stands for a button.
bool IsDpad(int button) {
  // Relies on SDL numbering the four D-pad buttons in a row, from up to right.
  return button >= SDL_CONTROLLER_BUTTON_DPAD_UP && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

// The kit's key of a scancode (either Shift or Ctrl key counts); Key::None for others.
Key KeyOfScancode(int scancode) {
  if (scancode == SDL_SCANCODE_RSHIFT) return Key::Shift;
  if (scancode == SDL_SCANCODE_RCTRL) return Key::Ctrl;
  // Searches scancodeOf backwards, so the two directions cannot disagree. The right Shift and Ctrl
  // keys need the tests above because scancodeOf never returns them.
  for (size_t k = 1; k < size_t(Key::Count); ++k)
    if (scancodeOf(Key(k)) == scancode) return Key(k);
  return Key::None;
}

// SDL may call this on whichever thread adds the event, which is why HandleEvent takes a lock. SDL
// ignores the result of an event watch.
int SDLCALL WatchEvent(void* kit, SDL_Event* event) {
  static_cast<TInputKit*>(kit)->HandleEvent(*event);
  return 1;
}

// Compares without regard to case; texts of different length are never equal. The casts matter
// because tolower is undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

TInputKit::TInputKit() {
  // The kit's own map; the game changes a few entries at start-up.
  const Key firstSet[] = {Key::Z,      Key::X,      Key::C,      Key::A,      Key::S,      Key::D,
                          Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6,
                          Key::Digit7, Key::Digit8, Key::Digit9, Key::Digit0};
  for (int b = 0; b < 16; ++b) keySets_[0][b] = firstSet[b];
  keySets_[1][0] = Key::Space;
  keySets_[1][1] = Key::Return;
  // −1 marks a pad button that stands for no game button; the default map then fills in its own
  // entries.
  padTargets_.fill(-1);
  for (const PadMapping& m : padMap) padTargets_[size_t(m.button)] = m.number;
  // Registered last, since events may arrive from here on and the maps should be ready by then.
  SDL_AddEventWatch(WatchEvent, this);
}

TInputKit::~TInputKit() {
  // The watch goes first, so that no event is handed to a kit that is being torn down.
  SDL_DelEventWatch(WatchEvent, this);
  closePad();
}

// Queues presses only; releases are not recorded because readDevices sees what is still held. A
// key that goes down and up between two polls reads as up there, yet its queued press makes it
// held for one poll.
void TInputKit::HandleEvent(const SDL_Event& event) {
  Press press{};
  switch (event.type) {
    case SDL_KEYDOWN:
      // Auto-repeat of a held key is not a new press.
      if (event.key.repeat) return;
      press = {Press::KeyPress, 0, int32_t(event.key.keysym.scancode)};
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      press = {Press::ControllerPress, event.cbutton.which, int32_t(event.cbutton.button)};
      break;
    case SDL_JOYBUTTONDOWN:
      press = {Press::JoystickPress, event.jbutton.which, int32_t(event.jbutton.button)};
      break;
    default:
      return;
  }
  const std::lock_guard<std::mutex> hold(pressesLock_);
  // Bounds the queue when nobody polls for a long time; presses beyond MaxPresses are dropped, the
  // earliest ones kept.
  if (presses_.size() < MaxPresses) presses_.push_back(press);
}

// The presses since the last poll join what the devices hold now, then are forgotten.
void TInputKit::addPresses() {
  std::vector<Press> presses;
  {
    // Swapping keeps the lock short: the event watch can go on queueing while the taken presses
    // are worked through.
    const std::lock_guard<std::mutex> hold(pressesLock_);
    presses.swap(presses_);
  }
  for (const Press& p : presses) {
    if (p.kind == Press::KeyPress) {
      if (const Key k = KeyOfScancode(p.code); k != Key::None) state_.Press(k);
      continue;
    }
    // A pad's button counts as that pad is read: a mapped pad by the standard layout, any other
    // by its own numbers (the joystick events of a mapped pad are its raw buttons: not these).
    const auto pad =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& q) { return q.instance == p.instance; });
    // Presses of a pad that is no longer open, or with a number outside the game's range, are
    // dropped.
    if (pad == pads_.end() || p.code < 0 || p.code >= ButtonCount) continue;
    if (p.kind == Press::ControllerPress && pad->controller) {
      // A tapped D-pad direction overrides the stick, as a held one does in readDevices.
      if (p.code == SDL_CONTROLLER_BUTTON_DPAD_LEFT) state_.padAxisX = -1;
      if (p.code == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) state_.padAxisX = 1;
      if (p.code == SDL_CONTROLLER_BUTTON_DPAD_UP) state_.padAxisY = -1;
      if (p.code == SDL_CONTROLLER_BUTTON_DPAD_DOWN) state_.padAxisY = 1;
      if (p.code >= SDL_CONTROLLER_BUTTON_MAX) continue;
      state_.rawPadButtons.set(size_t(p.code));
      if (padTargets_[size_t(p.code)] >= 0) state_.padButtons.set(size_t(padTargets_[size_t(p.code)]));
    } else if (p.kind == Press::JoystickPress && pad->joystick) {
      state_.padButtons.set(size_t(p.code));
    }
  }
}

// Gives a game button to exactly one pad button, taking it from all that had it. With the default
// map, assigning Slow to SDL's "x" clears Y and both shoulders and leaves only X. What the chosen
// pad button did before is overwritten, so that action may end up with no pad button. Returns
// false and changes nothing for an unknown name, a D-pad direction or a button out of range.
bool TInputKit::AssignPadButton(int button, std::string_view padButtonName) {
  const int pad = PadButtonFromName(padButtonName);
  if (pad < 0 || IsDpad(pad) || button < 0 || button >= ButtonCount) return false;
  for (int& target : padTargets_)
    if (target == button) target = -1;
  padTargets_[size_t(pad)] = button;
  return true;
}

// When several pad buttons share the number, the lowest in SDL's order is named: Slow in the
// default map gives Y, not a shoulder. Empty when none has it.
std::string TInputKit::AssignedPadButton(int button) const {
  for (size_t pad = 0; pad < padTargets_.size(); ++pad)
    if (padTargets_[pad] == button) return PadButtonName(int(pad));
  return {};
}

// Looks at the last polled state whatever the key is assigned to; with several keys held, the
// first in Key's order wins.
Key TInputKit::FirstHeldKey() const {
  for (size_t k = 1; k < size_t(Key::Count); ++k)
    if (state_.keys.test(k)) return Key(k);
  return Key::None;
}

// Reads the buttons as SDL numbers them, before padTargets_, so a button without an assignment is
// found too. Pads opened as plain joysticks do not fill these bits and give −1.
int TInputKit::FirstHeldPadButton() const {
  for (size_t b = 0; b < state_.rawPadButtons.size(); ++b)
    if (state_.rawPadButtons.test(b) && !IsDpad(int(b))) return int(b);
  return -1;
}

// Unlike AssignPadButton, this leaves the key on any other button that has it, so one key can
// press several. Key::None empties the slot, and a key set other than 0 or 1 is ignored.
void TInputKit::AssignKey(int keySet, int button, Key key) {
  if (keySet < 0 || keySet > 1 || button < 0 || button >= ButtonCount) return;
  keySets_[size_t(keySet)][size_t(button)] = key;
}

Key TInputKit::AssignedKey(int keySet, int button) const {
  if (keySet < 0 || keySet > 1 || button < 0 || button >= ButtonCount) return Key::None;
  return keySets_[size_t(keySet)][size_t(button)];
}

// Takes effect at the next Poll; until then the queries still answer from the old state.
void TInputKit::Inject(const InputState& state) {
  injected_ = state;
  injecting_ = true;
}

void TInputKit::Poll() {
  if (injecting_) {
    state_ = injected_;
    // Presses of the devices do not count while the state is given.
    const std::lock_guard<std::mutex> hold(pressesLock_);
    presses_.clear();
    return;
  }
  readDevices();
}

void TInputKit::openPad() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  const int count = SDL_NumJoysticks();
  // Compares counts only, so pads that were unplugged must be dropped first. With one dead pad
  // still listed and one new pad attached, 1 >= 1 would leave the new one unopened.
  if (int(pads_.size()) >= count) return;
  for (int i = 0; i < count; ++i) {
    // Device indices shift as pads come and go; the instance id stays with a pad while it is
    // attached, and the queued presses carry it too.
    const int32_t instance = SDL_JoystickGetDeviceInstanceID(i);
    const bool open =
        std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    if (open) continue;
    Pad pad;
    pad.instance = instance;
    if (SDL_IsGameController(i)) pad.controller = SDL_GameControllerOpen(i);
    // Only one of the two handles is ever set: the joystick is the fallback for pads SDL has no
    // mapping for, or whose controller failed to open. The rest of the code picks the button
    // numbering by which one is set.
    if (!pad.controller) pad.joystick = SDL_JoystickOpen(i);
    if (pad.controller || pad.joystick) pads_.push_back(pad);
  }
}

void TInputKit::closePad() {
  for (const Pad& pad : pads_) {
    if (pad.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    if (pad.joystick) SDL_JoystickClose(static_cast<SDL_Joystick*>(pad.joystick));
  }
  pads_.clear();
}

// Order matters here: start from an empty state, pump events, refresh the pad list, read what is
// held, and merge the queued presses last.
void TInputKit::readDevices() {
  state_ = InputState{};
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    // Brings SDL's keyboard and pad state up to date, and also runs the event watch, so presses
    // found now are already queued for addPresses below.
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

  // Pads unplugged since the last frame are dropped; new ones are picked up.
  std::erase_if(pads_, [](const Pad& p) {
    if (p.controller && !SDL_GameControllerGetAttached(static_cast<SDL_GameController*>(p.controller))) {
      SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
      return true;
    }
    if (p.joystick && !SDL_JoystickGetAttached(static_cast<SDL_Joystick*>(p.joystick))) {
      SDL_JoystickClose(static_cast<SDL_Joystick*>(p.joystick));
      return true;
    }
    return false;
  });
  openPad();

  // Every pad adds its buttons; the stick or D-pad that is furthest out steers.
  auto steer = [](float& axis, float value) {
    // With one stick at 0.3 and another at −0.8, −0.8 steers. On equal distance the earlier pad
    // stays.
    if (std::fabs(value) > std::fabs(axis)) axis = value;
  };
  for (const Pad& p : pads_) {
    if (auto* pad = static_cast<SDL_GameController*>(p.controller)) {
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b) {
        if (!SDL_GameControllerGetButton(pad, SDL_GameControllerButton(b))) continue;
        state_.rawPadButtons.set(size_t(b));
        if (padTargets_[size_t(b)] >= 0) state_.padButtons.set(size_t(padTargets_[size_t(b)]));
      }
      steer(state_.padAxisX, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f);
      steer(state_.padAxisY, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f);
      // Written after the stick and without steer, so a held D-pad always wins over the sticks
      // read so far. If opposite directions are both down, the later line decides: right, and
      // down.
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) state_.padAxisX = -1;
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) state_.padAxisX = 1;
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) state_.padAxisY = -1;
      if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) state_.padAxisY = 1;
    } else if (auto* stick = static_cast<SDL_Joystick*>(p.joystick)) {
      const int buttons = SDL_JoystickNumButtons(stick);
      // No mapping exists for these pads, so button b of the stick is game button b; padTargets_
      // and the player's assignments do not apply.
      for (int b = 0; b < buttons && b < ButtonCount; ++b)
        if (SDL_JoystickGetButton(stick, b)) state_.padButtons.set(size_t(b));
      // The first two axes are taken as the stick's x and y.
      if (SDL_JoystickNumAxes(stick) >= 2) {
        steer(state_.padAxisX, SDL_JoystickGetAxis(stick, 0) / 32767.0f);
        steer(state_.padAxisY, SDL_JoystickGetAxis(stick, 1) / 32767.0f);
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
  addPresses();
}

// True if a pad or either key set holds the button. A number out of range is simply not down.
bool TInputKit::ButtonDown(int button) const {
  if (button < 0 || button >= ButtonCount) return false;
  if (state_.padButtons.test(size_t(button))) return true;
  for (const auto& set : keySets_) {
    const Key k = set[size_t(button)];
    if (k != Key::None && state_.Held(k)) return true;
  }
  return false;
}

// Keys decide each axis first, and the pad fills in only an axis the keys leave at 0: Left held
// with the stick pulled down gives {−1, 1}. Left and Right together cancel out, which lets the pad
// decide x. Keypad corners count on both axes, and y grows downwards.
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

namespace {

struct DirectKey {
  Key key;
  uint32_t bit;
};
// Frame and StateOf both walk this table, so a key added here is packed and unpacked alike.
constexpr DirectKey DirectKeys[] = {
    {Key::Shift, FrameInput::Shift}, {Key::Ctrl, FrameInput::Ctrl}, {Key::Tab, FrameInput::Tab}};

}  // namespace

// Button i becomes bit i, so button 2 sets the value 4. Directions are stored after the dead zone
// is applied, so a stick's exact position is not kept.
FrameInput TInputKit::Frame() const {
  FrameInput in;
  for (int i = 0; i < FrameInput::Buttons; ++i)
    if (ButtonDown(i)) in.Bits |= 1u << i;
  const Direction2 d = Direction();
  if (d.y < 0) in.Bits |= FrameInput::Up;
  if (d.y > 0) in.Bits |= FrameInput::Down;
  if (d.x < 0) in.Bits |= FrameInput::Left;
  if (d.x > 0) in.Bits |= FrameInput::Right;
  for (const DirectKey& k : DirectKeys)
    if (KeyHeld(k.key)) in.Bits |= k.bit;
  return in;
}

// Buttons go into padButtons rather than keys, so ButtonDown finds them whatever the key sets hold
// at the time. Directions come back as pad axes, which Direction reads because no arrow or keypad
// key is pressed here.
InputState StateOf(const FrameInput& input) {
  InputState s;
  for (int i = 0; i < FrameInput::Buttons; ++i)
    if (input.Held(i)) s.padButtons.set(size_t(i));
  s.padAxisX = float(input.DirectionX());
  s.padAxisY = float(input.DirectionY());
  for (const DirectKey& k : DirectKeys)
    if (input.Bits & k.bit) s.Press(k.key);
  return s;
}

// Case does not matter. "kp7" gives Keypad1 + 6 and "f12" gives F1 + 11, while "f13" matches
// nothing and gives Key::None.
Key KeyFromName(std::string_view name) {
  std::string n(name);
  for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return Key(int(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '1' && n[0] <= '9') return Key(int(Key::Digit1) + (n[0] - '1'));
  // Handled apart because Digit0 follows Digit9 in Key, whereas the character '0' comes before
  // '1'.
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

namespace {

// SDL's names of the keys the kit knows.
std::string SdlNameOf(Key k) {
  const int i = int(k);
  if (k >= Key::A && k <= Key::Z) return std::string(1, char('A' + (i - int(Key::A))));
  if (k >= Key::Digit1 && k <= Key::Digit9) return std::string(1, char('1' + (i - int(Key::Digit1))));
  if (k == Key::Digit0) return "0";
  if (k >= Key::F1 && k <= Key::F12) return "F" + std::to_string(i - int(Key::F1) + 1);
  if (k >= Key::Keypad1 && k <= Key::Keypad9) return "Keypad " + std::to_string(i - int(Key::Keypad1) + 1);
  struct Named {
    Key key;
    const char* name;
  };
  static const Named named[] = {{Key::Escape, "Escape"}, {Key::Return, "Return"},    {Key::Space, "Space"},
                                {Key::Tab, "Tab"},       {Key::Shift, "Left Shift"}, {Key::Ctrl, "Left Ctrl"},
                                {Key::Up, "Up"},         {Key::Down, "Down"},        {Key::Left, "Left"},
                                {Key::Right, "Right"}};
  for (const Named& n : named)
    if (n.key == k) return n.name;
  return {};
}

}  // namespace

std::string SdlKeyName(Key key) {
  return key == Key::None ? std::string() : SdlNameOf(key);
}

// Compares against SdlNameOf for every key, ignoring case, so any name SdlKeyName gives out is
// read back as the same key.
Key KeyFromSdlName(std::string_view name) {
  // SdlNameOf gives an empty text for a key it does not list, and an empty name must not match
  // that.
  if (name.empty()) return Key::None;
  for (size_t k = 1; k < size_t(Key::Count); ++k)
    if (SameText(SdlNameOf(Key(k)), name)) return Key(k);
  return Key::None;
}

int PadButtonFromName(std::string_view name) {
  // SDL wants a terminated string, which a string_view does not promise, hence the copy.
  const std::string n(name);
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(n.c_str());
  return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : int(b);
}

std::string PadButtonName(int index) {
  if (index < 0 || index >= SDL_CONTROLLER_BUTTON_MAX) return {};
  const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(index));
  // SDL may return null, from which a std::string must not be built.
  return name ? name : "";
}
