// Reading a whole file when the file may be anything: only a regular file is opened (a directory,
// a FIFO or a device is refused before any open, so nothing blocks or reads for ever), only up to
// a size the caller names, and no exception ever leaves it (the standard library's stream buffers
// throw on a read error when read through iterators; this reads through the stream, which does not).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

enum class FileReadResult {
  Read,
  Missing,     // nothing of that name, or it cannot be looked at
  NotAFile,    // a directory, FIFO, device or socket
  TooLarge,    // over the caller's limit
  ReadFailed,  // opened, but reading it failed
};

// Reads the whole file into `bytes` (empty unless Read).
[[nodiscard]] FileReadResult ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::string& bytes);

// The result as the end of a sentence: "is not here", "is not a file", "is too large", "cannot be read".
[[nodiscard]] const char* FileReadProblem(FileReadResult result);
