/*
 * Reads and compares Shift-JIS script text without changing its input. UpperCaseScript,
 * EqualsIgnoringCase and HashIgnoringCase step over double-byte characters as pairs, so a trail
 * byte that looks like a letter keeps its value; the keyword, field and bracket functions work
 * byte by byte. CommaField goes through DelimitedField to SplitFields, and FieldBetween copies
 * what FieldBetweenView finds. A returned string_view points into the caller's text, which must
 * outlive it.
 */
#include "lang/ScriptText.h"

namespace {

constexpr unsigned char FoldAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

}  // namespace

// The length never changes. The pair 0x83 0x61 stays as it is, though 0x61 alone is 'a' and
// becomes 'A'; a lead byte at the very end is copied unchanged.
std::string UpperCaseScript(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (IsShiftJisLeadByte(c)) {
      ++i;  // the trail byte may look like an ASCII letter; it is part of the character
      continue;
    }
    out[i] = static_cast<char>(FoldAscii(c));
  }
  return out;
}

// The casts matter where char is signed: bytes from 0x80 up would be negative there and be trimmed
// like control characters.
std::string_view TrimScript(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (IsShiftJisLeadByte(ca)) {
      // A double-byte character matches only byte for byte.
      if (ca != cb) return false;
      if (i + 1 < a.size() && a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(ca) != FoldAscii(cb)) return false;
  }
  return true;
}

// Must fold exactly as EqualsIgnoringCase does: the procedure table's index uses both, and equal
// names have to hash alike.
std::size_t HashIgnoringCase(std::string_view text) {
  std::size_t hash = 1469598103934665603ull;  // FNV-1a
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (IsShiftJisLeadByte(c)) {
      hash = (hash ^ c) * 1099511628211ull;
      if (++i >= text.size()) break;
      c = static_cast<unsigned char>(text[i]);
    } else {
      c = FoldAscii(c);
    }
    hash = (hash ^ c) * 1099511628211ull;
  }
  return hash;
}

bool StartsWithKeyword(std::string_view keyword, std::string_view text) {
  if (text.empty() || text.size() < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    if (FoldAscii(static_cast<unsigned char>(keyword[i])) != FoldAscii(static_cast<unsigned char>(text[i])))
      return false;
  }
  return true;
}

std::string_view FieldBetweenView(std::string_view text, std::string_view opening, std::string_view closing,
                                  int n) {
  // Keeps the latest complete pair as the fallback. For "'A' 'B'", n = 2 gives B and so does n =
  // 3; an n below 1 never meets the count and also ends with the last pair.
  std::string_view last;
  std::size_t from = 0;
  for (int found = 0;;) {
    const std::size_t open = text.find(opening, from);
    if (open == std::string_view::npos) break;
    const std::size_t start = open + opening.size();
    const std::size_t close = text.find(closing, start);
    if (close == std::string_view::npos) break;
    last = text.substr(start, close - start);
    if (++found == n) return last;
    from = close + closing.size();
    if (closing.empty()) ++from;  // an empty closing delimiter must still move on
  }
  return last;
}

std::string FieldBetween(std::string_view text, std::string_view opening, std::string_view closing, int n) {
  return std::string(FieldBetweenView(text, opening, closing, n));
}

std::vector<std::string_view> SplitFields(std::string_view text, char delimiter) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(delimiter, from);
    if (at == std::string_view::npos) {
      // When the text ends in a delimiter, from equals the size here and substr gives an empty
      // last field: "A," yields "A" and "".
      fields.push_back(text.substr(from));
      return fields;
    }
    fields.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

std::string DelimitedField(std::string_view text, char delimiter, int n) {
  if (n < 1) return {};
  const auto fields = SplitFields(text, delimiter);
  const auto count = static_cast<int>(fields.size());
  if (n <= count) return std::string(fields[n - 1]);
  // Past the end the search stops on the field before the last one.
  if (count < 2) return {};
  // For "A,B,C" and n = 5 this is fields[1], "B", not the last field "C".
  return std::string(fields[count - 2]);
}

std::string CommaField(std::string_view text, int n) {
  return DelimitedField(text, ',', n);
}

BalancedGroupResult BalancedGroup(std::string_view text, std::string_view opening, std::string_view closing) {
  BalancedGroupResult result;
  if (opening.empty() || closing.empty()) return result;
  const std::size_t open = text.find(opening);
  if (open == std::string_view::npos) return result;
  const char nested = opening.back();
  const std::size_t start = open + opening.size();
  // For "RANDOM((1)+2)" the scan starts at index 7 with depth 1, goes to 2 there, back to 1 at
  // index 9 and to 0 at index 12: Inner is "(1)+2" and End is 13.
  int depth = 1;
  for (std::size_t i = start; i < text.size();) {
    if (text.compare(i, closing.size(), closing) == 0) {
      if (--depth == 0) {
        result.Inner = std::string(text.substr(start, i - start));
        result.End = i + closing.size();  // 1-based position of the closing bracket's last character
        return result;
      }
      i += closing.size();
      continue;
    }
    if (text[i] == nested) ++depth;
    ++i;
  }
  return result;
}

std::optional<std::size_t> MatchingBracket(std::string_view text, std::size_t openAt, char opening,
                                           char closing) {
  // The bracket at openAt itself raises this to 1, so openAt must point at an opening. For
  // "((1)+2)" and openAt 0 the result is 6, a 0-based index unlike BalancedGroup's End.
  int depth = 0;
  for (std::size_t i = openAt; i < text.size(); ++i) {
    if (text[i] == opening) {
      ++depth;
    } else if (text[i] == closing && --depth == 0) {
      return i;
    }
  }
  return std::nullopt;
}
