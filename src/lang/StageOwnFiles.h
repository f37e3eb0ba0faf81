// The checker's look at a stage file's own folder (beside the file, named as it without its
// extension): the pictures and music there replace the game's of the same number while the stage
// plays, so each must be named as the game's data names them, be of the format the game reads,
// and have a number the game has a slot for.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lang/ScriptErrors.h"

// The picture folders of a stage's own folder and their slots, as the game's picture table has them.
struct OwnPictureFolder {
  std::string_view Folder;  // under Graphic/
  int Slots = 0;
};
[[nodiscard]] std::span<const OwnPictureFolder> OwnPictureFolders();

struct StageOwnFiles {
  std::vector<int> Music;  // the numbers of its own music pieces
  std::vector<ScriptErrorReport> Reports;
};

// Nothing when the stage has no folder of its own.
[[nodiscard]] StageOwnFiles CheckStageOwnFolder(const std::filesystem::path& stageFile);
