// How the screens start, end and leave a play session, and close the game. The composition root
// implements it; the title and the play state call it.
#pragma once

#include "play/SessionStart.h"
#include "script/StageLinks.h"

class TGameFlow : public TStageExit {
 public:
  // A play session starts: AppMode is Playing, the ship is made as described, then the stage of
  // the game type starts (GameStart).
  virtual void StartSession(const SessionStart& start) = 0;
  // The title's quit item: the window closes.
  virtual void CloseWindow() = 0;
  // The stage-clear result was confirmed: the score is ranked, then the next main stage starts
  // or, after main stage 4 and the extra stage, the extra stage opens and the title shows.
  virtual void StageClearConfirmed() = 0;
  // The game over was confirmed: the score is ranked and the title shows.
  virtual void GameOverConfirmed() = 0;
};
