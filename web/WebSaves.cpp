#include "WebSaves.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <system_error>

namespace {

// Names, sizes and modification times of everything in the folder: a change of any file shows.
uint64_t Fingerprint(const std::filesystem::path& folder) {
  uint64_t h = 0xCBF29CE484222325ull;
  const auto mix = [&h](uint64_t v) {
    for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
  };
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    for (const char c : it->path().string()) mix(uint64_t(uint8_t(c)));
    std::error_code e2;
    if (it->is_regular_file(e2)) mix(uint64_t(it->file_size(e2)));
    mix(uint64_t(std::filesystem::last_write_time(it->path(), e2).time_since_epoch().count()));
  }
  return h;
}

uint64_t lastWritten = 0;

}  // namespace

namespace web {

void WriteBackSaves() {
  const uint64_t now = Fingerprint(SaveFolder);
  if (lastWritten == 0) lastWritten = now;  // what the page loaded
  if (now == lastWritten) return;
  lastWritten = now;
  EM_ASM({
    FS.syncfs(
        false, function(err) {
          if (err) console.error("orbweave: saving to IndexedDB failed: " + err);
          Module.savesWritten = (Module.savesWritten || 0) + 1;  // the page's test waits on it
        });
  });
}

}  // namespace web
