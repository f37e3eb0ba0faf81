// Where the game's data is, and where the player's own files go (the settings and records file,
// the script error log, replays). A game folder (build/game/, or a copy of it) keeps everything
// in its data/ as it always did; an installed game finds its data beside its programs and keeps
// the player's files in the player's home. Standard C++ and POSIX only: the settings dialog
// compiles this too, so that both programs always agree on the settings file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The installed layout, from the folder of the programs to the folder holding data/:
// <prefix>/bin/orbweave finds <prefix>/share/orbweave/data/. The install rules (CMakeLists.txt)
// put the files there; the whole tree can be moved.
inline constexpr std::string_view InstalledRootFromPrograms = "../share/orbweave";

struct GameFolders {
  // The game folder, the one holding data/. Empty: the working directory. Otherwise absolute;
  // the game and orbweave_sim make it their working directory (EnterGameFolder).
  std::filesystem::path Root;
  // Root is <prefix>/share/orbweave beside the running program.
  bool Installed = false;
  // The player's files are in PlayerFolder (an absolute folder in the player's home) rather than
  // in the game folder.
  bool PlayerFilesInHome = false;
  std::filesystem::path PlayerFolder;  // Root, or <data home>/orbweave

  // The paths below work from the working directory the program started in and, as they are
  // empty-rooted or absolute, also after EnterGameFolder.

  // The settings and records file: data/information.ini of the game folder, or information.ini
  // in the player's folder.
  [[nodiscard]] std::filesystem::path SettingsPath() const;
  // The file the game ships its default settings in (the game folder's data/information.ini).
  [[nodiscard]] std::filesystem::path ShippedSettingsFile() const;
  // A file or folder of the player's own (script_errors.log, replays): beside data/ in a game
  // folder, beside information.ini in the player's home.
  [[nodiscard]] std::filesystem::path PlayerFile(std::string_view name) const;
};

// What the choice is made from; tests give a table of these.
struct FolderFacts {
  std::filesystem::path DataOption;     // orbweave_sim --data (absolute), empty when not given
  std::filesystem::path WorkingFolder;  // absolute
  std::filesystem::path ProgramFolder;  // of the running program (absolute), empty when unknown
  std::string XdgDataHome;              // the environment's XDG_DATA_HOME and HOME, empty if unset
  std::string Home;
  std::function<bool(const std::filesystem::path&)> IsFolder;
  std::function<bool(const std::filesystem::path&)> IsWritableFolder;
};

// The rule, in order:
// 1. orbweave_sim --data DIR: DIR is the game folder.
// 2. An installed program (<program folder>/../share/orbweave/data exists) uses that data and
//    never looks at the working directory, so a stray data/ wherever the player starts it from
//    cannot be taken for the game's. Its player's files are always in the player's home: the
//    install tree is shared by every user of the machine, even when someone may write to it.
// 3. Otherwise a game folder: the working directory when it holds data/, else the program's own
//    folder when that holds data/, else the working directory all the same (the game then names
//    what is missing). Its player's files stay in data/ and beside it, unless data/ is there
//    but may not be written (a game folder on a read-only disc, say).
// The player's home folder is $XDG_DATA_HOME/orbweave when that is an absolute path, else
// $HOME/.local/share/orbweave; with neither, the player's files stay in the game folder.
[[nodiscard]] GameFolders ChooseGameFolders(const FolderFacts& facts);

// The choice for this process: /proc/self/exe, the environment, the file system. dataOption is
// orbweave_sim's --data, relative to the working directory; empty for the programs without it.
[[nodiscard]] GameFolders FindGameFolders(const std::filesystem::path& dataOption = {});

// Whether a folder may be written: some write permission bit set (a folder marked read-only is
// left alone even by an administrator's run) and writable for this user.
[[nodiscard]] bool IsWritableFolder(const std::filesystem::path& folder);

// Makes the game folder the working directory (nothing to do when Root is empty). False, with
// one line on standard error, when it cannot be entered.
[[nodiscard]] bool EnterGameFolder(const GameFolders& folders);

// Readies the player's folder in the home: creates it, and on the first start fills its settings
// file from the shipped one (an existing file is never touched). Nothing to do for a game folder.
// False, with one line on standard error, when the folder or the file cannot be made; the
// program then runs on the defaults and saves nothing, as without a settings file.
bool PreparePlayerFolder(const GameFolders& folders);
