// The keyed-picture cache pointed at a fresh folder for one test (entries are written there and
// read from there after the given folders), and no cache at all once the test is over.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/ScratchFolder.h"
#include "platform/PictureCache.h"

namespace testsupport {

class PictureCacheFolder {
 public:
  explicit PictureCacheFolder(std::string_view tag, std::vector<std::filesystem::path> readFrom = {})
      : folder_(tag), path_(folder_.Path() / "picture-cache") {
    SetPictureCacheFolders(std::move(readFrom), path_);
  }
  ~PictureCacheFolder() { SetPictureCacheFolders({}, {}); }
  PictureCacheFolder(const PictureCacheFolder&) = delete;
  PictureCacheFolder& operator=(const PictureCacheFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  // The entries written so far.
  [[nodiscard]] std::vector<std::filesystem::path> Entries() const {
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path_, error))
      entries.push_back(entry.path());
    return entries;
  }

 private:
  ScratchFolder folder_;
  std::filesystem::path path_;
};

}  // namespace testsupport
