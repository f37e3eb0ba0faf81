// Cutting credit and dialogue texts into lines by bytes of Shift-JIS. A line ends at the marker
// "[r]" when it starts within the first 55 bytes, otherwise after 56 bytes (28 full-width
// characters, the width of the dialogue window). A cut after 56 bytes may fall inside a
// double-byte character: authors place their text so that it does not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t LineBytes = 56;
// The marker breaks the line only when it starts before this byte offset.
inline constexpr std::size_t LineMarkerLimit = LineBytes - 1;

// Takes up to maxLines lines from the front of text; what does not fit is dropped. The marker
// is matched as "[r]" or "[R]" (script text reaches the game upper-cased) and removed. An empty
// text gives no line; a marker at the very end gives no empty line after it.
[[nodiscard]] std::vector<std::string> CutMarkedLines(std::string_view text, std::size_t maxLines);

// The novel page: bytes 1 to 56, 57 to 112 and 113 to 168; shorter texts give shorter or empty
// lines, and bytes beyond 168 are not shown.
[[nodiscard]] std::vector<std::string> CutFixedLines(std::string_view text, std::size_t lineCount);
