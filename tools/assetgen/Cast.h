// The cast of Orbweave and which picture numbers show them.
//   ツムギ (Tsumugi)  the heroine, pilot of the star shuttle
//   ルミ (Rumi)       stage 1: a firefly lantern-sprite of the stardust corridor
//   シズク (Shizuku)  stage 2: the witch of the glass wind labyrinth
//   クロガネ (Kurogane) stage 3: the gardener of the iron flower garden
//   ツヅレ (Tsuzure)  stage 4: the great spider under the moon
//   オリヒメ (Orihime) extra stage: the weaver of the void
#pragma once

#include "Figures.h"

enum CastMember { Tsumugi = 0, Rumi, Shizuku, Kurogane, Tsuzure, Orihime, CastSize };

[[nodiscard]] const Look& CastLook(int member);

// How far long hair falls and side locks reach, in head units, for a portrait of this look.
[[nodiscard]] double PortraitHairBottom(const Look& look);
[[nodiscard]] double PortraitLockBottom(const Look& look);
// How far long hair falls behind the small body of a sprite, in head units.
[[nodiscard]] double SpriteHairBottom(const Look& look);
