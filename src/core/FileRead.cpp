/*
 * Loads a file in 64 KiB pieces, checking its type and size before the open and the limit again on
 * each piece, and words the outcome for messages.
 */
#include "core/FileRead.h"

#include <fstream>
#include <new>

FileReadResult ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& bytes) {
  bytes.clear();
  std::error_code ec;
  // Follows links, so a link to a regular file is read like the file.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return FileReadResult::Missing;
  if (!std::filesystem::is_regular_file(status)) return FileReadResult::NotAFile;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return FileReadResult::ReadFailed;
  if (size > maxBytes) return FileReadResult::TooLarge;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileReadResult::ReadFailed;
  try {
    // The size is only a hint; the loop reads to the actual end.
    bytes.reserve(static_cast<std::size_t>(size));
    char piece[1 << 16];
    for (;;) {
      in.read(piece, sizeof piece);
      const auto got = static_cast<std::size_t>(in.gcount());
      // A file that grew past the limit since it was looked at is still refused.
      if (got > maxBytes - bytes.size()) {
        bytes.clear();
        return FileReadResult::TooLarge;
      }
      // The size held never passes maxBytes, so the subtraction above cannot wrap: with limit
      // 100000 and 65536 held, 34464 more fit.
      bytes.append(piece, got);
      // Tested after the append, because the short last piece also sets the fail bit.
      if (!in) break;
    }
  } catch (const std::bad_alloc&) {
    bytes.clear();
    return FileReadResult::TooLarge;
  }
  // Reaching the end sets eof and fail, not bad.
  if (in.bad()) {
    bytes.clear();
    return FileReadResult::ReadFailed;
  }
  return FileReadResult::Read;
}

const char* FileReadProblem(FileReadResult result) {
  switch (result) {
    case FileReadResult::Read:
      return "was read";
    case FileReadResult::Missing:
      return "is not here";
    case FileReadResult::NotAFile:
      return "is not a file";
    case FileReadResult::TooLarge:
      return "is too large";
    case FileReadResult::ReadFailed:
      break;
  }
  return "cannot be read";
}
