// The practice trainer at work in the play world: the options a practice was started with, what
// they hold in place before each frame (lives, bombs, power), and the log of every hit the ship
// took or, invincible, would have taken: its frame, the TIME, the card or section it came in and
// what hit (a bullet by its kind, a laser).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TrainerOptions.h"

class PlayWorld;

struct HitRecord {
  uint32_t Frame = 0;   // play frames since the session began, from 1
  int32_t Time = 0;     // the stage's TIME
  int32_t Card = 0;     // the spell card running (from 1), 0 none
  int32_t Section = 0;  // the practised section (from 1), 0 none
  std::string Cause;    // the bullet's kind, or "laser"

  bool operator==(const HitRecord&) const = default;
};

class Trainer {
 public:
  // A session begins with these options (all off outside practice) and the ship as it starts.
  void SessionStarted(const TrainerOptions& options, const PlayWorld& world, int32_t section);
  // Before each play frame: what the options hold in place is put back.
  void BeforeFrame(PlayWorld& world);
  // After it: the frame is counted.
  void AfterFrame() { frame_ += 1; }
  // The ship is about to take a hit from `cause`: logged when the log is on or invincible; true
  // when invincibility takes it instead.
  bool Hit(const PlayWorld& world, const char* cause);

  TrainerOptions Options;
  std::vector<HitRecord> Hits;

 private:
  uint32_t frame_ = 0;
  int32_t section_ = 0;
  int32_t lives_ = 0, bombs_ = 0;
  float power_ = 0;
};
