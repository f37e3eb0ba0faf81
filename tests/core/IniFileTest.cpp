// The profile-file module: Windows INI semantics, never creating the file, safe rewrites.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "SettingsTestFiles.h"
#include "core/IniFile.h"

using namespace settingstest;

// Pins the profile-file module from the number parser up to whole rewrites. A TIniFile loads its
// file when constructed; reads and writes then work on the text in memory, and UpdateFile puts
// that text on disk through a temporary file that is renamed over the old one. A callback given to
// UpdateFile is told a byte count as the write goes on and stops it by returning false, which the
// tests use to look in, fail or crash midway. Results are checked as exact bytes, through a fresh
// TIniFile, or both.
TEST(ProfileInteger, ReadsLikeTheProfileApi) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Blanks and one sign may lead, the digits count up to the first other character, and the rest
  // is ignored: 0x10 stops at x and gives 0. Without a digit directly after the sign it fails, and
  // so does a number outside 32 bits: 2147483647 is read, 2147483648 is refused rather than
  // clamped.
  const Case cases[] = {
      {"12", true, 12},
      {"-5", true, -5},
      {"+7", true, 7},
      {"0", true, 0},
      {"12abc", true, 12},
      {"  42  ", true, 42},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"99999999999999999999", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"- 5", false, 0},
      {"0x10", true, 0},
      {"1e3", true, 1},
      {"３", false, 0},  // a full-width digit is not a digit
  };
  for (const Case& c : cases) {
    // A value found in no row, so a parser that reports success without storing a number is
    // caught. What a failed parse leaves here is not checked.
    int32_t value = -99;
    EXPECT_EQ(ParseProfileInteger(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(IniFile, ReadsSectionsAndKeysWithoutRegardToCase) {
  ScratchFolder dir;
  const std::string path = dir / "a.ini";
  WriteText(path,
            "Orphan=1\r\n"
            "; comment=5\r\n"
            "[Sound]\r\n"
            "  WhetherMusic = 1  \r\n"
            "MusicVolume=abc\r\n"
            "Quoted=\"all\"\r\n"
            "Dup=1\r\n"
            "Dup=2\r\n"
            "\r\n"
            "[ score ]\r\n"
            "score1_1_1=9000\r\n"
            "[SOUND]\r\n"
            "SEVolume=40\r\n");
  const TIniFile ini(path);
  ASSERT_TRUE(ini.Exists());
  struct Case {
    const char* section;
    const char* key;
    int32_t expected;
  };
  // Nothing in the file has the value -1, so it can only be the default. Orphan stands before any
  // header and the comment line is no key, although both have the form name=number.
  const Case cases[] = {
      {"sound", "WHETHERMUSIC", 1},
      {"Sound", "MusicVolume", -1},  // malformed: the default
      {"Score", "Score1_1_1", 9000},
      {"Sound", "Dup", 1},        // the first of a name
      {"Sound", "SEVolume", -1},  // only the first section of a name is read
      {"", "Orphan", -1},
      {"Sound", "; comment", -1},
      {"Missing", "Key", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, -1), c.expected) << c.section << "." << c.key;
  EXPECT_EQ(ini.ReadString("Sound", "Quoted", "x"), "all");
  EXPECT_TRUE(ini.ReadBool("Sound", "WhetherMusic", false));
  EXPECT_TRUE(ini.ReadBool("Sound", "Absent", true));
  EXPECT_FALSE(ini.ReadBool("Score", "Absent", false));
}

TEST(IniFile, WritesChangeOnlyWhatTheyMust) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  };
  // A changed value replaces only the characters after the equals sign and its blank: fullscreen =
  // 0 becomes fullscreen = 1 with the file's spelling, not the caller's. Added lines take the
  // file's line ending, CR LF when it has none, and an unfinished last line is ended first so that
  // the new key does not run into it.
  const Case cases[] = {
      {"existing key, other case, spacing kept", "; settings\r\n[Screen]\r\nfullscreen = 0\r\nOther=x\r\n",
       "SCREEN", "FullScreen", "1", "; settings\r\n[Screen]\r\nfullscreen = 1\r\nOther=x\r\n"},
      {"absent key goes after the section's last line, before the blank",
       "[Screen]\r\nFullScreen=1\r\n\r\n[Sound]\r\nWhetherMusic=1\r\n", "Screen", "ScreenMode", "32",
       "[Screen]\r\nFullScreen=1\r\nScreenMode=32\r\n\r\n[Sound]\r\nWhetherMusic=1\r\n"},
      {"absent section appended", "[Screen]\r\nFullScreen=1\r\n", "Draw", "DrawTime", "all",
       "[Screen]\r\nFullScreen=1\r\n[Draw]\r\nDrawTime=all\r\n"},
      {"last line without an ending", "[Screen]\r\nFullScreen=1", "Screen", "ScreenMode", "32",
       "[Screen]\r\nFullScreen=1\r\nScreenMode=32\r\n"},
      {"unix line endings are kept", "[Score]\nScore1_1_1=5\n# note\nUnknown=yes\n", "Score", "AllCrear", "1",
       "[Score]\nScore1_1_1=5\n# note\nUnknown=yes\nAllCrear=1\n"},
      {"empty file", "", "Screen", "FullScreen", "0", "[Screen]\r\nFullScreen=0\r\n"},
      {"byte order mark kept", "\xEF\xBB\xBF[Screen]\nFullScreen=0\n", "screen", "fullscreen", "1",
       "\xEF\xBB\xBF[Screen]\nFullScreen=1\n"},
      {"value emptied", "[A]\nK=v\n", "A", "K", "", "[A]\nK=\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    const std::string path = dir / "information.ini";
    WriteText(path, c.before);
    TIniFile ini(path);
    // Changes the text in memory only; the file stays as it was until UpdateFile.
    ini.WriteString(c.section, c.key, c.value);
    ASSERT_TRUE(ini.UpdateFile()) << c.name;
    EXPECT_EQ(ReadText(path), c.after) << c.name;
    // The default ? tells an emptied key from a lost one: K= must read back as an empty string.
    EXPECT_EQ(TIniFile(path).ReadString(c.section, c.key, "?"), c.value) << c.name;
    EXPECT_EQ(dir.FileCount(), 1) << c.name << ": no temporary file left";
  }
}

// Files edited on other systems end their lines with CR LF, LF or a lone CR (old Mac editors):
// all three read alike, and a write keeps the file's own ending, also on the lines it adds.
TEST(IniFile, EveryLineEndingReadsAlikeAndIsKeptOnWrite) {
  const std::string lines[] = {"[Screen]", "FullScreen=1", "", "[Score]", "Score1_1_1=9000", "; note"};
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    std::string before;
    for (const std::string& line : lines) before += line + end;
    // The size alone would not tell LF from a lone CR, so the character code is printed too, 10 or
    // 13.
    SCOPED_TRACE(testing::Message() << "line end of " << end.size() << " byte(s): " << int(end.back()));
    ScratchFolder dir;
    const std::string path = dir / "information.ini";
    WriteText(path, before);
    TIniFile ini(path);
    EXPECT_TRUE(ini.ReadBool("Screen", "FullScreen", false));
    EXPECT_EQ(ini.ReadInteger("Score", "Score1_1_1", -1), 9000);
    ini.WriteInteger("Score", "Score1_1_1", 9500);
    ini.WriteInteger("Score", "Score1_1_2", 100);
    ini.WriteString("Draw", "DrawTime", "all");
    ASSERT_TRUE(ini.UpdateFile());
    // The known key is changed in place, the new key follows the note because that is the last
    // line of its section, and the new section goes to the end of the file without a blank line
    // before it.
    const std::string expected = "[Screen]" + end + "FullScreen=1" + end + end + "[Score]" + end +
                                 "Score1_1_1=9500" + end + "; note" + end + "Score1_1_2=100" + end +
                                 "[Draw]" + end + "DrawTime=all" + end;
    EXPECT_EQ(ReadText(path), expected);
  }
}

// A write killed between creating its temporary file and the rename leaves the temporary file
// behind. Only names this module makes, for this file, are removed: no other file of the folder.
TEST(IniFile, StaleTemporaryFilesOfOurOwnNamingAreRemoved) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  WriteText(path, "[Score]\nScore1_1_1=5\n");
  // The form is a dot, the file's name, a dot, twelve lower-case hex digits and .tmp; each name in
  // the second list departs from it somewhere.
  const std::vector<std::string> ours = {".information.ini.0123456789ab.tmp",
                                         ".information.ini.ffffffffffff.tmp",
                                         ".information.ini.000000000000.tmp"};
  const std::vector<std::string> others = {
      "information.ini.0123456789ab.tmp",    // not hidden
      ".information.ini.0123456789AB.tmp",   // capitals: never written by us
      ".information.ini.0123456789a.tmp",    // eleven digits
      ".information.ini.0123456789abc.tmp",  // thirteen
      ".information.ini.0123456789ag.tmp",   // not hex
      ".information.ini.0123456789ab.tmp~",  // an editor's backup
      ".information.ini.tmp",
      ".other.ini.0123456789ab.tmp",  // another file's
      ".INFORMATION.INI.0123456789ab.tmp",
      "notes.txt",
  };
  for (const std::string& name : ours) WriteText(dir / name, "[Score]\nScore1");
  for (const std::string& name : others) WriteText(dir / name, "keep");
  // Both names fit the form, but only regular files may go: a folder and a link are left, and the
  // link's target with them.
  std::filesystem::create_directory(dir / ".information.ini.abcdefabcdef.tmp");  // a folder, not ours
  std::filesystem::create_symlink(dir / "notes.txt", dir / ".information.ini.aaaaaaaaaaaa.tmp");

  // The return value is the number of files removed, so the second call further down gives 0.
  EXPECT_EQ(RemoveStaleTemporaries(path), int(ours.size()));
  for (const std::string& name : ours) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const std::string& name : others) EXPECT_EQ(ReadText(dir / name), "keep") << name;
  EXPECT_TRUE(std::filesystem::is_directory(dir / ".information.ini.abcdefabcdef.tmp"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / ".information.ini.aaaaaaaaaaaa.tmp"));
  EXPECT_EQ(ReadText(path), "[Score]\nScore1_1_1=5\n");
  EXPECT_EQ(RemoveStaleTemporaries(path), 0);
}

// A temporary file that a write still has open is not stale: a second program starting during
// the write (the settings dialog while the game shuts down) must not break that write.
TEST(IniFile, TemporaryFileOfAWriteInProgressIsKept) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  WriteText(path, "[Score]\n");
  TIniFile ini(path);
  ini.WriteString("Draw", "Padding", std::string(10000, 'p'));  // several pieces to write
  // Starts at -1 so that a callback that never looked is not taken for one that found nothing to
  // remove.
  int removedDuringWrite = -1;
  bool sawTemporary = false;
  const bool written = ini.UpdateFile([&](size_t bytes) {
    // A count of 0 is passed over, so the look happens once some bytes are written. Each later
    // call overwrites both results; the ones checked are from the last call.
    if (bytes == 0) return true;
    sawTemporary = dir.FileCount() == 2;
    removedDuringWrite = RemoveStaleTemporaries(path);
    return true;
  });
  EXPECT_TRUE(sawTemporary);
  EXPECT_EQ(removedDuringWrite, 0);
  EXPECT_TRUE(written);
  EXPECT_EQ(TIniFile(path).ReadString("Draw", "Padding", ""), std::string(10000, 'p'));
  EXPECT_EQ(dir.FileCount(), 1);
}

TEST(IniFile, BooleansAndIntegersAreWrittenInDecimal) {
  ScratchFolder dir;
  const std::string path = dir / "b.ini";
  WriteText(path, "[A]\n");
  TIniFile ini(path);
  ini.WriteBool("A", "Yes", true);
  ini.WriteBool("A", "No", false);
  ini.WriteInteger("A", "Negative", -42);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadText(path), "[A]\nYes=1\nNo=0\nNegative=-42\n");
}

TEST(IniFile, NeverCreatesTheFile) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  TIniFile absent(path);
  EXPECT_FALSE(absent.Exists());
  EXPECT_EQ(absent.ReadInteger("Score", "Score1_1_1", 7), 7);
  // The write is accepted in memory without a file; refusing to make one is left to UpdateFile.
  absent.WriteInteger("Score", "Score1_1_1", 100);
  EXPECT_FALSE(absent.UpdateFile());
  EXPECT_FALSE(std::filesystem::exists(path));

  // Present when read, deleted before the write: still not recreated.
  WriteText(path, "[Score]\n");
  TIniFile present(path);
  present.WriteInteger("Score", "Score1_1_1", 100);
  // The file was there when it was loaded, so UpdateFile has to look again at the time of writing
  // instead of relying on what the constructor saw.
  std::filesystem::remove(path);
  EXPECT_FALSE(present.UpdateFile());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(dir.FileCount(), 0);
}

TEST(IniFile, InterruptedWriteLeavesTheOldFile) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  const std::string old = "[Score]\r\nScore1_1_1=9000\r\n";
  WriteText(path, old);
  TIniFile ini(path);
  ini.WriteInteger("Score", "Score1_1_1", 1);
  ini.WriteString("Draw", "Padding", std::string(10000, 'p'));  // several pieces to write
  int calls = 0;
  testing::internal::CaptureStderr();
  // The first call lets the write go on and the second stops it, so calls ends at 2: after a
  // refusal no further piece is offered. The captured message is not checked.
  const bool written = ini.UpdateFile([&](size_t bytes) { return ++calls < 2; });  // "disk full"
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(written);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(ReadText(path), old);
  EXPECT_EQ(dir.FileCount(), 1) << "the temporary file is removed";
}

TEST(IniFileDeathTest, CrashInTheMiddleOfAWriteLeavesTheOldFile) {
  // In this style the child process starts the test program afresh and runs this test up to the
  // statement below, instead of going on from a fork of the parent's memory.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  const std::string old = "[Score]\nScore1_1_1=9000\n";
  WriteText(path, old);
  EXPECT_EXIT(
      {
        TIniFile ini(path);
        ini.WriteString("Draw", "Padding", std::string(10000, 'p'));
        (void)ini.UpdateFile([](size_t bytes) {
          // _Exit ends the process without destructors, exit handlers or flushing, so no cleanup
          // of the module can run. Exit code 3 proves that this point was reached: a write that
          // finished first would not exit with it.
          if (bytes >= 4096) std::_Exit(3);  // the process dies with half the text written
          return true;
        });
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(ReadText(path), old);
  EXPECT_EQ(TIniFile(path).ReadInteger("Score", "Score1_1_1", 0), 9000);
}

TEST(IniFile, BadFilesReadDefaultsWithoutHarm) {
  ScratchFolder dir;
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string binary;
  // 37 is odd, so the products run through all 256 byte values, 16 times in 4096 bytes. The text
  // starts with a zero byte and holds 16 of them, and still has to load as an ordinary file,
  // unlike the UTF-16 texts further down.
  for (int i = 0; i < 4096; ++i) binary.push_back(char((i * 37) & 0xFF));
  // The last row looks as if it held the key, but what follows the bracket on a header line is
  // ignored, so the read gives the default and the write adds a line of its own.
  const Case cases[] = {
      {"empty", ""},
      {"binary", binary},
      {"only brackets", "[[[[\n]]]]\n[\n=\n==\n"},
      {"one huge line", std::string(1 << 20, 'k')},
      {"no newline at all", "[Score]Score1_1_1=5"},
  };
  for (const Case& c : cases) {
    const std::string path = dir / "bad.ini";
    WriteText(path, c.bytes);
    TIniFile ini(path);
    EXPECT_TRUE(ini.Exists()) << c.name;
    EXPECT_EQ(ini.ReadInteger("Score", "Score1_1_1", -1), -1) << c.name;
    ini.WriteInteger("Score", "Score1_1_1", 5);
    ASSERT_TRUE(ini.UpdateFile()) << c.name;
    EXPECT_EQ(TIniFile(path).ReadInteger("Score", "Score1_1_1", -1), 5) << c.name;
    // Only the front part is compared, since the new lines come after every old byte.
    EXPECT_EQ(ReadText(path).substr(0, c.bytes.size()), c.bytes) << c.name << ": old text kept";
  }
}

TEST(IniFile, AbsurdlyLargeFileIsNeitherReadNorRewritten) {
  ScratchFolder dir;
  const std::string path = dir / "big.ini";
  std::string text = "[Score]\nScore1_1_1=5\n";
  text.resize(TIniFile::MaxBytes + 1, ';');
  WriteText(path, text);
  testing::internal::CaptureStderr();
  TIniFile ini(path);
  const std::string err = testing::internal::GetCapturedStderr();
  // Exists() tells whether the file was loaded, not whether the path is there. UpdateFile must
  // then refuse, because the text in memory is not the file's and writing it would lose the
  // contents.
  EXPECT_FALSE(ini.Exists());
  EXPECT_NE(err.find("too large"), std::string::npos);
  EXPECT_EQ(ini.ReadInteger("Score", "Score1_1_1", -1), -1);
  ini.WriteInteger("Score", "Score1_1_1", 7);
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_EQ(std::filesystem::file_size(path), TIniFile::MaxBytes + 1);
}

namespace {

// Names of the files in a folder, temporary files of a rewrite included.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  // directory_iterator gives names in no fixed order; sorted, two listings can be compared.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Renaming a temporary file over the link would turn the link into a plain file and leave the real
// one old. The rewrite therefore has to follow the links, through a second one too, and replace
// the file at the end.
TEST(IniFile, SymbolicLinkIsWrittenThroughToItsTarget) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    const char* target;  // where the link points, as written in the link
  };
  const Case cases[] = {
      {"beside the link", "real.ini"},
      {"another folder, relative", "../elsewhere/real.ini"},
      {"a link to a link", "second-link.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    fs::create_directories(dir.Path() / "data");
    fs::create_directories(dir.Path() / "elsewhere");
    // The real file lies where the link's text leads from the link's own folder:
    // ../elsewhere/real.ini starts in data/. In the third row it is beside both links.
    const fs::path real = std::string(c.target) == "../elsewhere/real.ini"
                              ? dir.Path() / "elsewhere" / "real.ini"
                              : dir.Path() / "data" / "real.ini";
    WriteText(real.string(), "[Score]\nScore1_1_1=100\n");
    if (std::string(c.target) == "second-link.ini")
      fs::create_symlink("real.ini", dir.Path() / "data" / "second-link.ini");
    const fs::path link = dir.Path() / "data" / "information.ini";
    fs::create_symlink(c.target, link);

    const std::vector<std::string> namesBefore = FileNames(real.parent_path());
    TIniFile ini(link);
    ASSERT_TRUE(ini.Exists());
    EXPECT_EQ(ini.ReadInteger("Score", "Score1_1_1", 0), 100);
    ini.WriteInteger("Score", "Score1_1_1", 900);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(fs::read_symlink(link), fs::path(c.target));
    EXPECT_EQ(ReadText(real.string()), "[Score]\nScore1_1_1=900\n");
    // Nothing left behind: the rewrite's temporary file was renamed over the target.
    EXPECT_EQ(FileNames(real.parent_path()), namesBefore);
  }
}

TEST(IniFile, ReadOnlyFileIsLeftUntouched) {
  ScratchFolder dir;
  const std::string path = dir / "information.ini";
  const std::string text = "[Score]\r\nScore1_1_1=100\r\n";
  WriteText(path, text);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);  // 444
  // Replacing a file by rename needs write permission on the folder only, so a read-only file
  // could still be swapped for a new one. The same inode number before and after shows that it was
  // not.
  const auto inode = [&] {
    struct stat s {};
    stat(path.c_str(), &s);
    return s.st_ino;
  };
  const auto before = inode();
  TIniFile ini(path);
  ASSERT_TRUE(ini.Exists());
  EXPECT_EQ(ini.ReadInteger("Score", "Score1_1_1", 0), 100);
  ini.WriteInteger("Score", "Score1_1_1", 900);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ini.UpdateFile());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadText(path), text);
  EXPECT_EQ(inode(), before) << "not replaced by a new file either";
  // One line in all, so the player is told once and not for each step that failed.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("read-only"), std::string::npos) << err;
  EXPECT_EQ(dir.FileCount(), 1);
}

TEST(IniFile, WideTextIsReadAsDefaultsAndNeverRewritten) {
  const auto utf16le = [](const std::string& ascii) {
    std::string out;
    // The braces make a string of two characters, so the zero byte is kept; a plain literal would
    // be cut at it.
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
  };
  const auto utf16be = [](const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{'\0', c};
    return out;
  };
  const std::string ini = "[Sound]\r\nWhetherMusic=1\r\n[Score]\r\nScore1_1_1=700\r\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Applying utf16le twice gives UTF-32: A becomes A 0, then A 0 0 0. Its mark is built with a
  // length of 4 because a literal converted without one ends at its first zero byte. Files without
  // a mark have nothing but their zero bytes to be known by.
  const Case cases[] = {
      {"UTF-16 little-endian with a byte order mark", "\xFF\xFE" + utf16le(ini)},
      {"UTF-16 big-endian with a byte order mark", "\xFE\xFF" + utf16be(ini)},
      {"UTF-16 little-endian without one", utf16le(ini)},
      {"UTF-16 big-endian without one", utf16be(ini)},
      {"UTF-32 little-endian", std::string("\xFF\xFE\0\0", 4) + utf16le(utf16le(ini))},
      {"three zero bytes", std::string(3, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    const std::string path = dir / "information.ini";
    WriteText(path, c.bytes);
    testing::internal::CaptureStderr();
    TIniFile file(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(file.ReadInteger("Score", "Score1_1_1", -1), -1);
    EXPECT_FALSE(file.ReadBool("Sound", "WhetherMusic", false));
    file.WriteInteger("Score", "Score1_1_1", 5);
    EXPECT_FALSE(file.UpdateFile());
    EXPECT_EQ(ReadText(path), c.bytes) << "no ASCII lines appended";
  }
}

// Reads and writes in sequence on files that stray from the plain form: duplicate sections and
// keys, keys before any section, comments and blanks at a section's end, odd headers, quoted
// values, mixed line endings, names that are themselves odd once written. Every read and the
// text in the end are pinned byte for byte, as the game has always produced them: a player's
// settings file must come out of a rewrite exactly as before.
TEST(IniFile, TrickyFilesReadAndRewriteExactlyAsBefore) {
  struct Op {
    // An 'i' takes its default as text too and turns it into a number with atoi when it runs.
    char kind;  // 'r' read a string, 'i' read an integer, 'w' write a string
    const char* section;
    const char* key;
    const char* value;  // written, or the default of a read
  };
  struct Case {
    const char* name;
    std::string before;
    std::vector<Op> ops;
    std::string reads;  // what each read gave, one line each
    std::string after;
  };
  // In the row of odd names, writing [C with value x into A makes the line [C=x, which then reads
  // as an unclosed header for a section C=x. A now ends above it, so the key after lands before
  // that line and the read from C=x does not find it. In the same way [D]E] is the header of D. In
  // the mixed row the first ending, a lone CR, ends each added line and the unfinished t=2.
  const Case cases[] = {
      {"duplicate sections: the first one counts, for reads and for new keys",
       "[A]\r\nk=1\r\n\r\n[B]\r\nx=y\r\n[a]\r\nk=2\r\nonly=second\r\n",
       {{'r', "a", "K", "?"}, {'r', "A", "only", "?"}, {'w', "A", "new", "n"}, {'w', "a", "k", "3"}},
       "1\n?\n",
       "[A]\r\nk=3\r\nnew=n\r\n\r\n[B]\r\nx=y\r\n[a]\r\nk=2\r\nonly=second\r\n"},
      {"duplicate keys: the first one counts",
       "[S]\nk = first\nK=second\n",
       {{'r', "S", "k", "?"}, {'w', "s", "K", "changed"}, {'r', "S", "k", "?"}},
       "first\nchanged\n",
       "[S]\nk = changed\nK=second\n"},
      {"keys before any section belong to none",
       "k=top\n[S]\nother=1\n",
       {{'r', "", "k", "?"}, {'r', "S", "k", "?"}, {'w', "", "k", "v"}, {'r', "", "k", "?"}},
       "?\n?\nv\n",
       "k=top\n[S]\nother=1\n[]\nk=v\n"},
      {"new keys go after comments and other lines, before trailing blanks",
       "[S]\r\nk=1\r\n; note\r\n# other note\r\nnot a key\r\n=novalue\r\n\r\n  \t\r\n[T]\r\n",
       {{'w', "S", "n", "1"}, {'w', "S", "m", "2"}, {'r', "S", "", "?"}, {'w', "T", "t", "3"}},
       "?\n",
       "[S]\r\nk=1\r\n; note\r\n# other note\r\nnot a key\r\n=novalue\r\nn=1\r\nm=2\r\n\r\n  "
       "\t\r\n[T]\r\nt=3\r\n"},
      {"mixed and lone CR line endings, the first one is used for new lines",
       "[S]\rk=1\r\n[T]\nt=2",
       {{'w', "S", "n", "1"}, {'w', "T", "u", "2"}, {'w', "U", "v", "3"}, {'r', "T", "t", "?"}},
       "2\n",
       "[S]\rk=1\r\nn=1\r[T]\nt=2\ru=2\r[U]\rv=3\r"},
      {"a file without any line ending gets CR LF",
       "[S]",
       {{'w', "S", "k", "1"}, {'w', "New", "k", "2"}},
       "",
       "[S]\r\nk=1\r\n[New]\r\nk=2\r\n"},
      {"odd headers: unclosed, spaced, with text after the bracket",
       "[ Spaced ] trailing\nk=1\n[Open\nk=2\n[]\nk=3\n",
       {{'r', "Spaced", "k", "?"}, {'r', "Open", "k", "?"}, {'r', "", "k", "?"}, {'w', "open", "j", "4"}},
       "1\n2\n3\n",
       "[ Spaced ] trailing\nk=1\n[Open\nk=2\nj=4\n[]\nk=3\n"},
      {"quoted values, spacing and integers",
       "[S]\nq = \"quoted\" \nh='single'\nhalf=\"open\nn= +12x\nbig=2147483648\nneg=-2147483648\n",
       {{'r', "S", "q", "?"},
        {'r', "S", "h", "?"},
        {'r', "S", "half", "?"},
        {'i', "S", "n", "-1"},
        {'i', "S", "big", "-1"},
        {'i', "S", "neg", "-1"},
        {'w', "S", "q", "plain"},
        {'r', "S", "q", "?"}},
       "quoted\nsingle\n\"open\n12\n-1\n-2147483648\nplain\n",
       "[S]\nq = plain\nh='single'\nhalf=\"open\nn= +12x\nbig=2147483648\nneg=-2147483648\n"},
      {"only ASCII letters match without regard to case (Shift-JIS bytes stay apart)",
       "[\x82\x60]\nK\x82\x60=1\n[\x82\x81]\nk\x82\x81=2\n",
       {{'r', "\x82\x60", "k\x82\x60", "?"},
        {'r', "\x82\x60", "k\x82\x81", "?"},
        {'w', "\x82\x81", "K\x82\x81", "3"}},
       "1\n?\n",
       "[\x82"
       "`]\nK\x82"
       "`=1\n[\x82"
       "\x81"
       "]\nk\x82"
       "\x81"
       "=3\n"},
      {"written names that read as other lines once written",
       "[A]\nk=1\n[B]\nb=1\n",
       {{'w', "A", "[C", "x"},
        {'w', "A", "after", "y"},
        {'r', "C=x", "after", "?"},
        {'w', "C=x", "c", "z"},
        {'w', "A", ";comment", "v"},
        {'w', "A", " spaced ", "s"},
        {'r', "A", "spaced", "?"},
        {'w', "D]E", "k", "1"},
        {'w', "D", "j", "2"},
        {'r', "D", "k", "?"},
        {'w', "", "k", "3"},
        {'w', "A", "", "empty"},
        {'w', "A", "k", "line\nbreak"},
        {'r', "A", "k", "?"}},
       "?\ns\n1\nline\nbreak\n",
       "[A]\nk=line\nbreak\nafter=y\n;comment=v\n spaced "
       "=s\n=empty\n[C=x\nc=z\n[B]\nb=1\n[D]E]\nk=1\nj=2\n[]\nk=3\n"},
      {"the same key written again and emptied",
       "\xEF\xBB\xBF[S]\r\nk\t=\t1\r\n",
       {{'w', "S", "k", "2"},
        {'w', "S", "k", ""},
        {'r', "S", "k", "?"},
        {'w', "S", "k", "3"},
        {'w', "S", "new", "a"},
        {'w', "S", "new", "b"}},
       "\n",
       "\xEF"
       "\xBB"
       "\xBF"
       "[S]\r\nk\t=\t3\r\nnew=b\r\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    const std::string path = dir / "information.ini";
    WriteText(path, c.before);
    TIniFile ini(path);
    std::string reads;
    // The operations run in order on one object, so a read sees the writes before it although
    // nothing is saved yet: in the duplicate-key row k reads first, then changed.
    for (const Op& op : c.ops) {
      if (op.kind == 'w') ini.WriteString(op.section, op.key, op.value);
      if (op.kind == 'r') reads += ini.ReadString(op.section, op.key, op.value) + "\n";
      if (op.kind == 'i')
        reads += std::to_string(ini.ReadInteger(op.section, op.key, std::atoi(op.value))) + "\n";
    }
    EXPECT_EQ(reads, c.reads) << c.name;
    // The text is checked before saving, so a wrong edit can be told from a wrong write.
    EXPECT_EQ(ini.Text(), c.after) << c.name;
    ASSERT_TRUE(ini.UpdateFile()) << c.name;
    EXPECT_EQ(ReadText(path), c.after) << c.name << ": the file as the text said";
  }
}
