// The practice trainer: help a player can switch on for practice alone (never in a game that is
// ranked or recorded). Some change play (invincibility, lives, bombs and power held), the others
// only what is shown (the speed the frames are paced at, hit circles, the keys held, the log of
// hits).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TrainerOptions {
  static constexpr int32_t Speeds[] = {25, 50, 75, 100};  // game speed, % of 60 frames a second

  bool Invincible = false;     // a hit is counted (and logged), never taken
  bool InfiniteLives = false;  // a lost ship is given back
  bool InfiniteBombs = false;  // a bomb used is given back
  bool PowerLocked = false;    // the shot power stays as chosen
  int32_t Speed = 100;         // one of Speeds
  bool HitCircles = false;     // the ship's hit circle drawn
  bool KeysShown = false;      // the keys held drawn at the field's corner
  bool HitLog = false;         // every hit logged, the log shown when the attempt ends

  // Whether any of them is on.
  [[nodiscard]] bool Any() const { return *this != TrainerOptions{}; }
  // Whether play itself differs from an untrained game on the same input.
  [[nodiscard]] bool ChangesPlay() const {
    return Invincible || InfiniteLives || InfiniteBombs || PowerLocked;
  }
  // The options on, as "invincible,lives,bombs,power,speed=50,circles,keys,hitlog" writes them
  // (only those on; speed only when not 100); "" when none is.
  [[nodiscard]] std::string Text() const;
  // Reads that text ("" is every option off); none for an unknown word or a speed not offered.
  [[nodiscard]] static std::optional<TrainerOptions> Parse(const std::string& text);

  bool operator==(const TrainerOptions&) const = default;
};
