// Helpers of the orbweave_sim end-to-end tests: reading result files, and a private game folder
// that shares the built game's pictures, sounds and fonts but has its own scripts and settings.
#pragma once

#include "common/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace simtest {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Fills the folder `game` as a game folder: data/Graphic, data/Music and data/Font link to the built game's;
// data/ itself is the folder's own (no scripts, no settings file).
inline void MakeGameFolder(const fs::path& game) {
  fs::create_directories(game / "data" / "Script");
  for (const char* folder : {"Graphic", "Music", "Font"})
    fs::create_directory_symlink(fs::path(OW_GAME_DIR) / "data" / folder, game / "data" / folder);
}

}  // namespace simtest
