// The spell cards a stage file declares: every SETSPELLNAME statement of the stage file, in the
// order written, with the name as the script gives it (Shift-JIS, prepared as the boss reads it).
// The card practice lists them before play has met them; the game's own stages meet their cards
// in this order (a mid-boss's cards first). Cards declared in USES units are not listed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

[[nodiscard]] std::vector<std::string> ListSpellCardNames(int stageNumber,
                                                          const std::filesystem::path& root = {});
