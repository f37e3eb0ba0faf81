// Telling a missing folder from a missing file, so that a game folder without data/ (or with a
// subfolder gone) is reported by the folder's name instead of by the first file looked for.
#pragma once

#include <string>

// The first folder on the way to path that does not exist, as written in path and ending with
// '/' ("data/Graphic/" for "data/Graphic/SX/777.sx" when data/ exists but Graphic/ does not);
// "" when every folder on the way exists (the file alone is missing).
[[nodiscard]] std::string FirstMissingFolder(const std::string& path);
