// A fresh, uniquely named folder under the system's temporary folder for one test, removed with
// the object. Shared by every test program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testsupport {

// Owns one directory for the length of a test: the constructor makes it, the accessors build paths
// in it, and the destructor deletes it with its contents.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view tag = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("orbweave-" + std::string(tag) + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp writes the unique name over the X's, so it needs a writable, null-terminated buffer.
    if (!mkdtemp(buffer.data())) std::abort();
    path_ = buffer.data();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still used it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  [[nodiscard]] std::string Str() const { return path_.string(); }
  [[nodiscard]] std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  [[nodiscard]] int FileCount() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_)) ++n;
    return n;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
