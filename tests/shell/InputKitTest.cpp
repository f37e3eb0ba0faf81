#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Input.h"
#include "shell/GAME.h"

namespace {

// Leaves the pad fields at their defaults, so a result can come only from the listed keys; an
// empty list means nothing is held.
InputState keys(std::initializer_list<Key> held) {
  InputState s;
  for (Key k : held) s.Press(k);
  return s;
}

TEST(InputKit, GameKeyMap) {
  TInputKit kit;
  AssignGameKeys(kit);
  struct Case {
    Key key;
    int button;
  };
  const Case cases[] = {{Key::Z, 0},  {Key::X, 1}, {Key::C, 2},      {Key::Escape, 3},  {Key::P, 3},
                        {Key::F1, 4}, {Key::D, 5}, {Key::Digit1, 6}, {Key::Digit9, 14}, {Key::Digit0, 15}};
  // One kit serves every row, so a key left over from the row before would show as a second button
  // down.
  for (const Case& c : cases) {
    kit.Inject(keys({c.key}));
    kit.Poll();
    // Compares all sixteen buttons, not just the expected one: with Digit9 held, 14 must be down
    // and the other fifteen up.
    for (int b = 0; b < 16; ++b)
      EXPECT_EQ(kit.ButtonDown(b), b == c.button) << "key " << int(c.key) << " button " << b;
  }
}

TEST(InputKit, SecondKeySetOfShotAndBombIsRemovedAtStartUp) {
  TInputKit kit;
  kit.Inject(keys({Key::Space}));
  kit.Poll();
  EXPECT_TRUE(kit.ButtonDown(0)) << "the kit's own map has a second shot key";
  AssignGameKeys(kit);
  // Space is not injected again: the state from before the reassignment still stands, and this
  // Poll reads it under the new map.
  kit.Poll();
  EXPECT_FALSE(kit.ButtonDown(0));
  // The first argument picks the key set and the second the button, so (1, 0) is the second key of
  // button 0 and (0, 0) its first.
  EXPECT_EQ(kit.AssignedKey(1, 0), Key::None);
  EXPECT_EQ(kit.AssignedKey(0, 0), Key::Z);
}

// Pad button n drives button n without any assignment, also at 16, past the range of the key map's
// case. Numbers outside the range, such as -1 and 99, must read as not down.
TEST(InputKit, PadButtonsCountWithTheirNumber) {
  TInputKit kit;
  InputState s;
  s.padButtons.set(16);
  s.padButtons.set(5);
  kit.Inject(s);
  kit.Poll();
  EXPECT_TRUE(kit.ButtonDown(16));
  EXPECT_TRUE(kit.ButtonDown(5));
  EXPECT_FALSE(kit.ButtonDown(0));
  EXPECT_FALSE(kit.ButtonDown(-1));
  EXPECT_FALSE(kit.ButtonDown(99));
}

// y grows downwards, so Up gives -1. Opposite keys cancel out, and a keypad corner sets both axes
// at once.
TEST(InputKit, Directions) {
  struct Case {
    InputState state;
    int x, y;
  };
  // The stick gives whole steps: -0.5 already counts as -1, while -0.3 still counts as 0, so the
  // threshold lies between them.
  InputState stickLeftUp;
  stickLeftUp.padAxisX = -0.9f;
  stickLeftUp.padAxisY = -0.5f;
  InputState stickInDeadZone;
  stickInDeadZone.padAxisX = 0.2f;
  stickInDeadZone.padAxisY = -0.3f;
  const Case cases[] = {
      {keys({}), 0, 0},
      {keys({Key::Up}), 0, -1},
      {keys({Key::Down, Key::Right}), 1, 1},
      {keys({Key::Left, Key::Right}), 0, 0},
      {keys({Key::Keypad7}), -1, -1},
      {keys({Key::Keypad9}), 1, -1},
      {keys({Key::Keypad1}), -1, 1},
      {keys({Key::Keypad3}), 1, 1},
      {keys({Key::Keypad8}), 0, -1},
      {keys({Key::Keypad2}), 0, 1},
      {keys({Key::Keypad4}), -1, 0},
      {keys({Key::Keypad6}), 1, 0},
      {stickLeftUp, -1, -1},
      {stickInDeadZone, 0, 0},
  };
  TInputKit kit;
  int i = 0;
  for (const Case& c : cases) {
    kit.Inject(c.state);
    kit.Poll();
    EXPECT_EQ(kit.Direction().x, c.x) << "case " << i;
    EXPECT_EQ(kit.Direction().y, c.y) << "case " << i;
    ++i;
  }
}

TEST(InputKit, DirectKeyReads) {
  TInputKit kit;
  kit.Inject(keys({Key::Shift, Key::F4}));
  kit.Poll();
  EXPECT_TRUE(kit.KeyHeld(Key::Shift));
  EXPECT_TRUE(kit.KeyHeld(Key::F4));
  EXPECT_FALSE(kit.KeyHeld(Key::Tab));
  EXPECT_FALSE(kit.KeyHeld(Key::F3));
}

TEST(InputKit, KeyNames) {
  EXPECT_EQ(KeyFromName("z"), Key::Z);
  EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("f12"), Key::F12);
  EXPECT_EQ(KeyFromName("kp7"), Key::Keypad7);
  EXPECT_EQ(KeyFromName("0"), Key::Digit0);
  // The function keys end at f12; a name past them gives Key::None, just as an unknown word does.
  EXPECT_EQ(KeyFromName("f13"), Key::None);
  EXPECT_EQ(KeyFromName("nothing"), Key::None);
}

}  // namespace

namespace {

// The settings file's key names are SDL's, read without regard to case, and every key the kit
// knows comes back under its own name.
TEST(InputKit, SdlKeyNamesRoundTrip) {
  const std::pair<const char*, Key> cases[] = {{"Z", Key::Z},
                                               {"c", Key::C},
                                               {"Escape", Key::Escape},
                                               {"Left Shift", Key::Shift},
                                               {"left ctrl", Key::Ctrl},
                                               {"Keypad 5", Key::Keypad5},
                                               {"F11", Key::F11},
                                               {"0", Key::Digit0},
                                               {"Return", Key::Return},
                                               {"Nothing", Key::None},
                                               {"", Key::None}};
  for (const auto& [name, key] : cases) EXPECT_EQ(KeyFromSdlName(name), key) << name;
  // Walks the enum by value up to Key::Count, so a key added there without an SDL name that reads
  // back to it fails here.
  for (size_t k = 1; k < size_t(Key::Count); ++k) {
    const std::string name = SdlKeyName(Key(k));
    ASSERT_FALSE(name.empty()) << k;
    EXPECT_EQ(KeyFromSdlName(name), Key(k)) << name;
  }
}

// The player's keys replace the first key of their action; shot on C leaves Z firing nothing.
TEST(InputKit, PlayerKeysReplaceTheActionsKeys) {
  TInputKit kit;
  AssignGameKeys(kit);
  TPlayerOptions options;
  // The position in the list is the button number: C goes to 0, V to 1, Q to 3 and F2 to 4. Button
  // 3 had Escape and P; Q takes the place of Escape only, so P still works.
  options.Keys = {"C", "V", "Left Shift", "Q", "F2"};
  AssignPlayerKeys(kit, options);
  const std::tuple<Key, int, bool> cases[] = {
      {Key::C, 0, true}, {Key::Z, 0, false},      {Key::V, 1, true},  {Key::X, 1, false}, {Key::Q, 3, true},
      {Key::P, 3, true}, {Key::Escape, 3, false}, {Key::F2, 4, true}, {Key::F1, 4, false}};
  for (const auto& [key, button, down] : cases) {
    kit.Inject(keys({key}));
    kit.Poll();
    EXPECT_EQ(kit.ButtonDown(button), down) << int(key) << " " << button;
  }
}

// A pad button moved to an action drives its button instead of the ones that did.
TEST(InputKit, PadButtonsAreAssignedByName) {
  TInputKit kit;
  EXPECT_EQ(kit.AssignedPadButton(0), "a");
  EXPECT_TRUE(kit.AssignPadButton(5, "leftshoulder"));
  EXPECT_EQ(kit.AssignedPadButton(5), "leftshoulder");
  // The name is matched without regard to case and reported in lower case. The move takes x away
  // from button 2, which is left with no pad button.
  EXPECT_TRUE(kit.AssignPadButton(0, "X"));
  EXPECT_EQ(kit.AssignedPadButton(0), "x");
  EXPECT_EQ(kit.AssignedPadButton(2), "") << "x drove button 2 before";
  EXPECT_FALSE(kit.AssignPadButton(0, "dpup")) << "the D-pad steers";
  EXPECT_FALSE(kit.AssignPadButton(0, "nothing"));
  // The two name functions are inverse lookups on the pad's own button numbers and do not depend
  // on what the kit has assigned.
  EXPECT_EQ(PadButtonFromName("rightshoulder"), 10);
  EXPECT_EQ(PadButtonName(6), "start");
}

// SDL's video started on its dummy driver (no window): events pushed reach the kit as a real
// key's would, while the keyboard's state says nothing is held.
class InputKitEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    AssignGameKeys(kit_);
  }
  void TearDown() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  static void Push(Uint32 type, SDL_Scancode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void Tap(SDL_Scancode key) {
    Push(SDL_KEYDOWN, key);
    Push(SDL_KEYUP, key);
  }
  TInputKit kit_;
};

// A key pressed and let go between two polls counts in the next poll, once: F6, the shot and
// back keys, the arrows, either Shift.
TEST_F(InputKitEvents, ATapBetweenTwoPollsCountsInTheNextPollOnce) {
  struct Case {
    SDL_Scancode tapped;
    Key key;
    int button;  // −1: a key read directly
  };
  const Case cases[] = {{SDL_SCANCODE_F6, Key::F6, -1},        {SDL_SCANCODE_Z, Key::Z, 0},
                        {SDL_SCANCODE_ESCAPE, Key::Escape, 3}, {SDL_SCANCODE_DOWN, Key::Down, -1},
                        {SDL_SCANCODE_RSHIFT, Key::Shift, -1}, {SDL_SCANCODE_RETURN, Key::Return, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SdlKeyName(c.key));
    kit_.Poll();
    ASSERT_FALSE(kit_.KeyHeld(c.key));
    Tap(c.tapped);
    kit_.Poll();
    EXPECT_TRUE(kit_.KeyHeld(c.key));
    if (c.button >= 0) {
      EXPECT_TRUE(kit_.ButtonDown(c.button));
    }
    kit_.Poll();
    EXPECT_FALSE(kit_.KeyHeld(c.key)) << "let go: the next poll has it no more";
    if (c.button >= 0) {
      EXPECT_FALSE(kit_.ButtonDown(c.button));
    }
  }
  EXPECT_EQ(kit_.Direction().y, 0);
  Tap(SDL_SCANCODE_UP);
  kit_.Poll();
  EXPECT_EQ(kit_.Direction().y, -1) << "a tapped arrow steers for one poll";
}

// A held key's repeats are no new presses, and presses made while the state is given (a replay,
// the sim) do not count then or later.
TEST_F(InputKitEvents, RepeatsAndPressesWhileInjectingDoNotCount) {
  Push(SDL_KEYDOWN, SDL_SCANCODE_X, /*repeat=*/true);
  kit_.Poll();
  EXPECT_FALSE(kit_.ButtonDown(1));
  kit_.Inject(InputState{});
  Tap(SDL_SCANCODE_X);
  kit_.Poll();
  EXPECT_FALSE(kit_.ButtonDown(1));
  kit_.StopInjecting();
  kit_.Poll();
  EXPECT_FALSE(kit_.ButtonDown(1));
}

// The button events of a pad the kit has not opened are no one's presses.
TEST_F(InputKitEvents, ButtonsOfAnUnknownPadAreIgnored) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.which = 4711;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  kit_.HandleEvent(e);
  e.type = SDL_JOYBUTTONDOWN;
  e.jbutton.which = 4711;
  e.jbutton.button = 0;
  kit_.HandleEvent(e);
  kit_.Poll();
  EXPECT_FALSE(kit_.ButtonDown(0));
  EXPECT_LT(kit_.FirstHeldPadButton(), 0);
}

}  // namespace

// What a play frame reads of a poll: the game's keys as buttons, the direction, and Shift, Ctrl
// and Tab read directly; nothing else (F-keys, unmapped keys, buttons past 16).
TEST(InputKit, AFrameHoldsTheButtonsTheDirectionAndTheDirectKeys) {
  TInputKit kit;
  AssignGameKeys(kit);
  struct Case {
    InputState state;
    FrameInput expected;
  };
  FrameInput shotSlow;
  shotSlow.Press(Button::Shot).Press(Button::Slow);
  FrameInput pauseQuit;
  pauseQuit.Press(Button::Pause).Press(Button::Quit);
  InputState pad;
  pad.padButtons.set(1);
  pad.padButtons.set(16);
  pad.padButtons.set(20);
  pad.padAxisX = 0.9f;
  pad.padAxisY = -0.2f;
  const Case cases[] = {
      {keys({Key::Z, Key::D}), shotSlow},
      {keys({Key::Escape, Key::F1}), pauseQuit},
      {keys({Key::Left, Key::Keypad9}), FrameInput{FrameInput::Up}},
      {keys({Key::Shift, Key::Ctrl, Key::Tab, Key::F3, Key::F6, Key::Q}),
       FrameInput{FrameInput::Shift | FrameInput::Ctrl | FrameInput::Tab}},
      {pad, FrameInput{(1u << 1) | (1u << 16) | FrameInput::Right}},
  };
  for (const Case& c : cases) {
    kit.Inject(c.state);
    kit.Poll();
    EXPECT_EQ(kit.Frame().Bits, c.expected.Bits);
  }
}

// A replay feeds a frame's input back through the kit: every bit comes back as it was, and the
// play frame reads the same buttons by name.
TEST(InputKit, AFrameFedBackThroughTheKitReadsTheSame) {
  TInputKit kit;
  AssignGameKeys(kit);
  const uint32_t frames[] = {0, 1u << 0, FrameInput::Left | FrameInput::Down | (1u << 5),
                             FrameInput::Right | FrameInput::Up | FrameInput::Tab,
                             FrameInput::Mask & ~(FrameInput::Right | FrameInput::Down)};
  for (const uint32_t bits : frames) {
    kit.Inject(StateOf(FrameInput{bits}));
    kit.Poll();
    const FrameInput read = kit.Frame();
    EXPECT_EQ(read.Bits, bits);
    EXPECT_EQ(read.Held(Button::Shot), kit.ButtonDown(Button::Shot));
    EXPECT_EQ(read.Held(Button::Slow), kit.ButtonDown(5));
    EXPECT_EQ(read.DirectionX(), kit.Direction().x);
    EXPECT_EQ(read.DirectionY(), kit.Direction().y);
  }
}
