// The settings file at the size the game still reads (just under its 4 MB limit): the start-up
// read (every key the game reads), a change in the options screen (read, write the options,
// put the file back) and the shutdown write. The player's own lines stand first in the file, in a
// section of their own, so every look-up has them in its way. Prints milliseconds per operation.
//
//   bench_settings [LINES]   (default: as many lines as fit in 4 MB)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/IniFile.h"
#include "core/PlayerOptions.h"
#include "core/Settings.h"

namespace {

double Milliseconds(const std::function<void()>& work, int repeats) {
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() /
         repeats;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orbweave-bench-settings-" + std::to_string(std::rand()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "information.ini").string();

  // A player's notes and a mod's keys: 40-byte lines up to just under the limit.
  std::string text = "[Screen]\r\nFullScreen=0\r\n[Notes]\r\n";
  const long wanted = argc > 1 ? std::atol(argv[1]) : -1;
  char line[64];
  for (long i = 0; wanted < 0 || i < wanted; ++i) {
    const int n = std::snprintf(line, sizeof line, "Note%08ld=some text the game ignores\r\n", i);
    if (wanted < 0 && text.size() + size_t(n) + 4096 > TIniFile::MaxBytes) break;
    text.append(line, size_t(n));
  }
  text += "[Score]\r\nScore1_1_1=1000\r\n[Sound]\r\nWhetherMusic=1\r\nMusicVolume=80\r\n";
  std::ofstream(path, std::ios::binary) << text;

  TSettings settings = ReadSettings(path);
  const double read = Milliseconds([&] { settings = ReadSettings(path); }, 3);
  const double options = Milliseconds(
      [&] {
        TPlayerOptions o = settings.Options;
        o.WindowScale = (o.WindowScale + 1) % 3;
        (void)SavePlayerOptions(path, o);
      },
      3);
  const double shutdown = Milliseconds([&] { (void)WriteSettings(path, settings, 0, 1000); }, 3);

  std::printf("settings file: %zu bytes, %zu lines\n", text.size(),
              size_t(std::count(text.begin(), text.end(), '\n')));
  std::printf("start-up read (every key the game reads): %9.2f ms\n", read);
  std::printf("options change (read, write, put back):  %9.2f ms\n", options);
  std::printf("shutdown write:                           %9.2f ms\n", shutdown);
  std::filesystem::remove_all(folder);
  return 0;
}
