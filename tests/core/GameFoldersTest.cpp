// Where the game finds its data and keeps the player's files: the rule over a table of folder
// layouts, and the first start of an installed game in a real scratch folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "common/ScratchFolder.h"
#include "core/GameFolders.h"

namespace {

namespace fs = std::filesystem;

// Checks the choice of folders in two stages. First each row of a table describes a machine as
// plain strings, the row becomes a FolderFacts whose disk questions are answered from its sets,
// and ChooseGameFolders must give the expected root, flag and paths. Then the FirstStart fixture
// fills a GameFolders by hand over real scratch folders and calls PreparePlayerFolder, which makes
// the player's folder and copies the shipped settings when needed. The last test checks
// IsWritableFolder itself against real permissions.
struct Case {
  const char* what;
  // The machine: folders that exist, and those of them this user may write to.
  std::set<std::string> folders;
  // Looked up apart from the set above, so a writable folder has to be listed in both; a folder
  // listed only above is read-only.
  std::set<std::string> writable;
  const char* dataOption;  // "" when not given
  const char* working;
  const char* program;  // "" when the program's location is unknown
  const char* xdgDataHome;
  const char* home;
  // Expected: Root ("" = the working directory), settings file, script error log.
  const char* root;
  // True when the data was found at ../share/orbweave/data seen from the program's folder, as
  // /usr/bin gives /usr/share/orbweave, and no data option came before it.
  bool installed;
  // Under Root's data/ when the player's files stay with the game, but directly in the orbweave
  // folder when they go home. Relative when Root is empty.
  const char* settings;
  const char* log;
};

// Together the rows fix the order of choice: the data option, the installed layout, data/ in the
// working directory, data/ beside the program, and last the bare working directory. The home is
// used for an installed game, or when a game folder's data exists but is not writable; without a
// home the files stay with the data, and a data option whose folder lacks data/ stays there too.
const Case Cases[] = {
    {"build folder, started in it as the game always was",
     {"/b/game/data"},
     {"/b/game/data"},
     "",
     "/b/game",
     "/b/game",
     "",
     "/home/p",
     "",
     false,
     "data/information.ini",
     "script_errors.log"},
    {"game folder on a read-only disc: the player's files go home",
     {"/media/game/data"},
     {},
     "",
     "/media/game",
     "/media/game",
     "",
     "/home/p",
     "",
     false,
     "/home/p/.local/share/orbweave/information.ini",
     "/home/p/.local/share/orbweave/script_errors.log"},
    {"sim --data names the game folder, whatever the working directory holds",
     {"/t/g/data", "/w/data"},
     {"/t/g/data", "/w/data"},
     "/t/g",
     "/w",
     "/b/game",
     "",
     "/home/p",
     "/t/g",
     false,
     "/t/g/data/information.ini",
     "/t/g/script_errors.log"},
    {"sim --data wins over an installed layout",
     {"/t/g/data", "/usr/share/orbweave/data"},
     {"/t/g/data"},
     "/t/g",
     "/w",
     "/usr/bin",
     "",
     "/home/p",
     "/t/g",
     false,
     "/t/g/data/information.ini",
     "/t/g/script_errors.log"},
    {"installed: data beside the programs, player's files at home",
     {"/usr/share/orbweave/data"},
     {},
     "",
     "/home/p",
     "/usr/bin",
     "",
     "/home/p",
     "/usr/share/orbweave",
     true,
     "/home/p/.local/share/orbweave/information.ini",
     "/home/p/.local/share/orbweave/script_errors.log"},
    {"installed: a stray data/ in the working directory is never looked at",
     {"/usr/share/orbweave/data", "/home/p/data"},
     {"/home/p/data"},
     "",
     "/home/p",
     "/usr/bin",
     "",
     "/home/p",
     "/usr/share/orbweave",
     true,
     "/home/p/.local/share/orbweave/information.ini",
     "/home/p/.local/share/orbweave/script_errors.log"},
    {"installed in a writable prefix: still the player's home (the tree is everyone's)",
     {"/opt/ow/share/orbweave/data"},
     {"/opt/ow/share/orbweave/data"},
     "",
     "/",
     "/opt/ow/bin",
     "",
     "/home/p",
     "/opt/ow/share/orbweave",
     true,
     "/home/p/.local/share/orbweave/information.ini",
     "/home/p/.local/share/orbweave/script_errors.log"},
    {"installed: XDG_DATA_HOME when it is absolute",
     {"/usr/share/orbweave/data"},
     {},
     "",
     "/",
     "/usr/bin",
     "/x/data",
     "/home/p",
     "/usr/share/orbweave",
     true,
     "/x/data/orbweave/information.ini",
     "/x/data/orbweave/script_errors.log"},
    {"installed: a relative XDG_DATA_HOME is ignored",
     {"/usr/share/orbweave/data"},
     {},
     "",
     "/",
     "/usr/bin",
     "rel/data",
     "/home/p",
     "/usr/share/orbweave",
     true,
     "/home/p/.local/share/orbweave/information.ini",
     "/home/p/.local/share/orbweave/script_errors.log"},
    {"installed with no home at all: the files stay with the data",
     {"/usr/share/orbweave/data"},
     {},
     "",
     "/",
     "/usr/bin",
     "",
     "",
     "/usr/share/orbweave",
     true,
     "/usr/share/orbweave/data/information.ini",
     "/usr/share/orbweave/script_errors.log"},
    {"game folder started from elsewhere: the program's own folder",
     {"/b/game/data"},
     {"/b/game/data"},
     "",
     "/src",
     "/b/game",
     "",
     "/home/p",
     "/b/game",
     false,
     "/b/game/data/information.ini",
     "/b/game/script_errors.log"},
    {"the working directory's data/ comes before the program's",
     {"/b/game/data", "/t/g/data"},
     {"/b/game/data", "/t/g/data"},
     "",
     "/t/g",
     "/b/game",
     "",
     "/home/p",
     "",
     false,
     "data/information.ini",
     "script_errors.log"},
    {"no data anywhere: the working directory (the game names what is missing), and no home",
     {},
     {},
     "",
     "/w",
     "/b/game",
     "",
     "/home/p",
     "",
     false,
     "data/information.ini",
     "script_errors.log"},
    {"sim --data of a folder without data/ never reaches into the home",
     {},
     {},
     "/t/empty",
     "/w",
     "/b/game",
     "",
     "/home/p",
     "/t/empty",
     false,
     "/t/empty/data/information.ini",
     "/t/empty/script_errors.log"},
    {"program location unknown: the working directory",
     {"/w/data"},
     {"/w/data"},
     "",
     "/w",
     "",
     "",
     "/home/p",
     "",
     false,
     "data/information.ini",
     "script_errors.log"},
};

TEST(GameFolders, RuleOverFolderLayouts) {
  for (const Case& c : Cases) {
    FolderFacts facts;
    facts.DataOption = c.dataOption;
    facts.WorkingFolder = c.working;
    facts.ProgramFolder = c.program;
    facts.XdgDataHome = c.xdgDataHome;
    facts.Home = c.home;
    // The sets hold plain spellings, so the asked path is normalised as text first:
    // /usr/bin/../share/orbweave/data becomes /usr/share/orbweave/data. The lambdas hold c by
    // reference and are used only within this turn of the loop.
    facts.IsFolder = [&](const fs::path& p) { return c.folders.count(p.lexically_normal().string()) > 0; };
    facts.IsWritableFolder = [&](const fs::path& p) {
      return c.writable.count(p.lexically_normal().string()) > 0;
    };
    const GameFolders f = ChooseGameFolders(facts);
    EXPECT_EQ(f.Root.string(), c.root) << c.what;
    EXPECT_EQ(f.Installed, c.installed) << c.what;
    EXPECT_EQ(f.SettingsPath().string(), c.settings) << c.what;
    EXPECT_EQ(f.PlayerFile("script_errors.log").string(), c.log) << c.what;
  }
}

// Gives an empty string for a missing file as well as an empty one, so the callers compare with
// text that is not empty.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An installed tree (data read-only) and a player's folder in a scratch home.
class FirstStart : public ::testing::Test {
 protected:
  // The home side is only named, not created: PreparePlayerFolder has to make
  // home/.local/share/orbweave with all its parents.
  void SetUp() override {
    fs::create_directories(scratch_.Path() / "share/orbweave/data");
    folders_.Root = scratch_.Path() / "share/orbweave";
    folders_.Installed = true;
    folders_.PlayerFilesInHome = true;
    folders_.PlayerFolder = scratch_.Path() / "home/.local/share/orbweave";
  }
  // Call it before PreparePlayerFolder. The temporary stream closes at the end of its statement,
  // so the text is written before the file turns read-only.
  void Ship(const std::string& text) {
    std::ofstream(folders_.ShippedSettingsFile(), std::ios::binary) << text;
    fs::permissions(folders_.ShippedSettingsFile(), fs::perms::owner_read | fs::perms::group_read);
  }
  testsupport::ScratchFolder scratch_{"folders"};
  GameFolders folders_;
};

TEST_F(FirstStart, CopiesTheShippedSettingsAsAFileThePlayerMayWrite) {
  Ship("[Sound]\r\nWhetherMusic=1\r\n");
  ASSERT_TRUE(PreparePlayerFolder(folders_));
  EXPECT_EQ(ReadAll(folders_.SettingsPath()), "[Sound]\r\nWhetherMusic=1\r\n");
  // The shipped file is read-only; the copy must not be, or the game would never save to it.
  EXPECT_NE(fs::status(folders_.SettingsPath()).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(IsWritableFolder(folders_.PlayerFolder));
}

// The player's text differs from the shipped one, so a copy made over it would show.
TEST_F(FirstStart, NeverTouchesTheSettingsThePlayerHas) {
  Ship("[Sound]\nWhetherMusic=1\n");
  fs::create_directories(folders_.PlayerFolder);
  std::ofstream(folders_.SettingsPath(), std::ios::binary) << "[Score]\nScore1_1_1=900\n";
  ASSERT_TRUE(PreparePlayerFolder(folders_));
  EXPECT_EQ(ReadAll(folders_.SettingsPath()), "[Score]\nScore1_1_1=900\n");
}

TEST_F(FirstStart, NothingShippedMeansNoFile) {
  ASSERT_TRUE(PreparePlayerFolder(folders_));
  EXPECT_TRUE(fs::is_directory(folders_.PlayerFolder));
  EXPECT_FALSE(fs::exists(folders_.SettingsPath()));
}

// Here the settings file and the shipped file are one path, so there is nothing to copy, and the
// absent home shows that the player's folder was not made there.
TEST_F(FirstStart, AGameFolderIsLeftAsItIs) {
  Ship("[Sound]\nWhetherMusic=1\n");
  folders_.Installed = false;
  folders_.PlayerFilesInHome = false;
  folders_.PlayerFolder = folders_.Root;
  ASSERT_TRUE(PreparePlayerFolder(folders_));
  EXPECT_FALSE(fs::exists(scratch_.Path() / "home"));
  EXPECT_EQ(folders_.SettingsPath(), folders_.ShippedSettingsFile());
}

// Root may write into a folder whatever its mode bits say, so an attempt to write or a call of
// access() would answer yes when the tests run as root; the mode itself has to be looked at.
TEST(WritableFolder, AFolderMarkedReadOnlyIsNotWritableEvenForAnAdministrator) {
  testsupport::ScratchFolder scratch{"folders"};
  EXPECT_TRUE(IsWritableFolder(scratch.Path()));
  fs::permissions(scratch.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(IsWritableFolder(scratch.Path()));
  // Given back first, so that the refusal below can only come from the folder being absent.
  fs::permissions(scratch.Path(), fs::perms::owner_all);
  EXPECT_FALSE(IsWritableFolder(scratch.Path() / "missing"));
}

}  // namespace
