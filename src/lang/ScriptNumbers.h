// Reading and writing script numbers. Every script value is a single-precision float; values that
// the evaluator writes back into expression text use the shortest fixed form that reads back to
// the same float ("0.1", "-6", "340282350000000000000000000000000000000"), never an exponent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A decimal number: optional "-", digits with an optional "." and fraction digits (at least one
// digit in all), optionally "E" and an unsigned integer exponent. Returns nothing when the text is
// not a number. Throws ScriptError when it is a number too large for a single-precision float;
// numbers too small to represent read as 0.
[[nodiscard]] std::optional<float> ReadScriptNumber(std::string_view text);

// Shortest fixed text that reads back to exactly `value`; -0 is written "0".
[[nodiscard]] std::string FormatScriptNumber(float value);

// An integer literal as commands and jumps read it: optional sign, then decimal digits, or
// hexadecimal digits after "$" or "0X". Unsigned hexadecimal up to $FFFFFFFF is the 32-bit pattern
// (ARGB colours: $FFFFFFFF is -1). Nothing when unreadable or outside 32 bits.
[[nodiscard]] std::optional<std::int32_t> ReadIntegerLiteral(std::string_view text);

// Rounds to the nearest integer, halves to even (the game's one conversion of reals to integers).
// Throws ScriptError when the value does not fit in 32 bits.
[[nodiscard]] std::int32_t RoundToInteger(float value);
