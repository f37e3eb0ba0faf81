// The base every game object derives from: TCharacter (position, velocity, hit radius, picture,
// Move and Draw), QuadCorners for every sprite draw and CirclesTouch for every collision. They
// live at the bottom of the folders (core/Character.h) because the background's picture layers
// are characters too.
#pragma once

#include "core/Character.h"
