// Finding the first missing folder on a path.
#include "platform/FolderCheck.h"

#include <filesystem>
#include <system_error>

std::string FirstMissingFolder(const std::string& path) {
  // Folders are checked from the outermost inwards, so that a missing data/ is named rather
  // than data/Graphic/ below it.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash + 1);
    if (folder == "./" || folder == "../") continue;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return folder;
  }
  return {};
}
