#include "script/ScriptFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/TextEncoding.h"
#include "script/ScriptErrors.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Reads the whole file as the game's Shift-JIS text; an existing file that cannot be read is
// reported and reads as empty. Editors often save UTF-8 with a byte-order mark: such a file is
// converted, so it reads exactly as the same text saved in Shift-JIS. A file holding NUL bytes is
// no script at all; it is reported and read as it is.
std::string ReadFileBytes(const fs::path& file, const std::string& label) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened has its fail bit set and is neither good nor at its end, which
  // is how it is told from an empty file.
  if (!in.good() && !in.eof()) {
    ReportScriptError({label, {}, -1, {}, "cannot read the file"});
    return {};
  }
  if (bytes.starts_with(Utf8Mark)) return Utf8ToShiftJis(std::string_view(bytes).substr(Utf8Mark.size()));
  if (bytes.find('\0') != std::string::npos) ReportScriptError({label, {}, -1, {}, "the file is not text"});
  return bytes;
}

std::string Label(const fs::path& file, const fs::path& root) {
  const fs::path relative = root.empty() ? file : file.lexically_relative(root);
  return (relative.empty() ? file : relative).generic_string();
}

}  // namespace

// Walks the path one component at a time, extending `current` with the real name found on disk.
// From root "game", "DATA\STAGE1.TXT" may become "game/data" and then "game/data/Stage1.txt". A
// component without a match ends the search with nothing.
std::optional<fs::path> ResolvePathIgnoringCase(std::string_view path, const fs::path& root) {
  std::error_code error;
  fs::path current = root;
  bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  if (absolute) current = "/";
  std::size_t start = 0;
  // The last component sets start to size + 1, which ends the loop. An empty path passes through
  // once with an empty component and then fails the regular-file test below.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    // Listing a directory needs a real path, so "." stands in for an empty one; `current` itself
    // stays empty and the result gains no "./" prefix.
    const fs::path base = current.empty() ? fs::path(".") : current;
    fs::path exact = current / std::string(component);
    if (component == ".." || fs::exists(exact, error)) {
      current = std::move(exact);
      continue;
    }
    std::optional<fs::path> match;
    // Runs only when the exact spelling is absent. If several names differ only in case, the first
    // one the directory yields is taken.
    for (fs::directory_iterator it(base, error), last; !error && it != last; it.increment(error)) {
      if (EqualsIgnoringCase(it->path().filename().string(), component)) {
        match = current / it->path().filename();
        break;
      }
    }
    if (!match) return std::nullopt;
    current = std::move(*match);
  }
  // A path that ends at a directory counts as not found.
  if (current.empty() || !fs::is_regular_file(current, error)) return std::nullopt;
  return current;
}

std::optional<fs::path> FindStageScript(int stageNumber, const fs::path& root) {
  return ResolvePathIgnoringCase("data/Script/Stage" + std::to_string(stageNumber) + ".txt", root);
}

UnitFileReader DiskUnitReader(const fs::path& root) {
  return [root](std::string_view name, std::string& text, std::string& label) {
    const auto file = ResolvePathIgnoringCase(name, root);
    if (!file) return false;  // a unit that does not exist is skipped
    label = Label(*file, root);
    text = ReadFileBytes(*file, label);
    return true;
  };
}

bool LoadUnit(std::string_view fileName, TProcedureTable& procedures, const fs::path& root) {
  std::string text;
  std::string label;
  if (!DiskUnitReader(root)(fileName, text, label)) return false;
  PrepareUnitText(text, procedures, label);
  return true;
}

bool LoadStageScript(int stageNumber, TStatementList& statementStore, TProcedureTable& procedures,
                     const fs::path& root, std::string* labelOut) {
  const auto file = FindStageScript(stageNumber, root);
  if (!file) return false;
  const std::string label = Label(*file, root);
  if (labelOut) *labelOut = label;
  TStatementList statements = SplitScriptText(ReadFileBytes(*file, label), label);
  for (std::size_t i = 0; i < statements.size(); ++i) statementStore.push_back(statements[i], statements.PlaceAt(i));
  PrepareStageStatements(statementStore, procedures, DiskUnitReader(root), label);
  return true;
}
