// The checker's look at a script file as it was written, before it is cut into statements: the
// mistakes the preparation reads without complaint because the text is still text (a file in the
// wrong encoding, a quote left open, a line whose ";" was forgotten). None of this changes how
// the game reads the file; the findings say what it will read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/ScriptErrors.h"

// Whether the bytes are valid Shift-JIS: single bytes and lead bytes each followed by a trail.
// Where the first byte that is not is, as the game would place it (line, column), when not.
[[nodiscard]] std::optional<SourcePlace> FirstBadShiftJisByte(std::string_view bytes,
                                                              unsigned char* badByte = nullptr);

// Whether the bytes look like UTF-16 (a byte-order mark, or NUL in every other byte of ASCII).
[[nodiscard]] bool LooksLikeUtf16(std::string_view bytes);

// A file whose bytes are neither UTF-8 nor Shift-JIS (UTF-16 the file reader says itself).
[[nodiscard]] std::vector<ScriptErrorReport> CheckFileEncoding(std::string_view bytes,
                                                               const std::string& label);

// The text the game reads (Shift-JIS, as ReadAnyScriptFile gives it): an unclosed quote, and a
// statement that runs on into the next line for want of ";".
[[nodiscard]] std::vector<ScriptErrorReport> CheckWrittenText(std::string_view text,
                                                              const std::string& label);
