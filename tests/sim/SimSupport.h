// Helpers of the orbweave_sim end-to-end tests: reading result files, and a private game folder
// that shares the built game's pictures, sounds and fonts but has its own scripts and settings.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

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

// A temporary folder named after the running test, removed when the object goes.
inline fs::path TestFolder(const std::string& tag) {
  return fs::temp_directory_path() / ("ow_" + tag + "_" + std::to_string(::getpid()) + "_" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// A game folder at `game`: data/Graphic, data/Music and data/Font link to the built game's;
// data/ itself is the folder's own (no scripts, no settings file).
inline void MakeGameFolder(const fs::path& game) {
  fs::remove_all(game);
  fs::create_directories(game / "data" / "Script");
  for (const char* folder : {"Graphic", "Music", "Font"})
    fs::create_directory_symlink(fs::path(OW_GAME_DIR) / "data" / folder, game / "data" / folder);
}

}  // namespace simtest
