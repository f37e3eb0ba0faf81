// Process-wide state of the game: the screen being shown, the key cool-down, the pad button
// numbers, frame timing, the shot mode and the play-field origin. Everything else reaches the
// managers through `Managers`.
#pragma once

#include <cstdint>

enum : uint8_t { Playing = 0, Loading = 1, Opening = 2, Title = 3 };
enum : uint8_t { VERTICAL = 0, SIDEWAYS = 1, SLANT = 2 };

extern uint8_t AppMode;
extern int InputCooldown;  // frames during which the pause, back and quit keys are ignored
extern int ShotButton, BombButton, SlowButton, PauseButton, QuitButton;
extern long double FrameInterval;  // seconds per frame
extern int CurrentFps;             // frames per second × 100
extern uint8_t ShotMode;
extern int PlayFieldOriginX, PlayFieldOriginY;  // normally (30, 15)

class TGraphicsDevice;
class TInputKit;
class TSoundKit;
class TTextureList;
class TSoundList;
class TBackGround;
class TMusicPlayer;
class TState;
class TScriptRun;
class TEnemyControl;

// One reference per manager, filled at start-up by the main window (or by a test with the same
// real classes). Managers that a later part of the game adds join here.
struct ManagerSet {
  TGraphicsDevice* device = nullptr;
  TInputKit* input = nullptr;
  TSoundKit* sound = nullptr;
  TTextureList* textures = nullptr;
  TSoundList* sounds = nullptr;
  TMusicPlayer* music = nullptr;
  TBackGround* background = nullptr;
  TState* state = nullptr;
  TScriptRun* scriptRun = nullptr;
  TEnemyControl* enemies = nullptr;
};
extern ManagerSet Managers;
