// The settings file: the game's reads at start-up, its writes at shutdown, and the promises
// between them (what was written reads back; a file the game cannot read is never written).
#include <filesystem>
#include <fstream>
#include <iterator>

#include "LoaderFuzz.h"
#include "core/IniFile.h"
#include "core/Settings.h"

namespace loaderfuzz {

namespace {
std::string ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

int FuzzIni(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteScratchFile("information.ini", data, size);
  const std::string original(reinterpret_cast<const char*>(data), size);
  TSettings settings = ReadSettings(path);
  const bool readable = TIniFile(path).Exists();

  // A run: rankings change, the flag is set, time passes; then the shutdown write.
  RecordRankedScore(settings.Rankings, 1 + int(size % 5), int32_t(size * 977));
  settings.WhetherExtraOpen = !settings.WhetherExtraOpen;
  const bool written = WriteSettings(path, settings, 1000, 61000);
  if (!readable) {
    if (written || ReadBack(path) != original) Broken("a file the game cannot read is left as it was");
    return 0;
  }
  if (!written) Broken("a readable file in a writable folder is written");
  const TSettings again = ReadSettings(path);
  if (again.Rankings != settings.Rankings || again.WhetherExtraOpen != settings.WhetherExtraOpen ||
      again.FullScreen != settings.FullScreen || again.PlayTime != settings.PlayTime ||
      again.AllTime != AllTimeAtShutdown(settings.AllTime, 1000, 61000))
    Broken("what the shutdown wrote reads back");
  // Keys the game only reads are untouched by its write.
  if (again.WhetherMusic != settings.WhetherMusic || again.MusicVolume != settings.MusicVolume ||
      again.AllCrear != settings.AllCrear || again.SEVolume != settings.SEVolume)
    Broken("keys the game does not write read as before");

  // Foreign keys keep their values through the profile routines too.
  TIniFile ini(path);
  const std::string before = ini.ReadString("Mine", "Anything", "<none>");
  ini.WriteInteger("Score", "Score2_1_1", 42);
  if (ini.ReadString("Mine", "Anything", "<none>") != before) Broken("writing one key changes no other");
  if (ini.ReadInteger("Score", "Score2_1_1", -1) != 42) Broken("a written key reads back at once");
  return 0;
}

}  // namespace loaderfuzz
