// Where the game's data and the player's files are.
#include "core/GameFolders.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "core/FileRead.h"
#include "core/IniFile.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>  // access
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* SettingsName = "information.ini";

// The player's folder in the home, empty when the environment names no home at all.
fs::path HomeFolder(const FolderFacts& facts) {
  // Relative paths in XDG_DATA_HOME are invalid and ignored, as the base directory rules say.
  if (!facts.XdgDataHome.empty() && fs::path(facts.XdgDataHome).is_absolute())
    return fs::path(facts.XdgDataHome) / "orbweave";
  if (!facts.Home.empty()) return fs::path(facts.Home) / ".local" / "share" / "orbweave";
  return {};
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

fs::path GameFolders::SettingsFile() const {
  return PlayerFilesInHome ? PlayerFolder / SettingsName : ShippedSettingsFile();
}

fs::path GameFolders::ShippedSettingsFile() const {
  return Root / "data" / SettingsName;
}

fs::path GameFolders::PlayerFile(std::string_view name) const {
  return PlayerFolder / name;
}

GameFolders ChooseGameFolders(const FolderFacts& facts) {
  GameFolders folders;
  const fs::path installed = (facts.ProgramFolder / InstalledRootFromPrograms).lexically_normal();
  if (!facts.DataOption.empty()) {
    folders.Root = facts.DataOption;
  } else if (!facts.ProgramFolder.empty() && facts.IsFolder(installed / "data")) {
    folders.Root = installed;
    folders.Installed = true;
  } else if (!facts.IsFolder(facts.WorkingFolder / "data") && !facts.ProgramFolder.empty() &&
             facts.IsFolder(facts.ProgramFolder / "data")) {
    folders.Root = facts.ProgramFolder;
  }
  // Root stays empty for the working directory: the game's paths stay as short as they always were.
  const fs::path gameFolder = folders.Root.empty() ? facts.WorkingFolder : folders.Root;
  const fs::path home = HomeFolder(facts);
  // A game folder keeps the player's files unless its data/ is there but read-only (without a
  // data/ the game has nothing to run on, and a test's folder never reaches into a real home).
  const fs::path data = gameFolder / "data";
  const bool keepInGameFolder = !folders.Installed && (!facts.IsFolder(data) || facts.IsWritableFolder(data));
  if (keepInGameFolder || home.empty()) {
    folders.PlayerFolder = folders.Root;
  } else {
    folders.PlayerFolder = home;
    folders.PlayerFilesInHome = true;
  }
  return folders;
}

bool IsWritableFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (ec || !fs::is_directory(status)) return false;
  constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((status.permissions() & anyWrite) == fs::perms::none) return false;
#if defined(__unix__) || defined(__APPLE__)
  return access(folder.c_str(), W_OK) == 0;
#else
  return true;
#endif
}

GameFolders FindGameFolders(const fs::path& dataOption) {
  std::error_code ec;
  FolderFacts facts;
  facts.WorkingFolder = fs::current_path(ec);
  if (!dataOption.empty()) facts.DataOption = fs::absolute(dataOption, ec).lexically_normal();
  // Linux names the running program here; elsewhere the installed layout is simply not found.
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) facts.ProgramFolder = program.parent_path();
  facts.XdgDataHome = Environment("XDG_DATA_HOME");
  facts.Home = Environment("HOME");
  facts.IsFolder = [](const fs::path& p) {
    std::error_code error;
    return fs::is_directory(p, error);
  };
  facts.IsWritableFolder = IsWritableFolder;
  return ChooseGameFolders(facts);
}

bool EnterGameFolder(const GameFolders& folders) {
  if (folders.Root.empty()) return true;
  std::error_code ec;
  fs::current_path(folders.Root, ec);
  if (ec) std::fprintf(stderr, "cannot enter %s: %s\n", folders.Root.string().c_str(), ec.message().c_str());
  return !ec;
}

bool PreparePlayerFolder(const GameFolders& folders) {
  if (!folders.PlayerFilesInHome) return true;
  std::error_code ec;
  fs::create_directories(folders.PlayerFolder, ec);
  if (ec) {
    std::fprintf(stderr, "cannot make %s: %s\n", folders.PlayerFolder.string().c_str(), ec.message().c_str());
    return false;
  }
  const fs::path settings = folders.SettingsFile();
  if (fs::exists(fs::symlink_status(settings, ec))) return true;
  std::string text;
  // Nothing shipped (or nothing readable): the defaults, as in a game folder without the file.
  if (ReadWholeFile(folders.ShippedSettingsFile(), std::numeric_limits<std::uintmax_t>::max(), text) !=
      FileReadResult::Read)
    return true;
  // Written whole or not at all; the copy gets the player's own permissions, not the install's.
  if (!ReplaceFileContents(settings, text)) {
    std::fprintf(stderr, "cannot write %s\n", settings.string().c_str());
    return false;
  }
  return true;
}
