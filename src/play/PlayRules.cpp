// The session's rules of a play frame, in the order the frame has always run them.
#include "play/PlayRules.h"

PlayRulesFrame StepPlayRules(PlaySession& session, bool frozen, int32_t graze, bool shotHeld) {
  PlayRulesFrame f;
  f.Frozen = frozen;
  session.CountPlayFrame();
  f.Score = session.Score;
  f.PlayFrames = session.PlayFrames;
  f.ReferenceScore = session.ReferenceScore;

  f.SpellActive = session.SpellActive;
  if (f.SpellActive) {
    f.Card = session.StepSpellCard(frozen);
    f.SpellBonus = session.SpellBonus;
    f.SpellTimeLeft = session.SpellTimeLeft;
    f.SpellIntroTimer = session.SpellIntroTimer;
  }
  f.Result = session.StepSpellResult(frozen);
  f.SpellCaptured = session.SpellCaptured;

  if (session.ClearActive) {
    f.ClearShown = session.StepStageClear(frozen, graze);
    f.ClearFrames = session.ClearFrames;
    f.ClearBonus = session.ClearBonus;
    f.Graze = graze;
    f.ClearConfirmed = f.ClearShown && !frozen && shotHeld;
  }
  // A confirmed clear ends the stage, and its game over with it.
  f.GameOverShown = session.GameOver && !f.ClearConfirmed;
  f.GameOverConfirmed = f.GameOverShown && !frozen && shotHeld;
  return f;
}
