// The screens of the game: the play state with its panel, overlays and dialogue pages, the
// settings and records file, the background music, the title and the opening. Include this to
// reach any of them.
#pragma once

#include "core/Settings.h"
#include "screens/Music.h"
#include "screens/Opening.h"
#include "screens/State.h"
#include "screens/Title.h"
