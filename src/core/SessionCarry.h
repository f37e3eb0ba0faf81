// What a game takes over from the one played before it in the same run of the program: the
// figures a new session does not reset. A replay keeps them, so that a game played again starts
// exactly as the recorded one did.
#pragma once

#include <cstdint>

struct SessionCarry {
  std::int32_t Score = 0;
  std::int32_t PlayFrames = 0;
  std::int32_t InputCooldown = 0;  // the frames the pause, back and quit keys still wait
  std::int32_t Graze = 0;          // the ship's
  std::int32_t BankFrames = 0;
  std::int32_t ShotCooldown = 0;
  std::int32_t Picture = 1;
  std::uint8_t ShotMode = 0;
  friend bool operator==(const SessionCarry&, const SessionCarry&) = default;
};
