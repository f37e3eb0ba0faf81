// Text functions every script interpreter reads its statements with, plus the byte-level helpers
// (Shift-JIS-aware upper-casing, trimming, case-insensitive comparison) the preparation relies on.
// Script text is Shift-JIS bytes; only ASCII letters change case, never the trail byte of a pair.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// True for the first byte of a Shift-JIS double-byte character (its trail byte follows).
[[nodiscard]] constexpr bool IsShiftJisLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Upper-cases ASCII letters and leaves both bytes of every double-byte character alone.
[[nodiscard]] std::string UpperCaseScript(std::string_view text);

// Removes spaces and control characters (codes 0 to 32) at both ends.
[[nodiscard]] std::string_view TrimScript(std::string_view text);

// Case-insensitive equality and hash with the same folding as UpperCaseScript.
[[nodiscard]] bool EqualsIgnoringCase(std::string_view a, std::string_view b);
[[nodiscard]] std::size_t HashIgnoringCase(std::string_view text);

// False when the text is empty; otherwise true when the text begins with the keyword, compared
// case-insensitively. Statements are recognised this way, so "SETBACKGRAPHIC1(...)" also begins
// with "SETBACKGRAPHIC": callers test the longer keyword first.
[[nodiscard]] bool StartsWithKeyword(std::string_view keyword, std::string_view text);

// The text between an opening delimiter and the first closing delimiter after it, for the n-th
// such pair (1-based, pairs do not nest). With fewer than n pairs: the last pair found, or "".
[[nodiscard]] std::string FieldBetween(std::string_view text, std::string_view opening,
                                       std::string_view closing, int n);
// The same as a view into `text` (for the interpreters' hot paths).
[[nodiscard]] std::string_view FieldBetweenView(std::string_view text, std::string_view opening,
                                                std::string_view closing, int n);

// The n-th field (1-based) between delimiters. When n exceeds the number of fields the result is
// the field before the last one, or "" for a text without delimiters (a kept quirk of the game).
[[nodiscard]] std::string DelimitedField(std::string_view text, char delimiter, int n);
[[nodiscard]] std::string CommaField(std::string_view text, int n);

// Plain split at a delimiter: "A,,B" gives three fields, "" gives one empty field.
[[nodiscard]] std::vector<std::string_view> SplitFields(std::string_view text, char delimiter);

struct BalancedGroupResult {
  std::string Inner;               // text strictly inside the brackets; "" when there is no group
  std::optional<std::size_t> End;  // 1-based position of the last character of the closing bracket
};

// Finds the first opening bracket (possibly several characters long, e.g. "RANDOM("), follows
// nesting to its matching closing bracket. Nested openings are counted by the opening's last
// character, so "RANDOM((1)+2)" closes at the last ")".
[[nodiscard]] BalancedGroupResult BalancedGroup(std::string_view text, std::string_view opening,
                                                std::string_view closing);

// Index-based form: the group whose opening bracket starts at `openAt` (the bracket is one
// character). Returns the index of the matching closing bracket, or nothing when unbalanced.
[[nodiscard]] std::optional<std::size_t> MatchingBracket(std::string_view text, std::size_t openAt,
                                                         char opening = '(', char closing = ')');
