// The screens of the game: the play state with its panel and overlays, the settings and records
// file, and the background music. Include this to reach any of them.
#pragma once

#include "screens/Music.h"
#include "screens/Settings.h"
#include "screens/State.h"
