// The sim's dodging bot (test-only, never in the game): each frame it holds shot and slow and picks
// the one of nine slow moves that keeps the ship furthest from the bullets of the next frames.
// It measures whether a stage can be survived by plain dodging, not how well a person plays.
#pragma once

#include <vector>

#include "platform/Input.h"

class TEnemyControl;
class TPlayer;

// What the bot sees of one enemy bullet: where it is, where it goes, and how near is deadly.
struct BotHazard {
  float x = 0, y = 0, vx = 0, vy = 0;
  float radius = 0;
};

class SimDodgeBot {
 public:
  static constexpr int LookAhead = 12;  // frames of straight flight foreseen
  static constexpr float Comfort = 14;  // clearance (pixels) below which a bullet is felt
  static constexpr float HomeVertical[2] = {200, 390};
  static constexpr float HomeSideways[2] = {70, 225};

  // The keys for the coming frame: shot and slow held, and the chosen direction.
  [[nodiscard]] InputState Decide(const TPlayer& ship, const TEnemyControl& lists, bool sideways) const;

  // The bullets that can hit, with the laser segments that are or soon will be dangerous.
  [[nodiscard]] static std::vector<BotHazard> Hazards(const TEnemyControl& lists);
};
