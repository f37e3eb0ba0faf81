// What a play frame reads of the player's hands, as a value: the input kit's buttons after key
// mapping, the direction the game steers by, and the three keys the game reads directly (Shift,
// Ctrl, Tab). The shell makes one from the input kit once a frame; a replay, the seek, the bot and
// tests make their own. Its bits are the ones a replay file stores for a frame.
#pragma once

#include <cstdint>

// The input kit's buttons by what the game does with them. The numbers are the kit's own: the
// player's keys and pad buttons are assigned to these, and replays store them by number.
enum class Button : uint8_t {
  Shot = 0,    // shot; OK on the menus
  Bomb = 1,    // bomb; cancel on the menus
  Pause = 3,   // pause and back (Escape, P)
  Quit = 4,    // the pad's start; F1 quits
  Slow = 5,    // slow movement
  Close = 16,  // the window's own quit button
};

// The kit's button of a number the game keeps in a variable (TAppState's ShotButton, …).
[[nodiscard]] constexpr Button ButtonNumber(int32_t number) {
  return static_cast<Button>(static_cast<uint8_t>(number));
}

struct FrameInput {
  // Bits 0–16: the kit's buttons 0–16; then the direction and the keys read directly.
  static constexpr int Buttons = 17;
  static constexpr uint32_t Up = 1u << 17;
  static constexpr uint32_t Down = 1u << 18;
  static constexpr uint32_t Left = 1u << 19;
  static constexpr uint32_t Right = 1u << 20;
  static constexpr uint32_t Shift = 1u << 21;
  static constexpr uint32_t Ctrl = 1u << 22;
  static constexpr uint32_t Tab = 1u << 23;
  static constexpr uint32_t Mask = (1u << 24) - 1;

  uint32_t Bits = 0;

  [[nodiscard]] constexpr bool Held(Button b) const { return Held(int32_t(b)); }
  // By number, as the game's button variables hold them; a number past the kit's buttons is never
  // held.
  [[nodiscard]] constexpr bool Held(int32_t button) const {
    return button >= 0 && button < Buttons && (Bits & (1u << button)) != 0;
  }
  [[nodiscard]] constexpr bool ShiftHeld() const { return (Bits & Shift) != 0; }
  [[nodiscard]] constexpr bool CtrlHeld() const { return (Bits & Ctrl) != 0; }
  [[nodiscard]] constexpr bool TabHeld() const { return (Bits & Tab) != 0; }
  // −1 left / up, +1 right / down, 0 neither.
  [[nodiscard]] constexpr int DirectionX() const { return (Bits & Left) ? -1 : ((Bits & Right) ? 1 : 0); }
  [[nodiscard]] constexpr int DirectionY() const { return (Bits & Up) ? -1 : ((Bits & Down) ? 1 : 0); }

  constexpr FrameInput& Press(Button b) {
    Bits |= 1u << uint8_t(b);
    return *this;
  }
  friend constexpr bool operator==(const FrameInput&, const FrameInput&) = default;
};
