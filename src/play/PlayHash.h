// The hash of the play state a replay keeps every 60 frames: one 32-bit hash per part (TIME,
// score, ship, enemies, bullets, items, random generator, runner mode), so that a replay that
// stops agreeing can say what went apart first. Drawing-only state (pictures, fades, the
// background) is left out: it cannot change what happens next.
#pragma once

#include <cstdint>

#include "core/ReplayFile.h"

class PlayWorld;

[[nodiscard]] ReplayStateHash HashPlayState(const PlayWorld& world, std::uint32_t frame);
