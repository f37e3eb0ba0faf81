// The practice trainer at work: see Trainer.h.
#include "play/Trainer.h"

#include <algorithm>

#include "play/PlayWorld.h"

// Keeps a practice's lives, bombs and power in place and logs hits. The ship's values at this call
// become the ones BeforeFrame restores, so it must run once the ship stands as the practice
// begins.
void Trainer::SessionStarted(const TrainerOptions& options, const PlayWorld& world, int32_t section) {
  Options = options;
  Hits.clear();
  frame_ = 0;
  section_ = section;
  const TPlayer& ship = world.Players.Player;
  lives_ = ship.Lives;
  bombs_ = ship.Bombs;
  power_ = ship.Power;
}

void Trainer::BeforeFrame(PlayWorld& world) {
  TPlayer& ship = world.Players.Player;
  if (Options.InfiniteLives) {
    ship.Lives = std::max(ship.Lives, lives_);
    // The last ship's death would end the game in this frame: one more is there.
    if (ship.DeathTimer == 1) ship.Lives = std::max(ship.Lives, 2);
  }
  // Bombs, like lives, have a floor and may rise above it; power is pinned in both directions.
  if (Options.InfiniteBombs) ship.Bombs = std::max(ship.Bombs, bombs_);
  if (Options.PowerLocked) ship.Power = power_;
}

bool Trainer::Hit(const PlayWorld& world, const char* cause) {
  if (!Options.HitLog && !Options.Invincible) return false;
  const PlaySession& session = world.Session;
  // frame_ counts finished frames, so a hit during the first frame is logged as 1.
  Hits.push_back(HitRecord{.Frame = frame_ + 1,
                           .Time = world.ScriptRun.MainCount,
                           .Card = session.SpellActive ? session.SpellCardsDeclared : 0,
                           .Section = section_,
                           .Cause = cause ? cause : ""});
  return Options.Invincible;
}
