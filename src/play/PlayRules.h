// The session's rules of a play frame: the play frames counted, the spell card's introduction,
// bonus and clock, its result paid, the stage-clear tally, and the shot that confirms a shown
// clear or game over. The world runs them once per play frame after the objects; what they did,
// and the figures as each step left them, is what the panel and the overlays then show.
#pragma once

#include <cstdint>

#include "core/FrameInput.h"
#include "core/GameValues.h"
#include "core/PlaySession.h"

// What the rules did in one frame, with each figure as its step left it (a later step of the
// same frame may change it again: the panel shows the score before the card's bonus is paid).
struct PlayRulesFrame {
  bool Frozen = false;  // the runner was paused: nothing but the frame count moved
  // The panel's figures, after the frame was counted.
  int32_t Score = 0;
  int32_t PlayFrames = 0;
  int32_t ReferenceScore = 0;
  // The spell card, when one runs: its step, then the figures it draws.
  bool SpellActive = false;
  SpellCardFrame Card;
  int32_t SpellBonus = 0;
  int32_t SpellTimeLeft = 0;
  int32_t SpellIntroTimer = -1;
  // The card's result.
  SpellResultFrame Result;
  bool SpellCaptured = false;
  // The stage clear: its result shows (from the frame after the tally on), and its figures.
  bool ClearShown = false;
  int32_t ClearFrames = 0;
  int32_t ClearBonus = 0;
  int32_t Graze = 0;
  // The game over shows.
  bool GameOverShown = false;
  // The shot confirmed the clear's result or the game over: play ends there.
  bool ClearConfirmed = false;
  bool GameOverConfirmed = false;
};

// Runs the rules on the session. frozen: the runner is paused; graze: the ship's grazes, which
// the clear's bonus counts; shotHeld: a shot button is held in this frame.
PlayRulesFrame StepPlayRules(PlaySession& session, bool frozen, int32_t graze, bool shotHeld);
