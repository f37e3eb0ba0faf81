// The scratch folder of the loader fuzz targets.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "LoaderFuzz.h"

namespace loaderfuzz {

namespace {

// Made on first use and removed with the process, however many inputs it ran.
struct Scratch {
  Scratch() {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    folder = base / ("orbweave-loader-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder, ec);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
};

const std::filesystem::path& ScratchFolder() {
  static const Scratch scratch;
  return scratch.folder;
}

}  // namespace

std::string WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = (ScratchFolder() / name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return path;
}

void Broken(const char* promise) {
  // Standard output: fuzz runs close standard error to quiet the readers' own messages.
  std::printf("broken promise: %s\n", promise);
  std::fflush(stdout);
  std::abort();
}

}  // namespace loaderfuzz
