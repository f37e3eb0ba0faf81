// Reading a whole file that may be anything: only a regular file is read, within its bound; a
// directory, a FIFO or a device is refused without blocking, and nothing throws.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/ScratchFolder.h"
#include "core/FileRead.h"

namespace {

namespace fs = std::filesystem;

// Builds one folder holding each kind of path a reader may be handed, then runs ReadWholeFile over
// a table of paths and bounds and compares the result and the byte count.
TEST(FileRead, OnlyARegularFileWithinItsBoundIsRead) {
  testsupport::ScratchFolder folder("fileread");
  const fs::path text = folder.Path() / "text.txt", empty = folder.Path() / "empty.txt";
  std::ofstream(text, std::ios::binary) << std::string(100000, 'x') << "end";
  std::ofstream(empty, std::ios::binary);
  fs::create_directory(folder.Path() / "folder.txt");
  // A FIFO nobody writes to: a plain blocking open for reading would hang here, so reaching the
  // end of the test is itself part of the check.
  ASSERT_EQ(mkfifo((folder.Path() / "pipe.txt").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder.Path() / "zero.txt");
  fs::create_symlink(text, folder.Path() / "link.txt");

  struct Case {
    fs::path path;
    std::uintmax_t bound;
    FileReadResult result;
    std::size_t bytes;
  };
  // The bound is inclusive: the text is 100000 + 3 = 100003 bytes, so a bound of 100003 reads it
  // and 100002 is TooLarge. A link is judged by what it points to.
  const Case cases[] = {
      {text, 1u << 20, FileReadResult::Read, 100003},
      {text, 100003, FileReadResult::Read, 100003},
      {text, 100002, FileReadResult::TooLarge, 0},
      {folder.Path() / "link.txt", 1u << 20, FileReadResult::Read, 100003},
      {empty, 10, FileReadResult::Read, 0},
      {folder.Path() / "missing.txt", 10, FileReadResult::Missing, 0},
      {folder.Path() / "folder.txt", 1u << 20, FileReadResult::NotAFile, 0},
      {folder.Path() / "pipe.txt", 1u << 20, FileReadResult::NotAFile, 0},
      {folder.Path() / "zero.txt", 1u << 20, FileReadResult::NotAFile, 0},
      {"/dev/zero", 1u << 20, FileReadResult::NotAFile, 0},
      {"/dev/urandom", 1u << 20, FileReadResult::NotAFile, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string() + " within " + std::to_string(c.bound));
    // Filled beforehand because a refusal must also empty the string: these 9 bytes left in place
    // would fail the size check of 0.
    std::string bytes = "left over";
    EXPECT_EQ(ReadWholeFile(c.path, c.bound, bytes), c.result);
    EXPECT_EQ(bytes.size(), c.bytes);
  }
  std::string bytes;
  ASSERT_EQ(ReadWholeFile(text, 1u << 20, bytes), FileReadResult::Read);
  EXPECT_TRUE(bytes.ends_with("xend"));
  EXPECT_STREQ(FileReadProblem(FileReadResult::NotAFile), "is not a file");
}

}  // namespace
