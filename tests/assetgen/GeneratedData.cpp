#include "GeneratedData.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace assetgen_test {

int RunAssetgen(const std::string& arguments) {
  const std::string command = std::string("\"") + ASSETGEN_PATH + "\" " + arguments + " > /dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// CTest runs every test in a process of its own, so the data folder is written once per build
// of assetgen into the build tree and reused; a lock keeps parallel test processes from writing
// it at the same time, and a stamp naming the binary's size and time says which build wrote it.
const fs::path& DataDir() {
  static const fs::path dir = [] {
    const fs::path path = fs::path(OW_BINARY_DIR) / "assetgen_test_data";
    const std::string signature =
        std::to_string(fs::file_size(ASSETGEN_PATH)) + ":" +
        std::to_string(fs::last_write_time(ASSETGEN_PATH).time_since_epoch().count());
    const int lock = open((path.string() + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
    if (lock >= 0) flock(lock, LOCK_EX);
    std::string stamp;
    std::ifstream(path / ".stamp") >> stamp;
    if (stamp != signature) {
      fs::remove_all(path);
      fs::create_directories(path);
      const int status = RunAssetgen("--no-audio --out \"" + path.string() + "\"");
      EXPECT_EQ(status, 0) << "assetgen failed";
      if (status == 0) std::ofstream(path / ".stamp") << signature;
    }
    if (lock >= 0) close(lock);  // also releases the lock
    return path;
  }();
  return dir;
}

Image::Image(const fs::path& file) {
  SDL_Surface* raw = SDL_LoadBMP(file.string().c_str());
  if (!raw) return;
  sourceBits_ = raw->format->BitsPerPixel;
  surface_.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0));
  SDL_FreeSurface(raw);
}

int Image::Count(Rgb8 c) const {
  int n = 0;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) n += At(x, y) == c;
  return n;
}

}  // namespace assetgen_test
