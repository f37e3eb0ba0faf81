/*
 * Gives the process-wide state its starting values: the Loading screen, and manager pointers still
 * null.
 */
#include "shell/Globals.h"

uint8_t AppMode = Loading;
int InputCooldown = 0;
int ShotButton = 0, BombButton = 1, SlowButton = 5, PauseButton = 4, QuitButton = 16;
long double FrameInterval = 0.01666666667L;
int CurrentFps = 0;
uint8_t ShotMode = VERTICAL;
int PlayFieldOriginX = 30, PlayFieldOriginY = 15;
ManagerSet Managers;
