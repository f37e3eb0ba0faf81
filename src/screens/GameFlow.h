// How the screens start and leave a play session, and close the game. The composition root
// implements it; the title calls it. Play's own ends come back from the play world as outcomes.
#pragma once

#include "play/SessionStart.h"
#include "script/StageLinks.h"

class TGameFlow : public TStageExit {
 public:
  // A play session starts: AppMode becomes Playing (the flow alone writes it when play starts),
  // the ship is made as described, then the stage of the game type starts (GameStart).
  virtual void StartSession(const SessionStart& start) = 0;
  // The title's quit item: the window closes.
  virtual void CloseWindow() = 0;
  // The options screen opened from the pause is left: the paused game shows again.
  virtual void BackToPause() {}
};
