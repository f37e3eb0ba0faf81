// The few values the whole game shares, at the bottom of every folder: the mode enums (which
// screen is shown, what a play frame does, how the ship faces), the play field every object is
// drawn in, and the screen switches and pad buttons the shell reads. The main window owns one
// TPlayField and one TAppState and hands references to the managers that need them.
#pragma once

#include <cstdint>

#include "core/FrameInput.h"

// The screen being shown (AppMode).
enum : uint8_t { Playing = 0, Loading = 1, Opening = 2, Title = 3 };
// What a play frame does (the stage runner's Mode): the pause and dialogue scenes freeze enemies.
enum : uint8_t { ModeGame = 0, ModePause = 1, ModeNovel = 2, ModeAdv = 3 };
// How the ship faces (ShotMode): its volley, bounds, and the removal boxes of everything.
enum : uint8_t { VERTICAL = 0, SIDEWAYS = 1, SLANT = 2 };
// The difficulty a game is played at, chosen on the title; every script reads it as RANK.
enum : int32_t { RankEasy = 0, RankNormal = 1, RankHard = 2, RankLunatic = 3 };
inline constexpr int32_t RankCount = 4;

// The play field as the game objects see it. SETSHOTMODE in a stage's OPENING sets the mode
// (VERTICAL also puts the origin back); a boss's death blast shakes the origin.
struct TPlayField {
  static constexpr int32_t HomeX = 30;  // play-field (0, 0) on the 640 × 480 screen
  static constexpr int32_t HomeY = 15;

  uint8_t ShotMode = VERTICAL;
  int32_t PlayFieldOriginX = HomeX;
  int32_t PlayFieldOriginY = HomeY;

  void ResetOrigin() {
    PlayFieldOriginX = HomeX;
    PlayFieldOriginY = HomeY;
  }
};

// The screen switch and the keys the shell reads. The screens that hand over to one another (the
// play state's clear and game over, the title, the opening, the end of an adventure scene) write
// AppMode and InputCooldown.
struct TAppState {
  uint8_t AppMode = Loading;
  int32_t InputCooldown = 0;  // frames during which the pause, back and quit keys are ignored
  // Pad button numbers, set at start-up.
  int32_t ShotButton = int32_t(Button::Shot);
  int32_t BombButton = int32_t(Button::Bomb);
  int32_t SlowButton = int32_t(Button::Slow);
  int32_t PauseButton = int32_t(Button::Quit);
  int32_t QuitButton = int32_t(Button::Close);
};
