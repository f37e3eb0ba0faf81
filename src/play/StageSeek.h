// The seek: runs the running stage ahead without drawing, as fast as the machine goes, until a
// point of it is reached — the card practice's card, a stage writer's TIME. The ship takes no part
// meanwhile (it neither moves, fires nor takes hits) and nothing it would gain is kept: the score,
// its lives, bombs, shield, power and grazes are as they were before the seek. Dialogue scenes on
// the way are paged through; sound effects are not heard (the music is). The frames are the game's own, so
// the same seed seeks the same way.
#pragma once

#include <cstdint>
#include <functional>

class PlayWorld;

// Frames a seek runs at most before it gives up: an hour of play, far past any stage's end.
inline constexpr int32_t SeekFrameLimit = 60 * 60 * 60;
// `progress` hears of the frames run this often (the game draws its progress bar there).
inline constexpr int32_t SeekProgressEvery = 60;

// Steps the world's running stage until `reached` holds (true; it is asked before the first
// frame and after every frame) or play leaves the stage — the stage clear begins, the game is
// over, the title shows, or SeekFrameLimit frames have passed (false). `progress` is called with
// the frames run so far every SeekProgressEvery frames. Each frame's drawing is dropped.
bool SeekStage(PlayWorld& world, const std::function<bool(const PlayWorld&)>& reached,
               const std::function<void(int32_t frames)>& progress = {});
