// Shift-JIS (code page 932) is the game's text encoding; SDL and the font renderer want UTF-8.
// Conversion happens only at those edges.
#pragma once

#include <string>
#include <string_view>

// Bytes that cannot be converted become '?'.
std::string ShiftJisToUtf8(std::string_view shiftJis);
std::string Utf8ToShiftJis(std::string_view utf8);
