// Profile files (INI) with the semantics of the Windows profile API, for the settings and records
// file. Standard C++ only: the settings tool compiles this file on its own.
// Never creates a file; rewrites go through a temporary file and one rename.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Reads an integer the way the profile API does: optional sign, then decimal digits, read up to
// the first other character. No digit, or a value outside 32 bits, is not a number (false).
[[nodiscard]] bool ParseProfileInteger(std::string_view text, int32_t& value);

// Called before each piece of a rewrite with the bytes written so far; returning false stops
// the write as a full disk would. Tests use it to interrupt a write.
using WriteProbe = std::function<bool(std::size_t bytesWritten)>;

// Whether the file may not be written: no write permission bit at all, or none for this user.
[[nodiscard]] bool IsReadOnlyFile(const std::filesystem::path& path);

// Replaces the file's contents with text: writes a temporary file in the same folder, flushes
// it to the disk, and renames it over the file. A symbolic link is followed: its target gets the
// text (just as atomically) and the link stays. A read-only file is refused. On any failure the
// old file is untouched, the temporary file removed, and the result false.
[[nodiscard]] bool ReplaceFileContents(const std::filesystem::path& path, std::string_view text,
                                       const WriteProbe& probe = {});

// Removes what rewrites of the file killed before their rename left beside it: hidden temporary
// files of ReplaceFileContents's own naming (".<file name>.<12 lowercase hex digits>.tmp", plain
// files only) that no write holds open. Nothing else in the folder is touched. Returns how many
// were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);
// The same for every file of the folder whose name `isTarget` accepts.
int RemoveStaleTemporariesIn(const std::filesystem::path& folder,
                             const std::function<bool(std::string_view fileName)>& isTarget);

// One profile file in memory. Sections and keys are matched without regard to ASCII case; the
// first section of a name is the one used, and the first key of a name in it. Reads and writes
// work on the text taken when the object was made; UpdateFile puts the changes back.
class TIniFile {
 public:
  // Reads the file if it exists. A file over MaxBytes, or one in UTF-16 or UTF-32, counts as
  // unreadable: one line on standard error, every key reads its default, nothing is written back.
  explicit TIniFile(std::filesystem::path path);

  static constexpr std::uintmax_t MaxBytes = 4u << 20;

  // Whether the file existed (and was readable) when the object was made.
  [[nodiscard]] bool Exists() const { return loaded_; }

  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) const;
  [[nodiscard]] int32_t ReadInteger(std::string_view section, std::string_view key,
                                    int32_t defaultValue) const;
  // True when the integer value is non-zero.
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // Writes change only the key's own line; an absent key is added after the last line of its
  // section, an absent section appended at the end. Nothing happens if the file did not exist.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);  // 1 or 0

  // Puts the text back if it changed, only if the file still exists, safely (ReplaceFileContents).
  // False when the file is gone, read-only (one line on standard error) or the write failed.
  [[nodiscard]] bool UpdateFile(const WriteProbe& probe = {});

  // The whole text as it would be written.
  [[nodiscard]] std::string Text() const;

 private:
  struct Line {
    std::string text;  // without its line ending
    std::string end;   // "\r\n", "\n", "\r" or "" (last line without one)
  };
  // Names compared without regard to ASCII case, looked up as they are given (no lower-case copy).
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
  };
  struct SameName {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using NameMap = std::unordered_map<std::string, std::size_t, NameHash, SameName>;
  // The file cut at its section headers, indexed once when read: a lookup is a hash look-up,
  // not a pass over every line. Block 0 holds the lines before the first header (in no
  // section); every other block starts with its header and runs to the next one.
  struct Block {
    std::vector<Line> lines;
    NameMap keys;                 // name → its first line
    std::size_t lastContent = 0;  // last non-blank line (the header at least)
  };
  void Index(std::vector<Line> lines);
  void Reindex();  // after a write made a header of a new line
  void IndexLine(Block& block, std::size_t line);
  [[nodiscard]] const Block* SectionBlock(std::string_view section) const;
  [[nodiscard]] const Line* KeyLine(std::string_view section, std::string_view key) const;

  std::filesystem::path path_;
  std::vector<Block> blocks_;
  NameMap sections_;              // name → its first block
  std::string newLine_ = "\r\n";  // the first line ending of the file; the profile API's own without one
  std::string original_;
  bool loaded_ = false;
};
