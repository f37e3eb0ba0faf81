/*
 * Cuts text into lines by byte position and copies each piece into its own string, so the result
 * does not depend on the life of the view passed in.
 */
#include "lang/TextLines.h"

namespace {

// Byte offset of the first "[r]" or "[R]"; npos when there is none.
std::size_t FindMarker(std::string_view text) {
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (text[i] == '[' && (text[i + 1] == 'r' || text[i + 1] == 'R') && text[i + 2] == ']') return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string> CutMarkedLines(std::string_view text, std::size_t maxLines) {
  std::vector<std::string> lines;
  while (!text.empty() && lines.size() < maxLines) {
    const std::size_t marker = FindMarker(text);
    // npos is the largest size_t, so a text without a marker fails this test as well and takes the
    // fixed cut. A marker at offset 54 still ends the line; one at 55 does not.
    if (marker < LineMarkerLimit) {
      lines.emplace_back(text.substr(0, marker));
      text.remove_prefix(marker + 3);
    } else {
      const std::size_t n = text.size() < LineBytes ? text.size() : LineBytes;
      lines.emplace_back(text.substr(0, n));
      text.remove_prefix(n);
    }
  }
  return lines;
}

std::vector<std::string> CutFixedLines(std::string_view text, std::size_t lineCount) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < lineCount; ++i) {
    const std::size_t from = i * LineBytes;
    lines.emplace_back(from < text.size() ? text.substr(from, LineBytes) : std::string_view());
  }
  return lines;
}
