// What a replay may hold. Replays are files players swap, so a replay is a stranger's input: the
// reader holds every value of its start to the range the game itself writes, and every script it
// names to a file inside the game's script folder, before the game acts on any of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Replay;

// The ranges the game's own starts give (the practice menu and orbweave_sim's --lives, --bombs
// and --power reach furthest).
inline constexpr std::int32_t ReplayLastGameType = 5;  // main stages 1–4, the extra stage 5
inline constexpr std::int32_t ReplayMaxLives = 99, ReplayMaxBombs = 99;
inline constexpr float ReplayMaxPower = 100.0f;
// The highest card a card practice can ask for: far more than any stage declares, low enough
// that the seek's arithmetic on it stays small.
inline constexpr std::int32_t PracticeCardLimit = 999;
// A cooldown the game carries into the next game lasts a few dozen frames; a minute is plenty.
inline constexpr std::int32_t ReplayMaxCooldown = 3600;
inline constexpr std::int32_t ReplayLastShipPicture = 5;  // the ship's pictures 1–5, 0 before its first frame
// A script file the replay names is hashed whole: no stage script comes near this.
inline constexpr std::uintmax_t ReplayScriptMaxBytes = 16u << 20;

// False, with one line naming the field, when a value of the replay is one the game never writes.
[[nodiscard]] bool CheckReplayValues(const Replay& replay, std::string& error);

// Whether a script name of a replay names a file inside the game's script folder: relative to the
// game folder, under data/Script/, every part a plain name (no "..", ".", empty part, absolute
// path or control character). Only the name is looked at: no file is opened.
[[nodiscard]] bool IsReplayScriptName(std::string_view name);
