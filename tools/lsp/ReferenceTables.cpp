#include "ReferenceTables.h"

#include <algorithm>
#include <iterator>

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The cells of a table row "| a | b | c |"; a "|" inside backticks belongs to its cell.
std::vector<std::string> Cells(std::string_view row) {
  std::vector<std::string> cells;
  row = Trim(row);
  if (row.size() < 2 || row.front() != '|') return cells;
  row.remove_prefix(1);
  std::string cell;
  bool code = false;
  for (char c : row) {
    if (c == '`') code = !code;
    if (c == '|' && !code) {
      cells.emplace_back(Trim(cell));
      cell.clear();
    } else {
      cell += c;
    }
  }
  return cells;
}

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The names a first cell gives: the leading word of each backticked code ("`SETX(x)`, `SETY(y)`").
std::vector<std::string> NamesOf(std::string_view cell) {
  std::vector<std::string> names;
  for (std::size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`', open + 1)) {
    const std::size_t close = cell.find('`', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view code = cell.substr(open + 1, close - open - 1);
    // A text page is "@" and its text; the adventure's clearing line is "\;".
    if (code.starts_with("@") || code == "\\;") {
      names.emplace_back(code.substr(0, code[0] == '@' ? 1 : 2));
      open = close;
      continue;
    }
    std::size_t end = 0;
    while (end < code.size() && IsNameCharacter(code[end])) ++end;
    // A name of its own: a whole word of capitals (an operator or an example is no entry).
    if (end > 0 && (end == code.size() || code[end] == '(' || code[end] == ':') && code[0] >= 'A' &&
        code[0] <= 'Z')
      names.emplace_back(code.substr(0, end));
    open = close;
  }
  return names;
}

}  // namespace

std::vector<ReferenceEntry> ReadReferenceTables(std::string_view markdown) {
  std::vector<ReferenceEntry> entries;
  std::string heading;
  std::vector<std::string> header;
  bool inTable = false, inFence = false;
  std::size_t start = 0;
  while (start < markdown.size()) {
    std::size_t end = markdown.find('\n', start);
    if (end == std::string_view::npos) end = markdown.size();
    const std::string_view line = Trim(markdown.substr(start, end - start));
    start = end + 1;
    if (line.starts_with("```")) {
      inFence = !inFence;
      continue;
    }
    if (inFence) continue;
    if (line.starts_with("#")) {
      std::size_t hashes = 0;
      while (hashes < line.size() && line[hashes] == '#') ++hashes;
      heading = std::string(Trim(line.substr(hashes)));
      inTable = false;
      continue;
    }
    if (!line.starts_with("|")) {
      inTable = false;
      continue;
    }
    std::vector<std::string> cells = Cells(line);
    if (!inTable) {
      header = std::move(cells);
      inTable = true;
      continue;
    }
    if (cells.empty() || cells[0].starts_with("---") || header.empty()) continue;
    // Tables of what scripts write; the others (limits, examples of mistakes) name nothing.
    static constexpr std::string_view kNaming[] = {"command", "name", "function", "key", "statement"};
    if (std::find(std::begin(kNaming), std::end(kNaming), header[0]) == std::end(kNaming)) continue;
    std::string markdownRow = "**" + cells[0] + "** — *" + heading + "*";
    for (std::size_t k = 1; k < cells.size(); ++k) {
      if (cells[k].empty()) continue;
      markdownRow += "\n\n";
      if (k < header.size() && cells.size() > 2) markdownRow += header[k] + ": ";
      markdownRow += cells[k];
    }
    for (std::string& name : NamesOf(cells[0]))
      entries.push_back({std::move(name), heading, header[0], cells[0], markdownRow});
  }
  return entries;
}
