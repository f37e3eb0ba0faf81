#include "lang/ScriptSourceCheck.h"

#include <array>
#include <cstdio>

#include "lang/ScriptFiles.h"
#include "lang/ScriptText.h"

namespace {

bool IsShiftJisTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The words the preparation ends with a ";" of its own, wherever they stand in a line.
constexpr std::array<std::string_view, 8> kSelfEndingWords = {"THEN", "DO ",  "BEGIN", "VAR",
                                                              "ELSE", "USES", "TYPE",  "IMPLEMENTATION"};

// Words that carry a statement on into the next line on purpose (a condition or a loop head
// written over two lines).
constexpr std::array<std::string_view, 7> kContinuingWords = {"THEN", "DO", "TO",  "DOWNTO",
                                                              "AND",  "OR", "ELSE"};

// One line of the text as the preparation sees it: upper-cased, without its comment, trimmed,
// each byte with the column it was written at.
struct ReadLine {
  std::string Text;
  std::vector<std::uint32_t> Columns;
  std::uint32_t Number = 0;
  std::uint32_t EndColumn = 1;  // the column just after the line's last character
};

ReadLine ReadOneLine(std::string_view raw, std::uint32_t number) {
  ReadLine line;
  line.Number = number;
  std::uint32_t column = 1;
  for (std::size_t i = 0; i < raw.size(); ++i, ++column) {
    line.Columns.push_back(column);
    if (IsShiftJisLeadByte(static_cast<unsigned char>(raw[i])) && i + 1 < raw.size()) {
      line.Columns.push_back(column);
      ++i;
    }
  }
  line.Text = UpperCaseScript(raw);
  if (const std::size_t comment = line.Text.find("//"); comment != std::string::npos) {
    line.Text.erase(comment);
    line.Columns.resize(comment);
  }
  const std::string_view trimmed = TrimScript(line.Text);
  const auto begin = static_cast<std::size_t>(trimmed.data() - line.Text.data());
  line.Columns =
      std::vector<std::uint32_t>(line.Columns.begin() + static_cast<std::ptrdiff_t>(begin),
                                 line.Columns.begin() + static_cast<std::ptrdiff_t>(begin + trimmed.size()));
  line.Text = std::string(trimmed);
  if (!line.Columns.empty()) line.EndColumn = line.Columns.back() + 1;
  return line;
}

template <class F>
void ForEachRawLine(std::string_view text, F&& each) {
  std::size_t start = 0;
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    each(text.substr(start, i - start), ++number);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) each(text.substr(start), ++number);
}

// Where the text after the last ";" of a line (the part the preparation carries on) stands.
std::size_t CarriedFrom(const std::string& text) {
  std::string marked = text;
  for (std::string_view word : kSelfEndingWords) {
    const std::size_t at = marked.find(word);
    if (at != std::string::npos) marked[at + word.size() - 1] = ';';
  }
  const std::size_t semicolon = marked.rfind(';');
  return semicolon == std::string::npos ? 0 : semicolon + 1;
}

std::string_view FirstWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && IsWordCharacter(text[end])) ++end;
  return text.substr(0, end);
}

bool EndsWithWord(std::string_view text, std::string_view word) {
  if (!text.ends_with(word)) return false;
  return text.size() == word.size() || !IsWordCharacter(text[text.size() - word.size() - 1]);
}

// A statement left open at the end of a line runs on into the next. That is what was meant when
// the line ends inside the statement (after a comma, an operator, an open bracket, THEN, DO...);
// when it ends as a statement ends and the next line begins a statement of its own, a ";" was
// forgotten and the two are read as one.
bool ForgotSemicolon(std::string_view carried, std::string_view next) {
  if (carried.empty() || next.empty()) return false;
  const char last = carried.back();
  if (!(IsWordCharacter(last) || last == ')')) return false;
  if (!((next[0] >= 'A' && next[0] <= 'Z') || next[0] == '@')) return false;
  const std::string_view word = FirstWord(next);
  for (std::string_view continuing : kContinuingWords) {
    if (word == continuing || EndsWithWord(carried, continuing)) return false;
  }
  // A header or declaration written over lines ("PROCEDURE X(A: SINGLE;" ...) is not a statement.
  if (carried.starts_with("PROCEDURE") || carried.find(':') != std::string_view::npos) {
    if (carried.find(":=") == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

std::optional<SourcePlace> FirstBadShiftJisByte(std::string_view bytes, unsigned char* badByte) {
  std::uint32_t line = 1, column = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i, ++column) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n' || (c == '\r' && !(i + 1 < bytes.size() && bytes[i + 1] == '\n'))) {
      ++line;
      column = 0;
      continue;
    }
    if (c == '\r') continue;
    const bool single = c < 0x80 || (c >= 0xA1 && c <= 0xDF);
    if (single) continue;
    if (IsShiftJisLeadByte(c) && i + 1 < bytes.size() &&
        IsShiftJisTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
      ++i;
      continue;
    }
    if (badByte) *badByte = c;
    return SourcePlace{line, column};
  }
  return std::nullopt;
}

bool LooksLikeUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  // Plain ASCII saved as UTF-16: a NUL in every other byte of the first line or so.
  std::size_t zeros = 0, pairs = 0;
  for (std::size_t i = 0; i + 1 < bytes.size() && pairs < 64; i += 2, ++pairs)
    if ((bytes[i] == '\0') != (bytes[i + 1] == '\0')) ++zeros;
  return pairs >= 2 && zeros * 4 >= pairs * 3;
}

std::vector<ScriptErrorReport> CheckFileEncoding(std::string_view bytes, const std::string& label) {
  std::vector<ScriptErrorReport> reports;
  // UTF-16 is said by the file reader itself, for the game as for the checker.
  if (LooksLikeUtf16(bytes)) return reports;
  if (bytes.starts_with("\xEF\xBB\xBF") || LooksLikeUtf8(bytes)) return reports;
  unsigned char bad = 0;
  if (const auto place = FirstBadShiftJisByte(bytes, &bad)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", bad);
    reports.push_back(
        {label,
         {},
         -1,
         {},
         std::string("the file is neither UTF-8 nor Shift-JIS (saved as Latin-1 or another code page?): "
                     "the byte ") +
             hex +
             " here is read as half of a Japanese character, taking the one after it along; save the file as "
             "UTF-8",
         *place});
  }
  return reports;
}

std::vector<ScriptErrorReport> CheckWrittenText(std::string_view text, const std::string& label) {
  std::vector<ScriptErrorReport> reports;
  // The statement being read: its text so far and the columns and lines of its bytes.
  std::string statement;
  std::vector<SourcePlace> places;
  ReadLine previous;
  auto finishStatement = [&](std::string_view piece, const std::vector<SourcePlace>& at) {
    const std::string_view trimmed = TrimScript(piece);
    if (trimmed.empty() || trimmed[0] == '@') return;  // a text page may hold any apostrophe
    std::size_t quotes = 0, last = 0;
    for (std::size_t k = 0; k < piece.size(); ++k) {
      if (piece[k] != '\'') continue;
      ++quotes;
      last = k;
    }
    if (quotes % 2 == 1)
      reports.push_back(
          {label,
           {},
           -1,
           {},
           "this quote is never closed: the text runs to the statement's end (write the closing ')",
           at[last]});
  };
  ForEachRawLine(text, [&](std::string_view raw, std::uint32_t number) {
    ReadLine line = ReadOneLine(raw, number);
    if (line.Text.empty()) return;
    if (!statement.empty()) {
      const std::string_view carried = TrimScript(statement);
      if (ForgotSemicolon(carried, line.Text)) {
        reports.push_back({label,
                           {},
                           -1,
                           {},
                           "no \";\" at the end of this line: the statement runs on into line " +
                               std::to_string(line.Number) + " and the two are read as one",
                           SourcePlace{previous.Number, previous.EndColumn}});
      }
    }
    for (std::size_t k = 0; k < line.Text.size(); ++k) {
      statement += line.Text[k];
      places.push_back({line.Number, line.Columns[k]});
    }
    // Cut what the line ends; keep what it carries on.
    const std::size_t carriedFrom = CarriedFrom(statement);
    std::size_t from = 0;
    for (std::size_t semicolon = statement.find(';');
         semicolon != std::string::npos && semicolon < carriedFrom; semicolon = statement.find(';', from)) {
      finishStatement(
          std::string_view(statement).substr(from, semicolon + 1 - from),
          std::vector<SourcePlace>(places.begin() + static_cast<std::ptrdiff_t>(from), places.end()));
      from = semicolon + 1;
    }
    if (carriedFrom > from) from = carriedFrom;
    statement.erase(0, from);
    places.erase(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(from));
    previous = std::move(line);
  });
  return reports;
}
