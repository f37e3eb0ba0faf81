// Helpers of the orbweave_sim end-to-end tests: reading result files, a private game folder that
// shares the built game's pictures, sounds and fonts but has its own scripts and settings, and
// one way to run the sim and read its dump.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"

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

// The same with the game's own stage scripts (linked) and a settings file of its own in window
// mode: the game as it ships, in a folder a run may write.
inline void MakeGameFolderWithItsStages(const fs::path& game) {
  MakeGameFolder(game);
  fs::remove(game / "data" / "Script");
  fs::create_directory_symlink(fs::path(OW_GAME_DIR) / "data" / "Script", game / "data" / "Script");
  std::ofstream(game / "data" / "information.ini") << "[Screen]\nFullScreen=0\n";
}

// The command line running orbweave_sim on the game folder with these switches (after --data;
// redirections may follow). Without drawing, Mesa's no-op driver takes the drawing calls and draws
// nothing, while the game's frames are computed all the same: whole stages are far too slow to
// draw in software on every frame.
inline std::string SimCommand(const fs::path& game, const std::string& switches, bool drawing = true) {
  return std::string(drawing ? "" : "GALLIUM_NOOP=1 ") + SIM_PATH + " --data " + game.string() + " " +
         switches;
}

// Runs the sim and returns its exit status as std::system gives it.
inline int RunSimStatus(const fs::path& game, const std::string& switches) {
  return std::system(SimCommand(game, switches).c_str());
}

// Runs the sim on the game folder with these switches (all but --data, --input and --dump), the
// input file's lines (none: no --input) and the dump written to dumpName in the folder, its
// standard error kept in the folder's stderr.txt. Expects it to exit with `status` (by default
// to succeed); returns the dump, one JSON object per frame run.
inline std::vector<nlohmann::json> RunSim(const fs::path& game, std::string switches,
                                          const std::string& input = "",
                                          const std::string& dumpName = "dump.jsonl", bool drawing = true,
                                          int status = 0) {
  if (!input.empty()) {
    std::ofstream(game / "input.txt") << input;
    switches += " --input " + (game / "input.txt").string();
  }
  const fs::path dump = game / dumpName;
  const fs::path errors = game / "stderr.txt";
  switches += " --dump " + dump.string() + " 2>" + errors.string();
  const std::string cmd = SimCommand(game, switches, drawing);
  const int ran = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(ran) && WEXITSTATUS(ran) == status) << cmd << "\n" << ReadAll(errors);
  std::vector<nlohmann::json> frames;
  std::istringstream text(ReadAll(dump));
  for (std::string line; std::getline(text, line);) frames.push_back(nlohmann::json::parse(line));
  return frames;
}

}  // namespace simtest
