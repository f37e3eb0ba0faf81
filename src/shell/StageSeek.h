// The seek (play/StageSeek.h) as the game runs it: on the composition root's world, and the
// picture the game shows while a practised card is sought.
#pragma once

#include <cstdint>
#include <functional>

#include "play/StageSeek.h"

class GameRoot;
class TForm1;

// The seek on the root's world, `reached` asked of the root.
bool SeekStage(GameRoot& game, const std::function<bool(const GameRoot&)>& reached,
               const std::function<void(int32_t frames)>& progress = {});
bool SeekStage(TForm1& form, const std::function<bool(const GameRoot&)>& reached,
               const std::function<void(int32_t frames)>& progress = {});

// The game's picture of a seek to a practised card: a bar filled as far as the frames run so far
// go towards the frames that card's seek took last time (or a first guess), shown at once.
void PresentSeekProgress(TForm1& form, int32_t frames);
