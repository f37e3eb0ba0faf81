// How a play session starts: see SessionStart.h.
#include "play/SessionStart.h"

// Copies a replay's starting values across; Seed, NewShip, Section, Trainer, StageFile and AtTime
// keep their defaults, so the generator's state comes from RandomState alone.
SessionStart SessionStartOf(const Replay& replay) {
  SessionStart start;
  start.GameType = replay.GameType;
  start.Lives = replay.Lives;
  start.Bombs = replay.Bombs;
  start.Power = replay.Power;
  start.Difficulty = replay.Difficulty;
  start.Practice = replay.PracticeKind;
  start.Card = replay.PracticeCard;
  start.Carried = replay.Carried;
  start.RandomState = replay.RandomState;
  return start;
}
