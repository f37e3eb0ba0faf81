/*
 * Finds script files on disk, turns their bytes into Shift-JIS text and hands that to the
 * preparation. The game's loaders, LoadUnit and LoadStageScript, convert only UTF-8 that carries a
 * byte-order mark, while LoadStageFile and its unit reader also recognise UTF-8 without one. Both
 * stage loaders append the split statements to the store first and prepare them afterwards,
 * passing along a reader that fetches USES units. A missing file gives false before anything is
 * changed; one that exists but cannot be read is reported and goes on as empty text.
 */
#include "lang/ScriptFiles.h"

#include <limits>
#include <system_error>

#include "core/FileRead.h"
#include "core/TextEncoding.h"
#include "lang/ScriptErrors.h"
#include "lang/ScriptSourceCheck.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Reads the whole file as the game's Shift-JIS text; an existing file that cannot be read is
// reported and reads as empty. Editors often save UTF-8 with a byte-order mark: such a file is
// converted, so it reads exactly as the same text saved in Shift-JIS. A file holding NUL bytes is
// no script at all; it is reported and read as it is.
std::string CheckedText(std::string bytes, const std::string& label) {
  // The mark is cut off before conversion so that it does not end up in the first statement. The
  // checks below are skipped for such a file.
  if (bytes.starts_with(Utf8Mark)) return Utf8ToShiftJis(std::string_view(bytes).substr(Utf8Mark.size()));
  // Tested before the NUL search, because ASCII text saved as UTF-16 is full of NUL bytes and
  // would otherwise get the vaguer message.
  if (LooksLikeUtf16(bytes)) {
    ReportScriptError(
        {label,
         {},
         -1,
         {},
         "the file is not text: it is saved as UTF-16, which the game does not read (save it as UTF-8)"});
  } else if (bytes.find('\0') != std::string::npos) {
    ReportScriptError({label, {}, -1, {}, "the file is not text"});
  }
  return bytes;
}

std::string ReadFileBytes(const fs::path& file, const std::string& label) {
  std::string bytes;
  if (ReadWholeFile(file, std::numeric_limits<std::uintmax_t>::max(), bytes) != FileReadResult::Read) {
    ReportScriptError({label, {}, -1, {}, "cannot read the file"});
    return {};
  }
  return CheckedText(std::move(bytes), label);
}

// The name used in reports, with forward slashes: root "game" and file
// "game/data/Script/Stage1.txt" give "data/Script/Stage1.txt". A file outside root, or one that
// cannot be expressed relative to it, keeps its own path.
std::string Label(const fs::path& file, const fs::path& root) {
  const fs::path relative = root.empty() ? file : file.lexically_relative(root);
  if (relative.empty() || *relative.begin() == "..") return file.generic_string();
  return relative.generic_string();
}

}  // namespace

bool LooksLikeUtf8(std::string_view bytes) {
  bool wide = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the length of the sequence; 0x80 to 0xC1 can start none. Hiragana A is
    // E3 81 82 in UTF-8 and passes as three bytes, but 82 A0 in Shift-JIS, which fails at its
    // first byte.
    const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    wide = true;
    i += length;
  }
  // Pure ASCII gives false, so callers leave it unconverted.
  return wide;
}

std::string ReadAnyScriptFile(const fs::path& file, const std::string& label) {
  std::string bytes = ReadFileBytes(file, label);
  return LooksLikeUtf8(bytes) ? Utf8ToShiftJis(bytes) : bytes;
}

std::string ReadAnyScriptText(std::string bytes, const std::string& label) {
  std::string text = CheckedText(std::move(bytes), label);
  return LooksLikeUtf8(text) ? Utf8ToShiftJis(text) : text;
}

UnitFileReader BesideFileUnitReader(const fs::path& root, const fs::path& folder) {
  // Both paths are captured by value, so the reader may outlive the arguments it was made from.
  return [root, folder](std::string_view name, std::string& text, std::string& label) {
    auto file = ResolvePathIgnoringCase(name, root);
    if (!file) file = ResolvePathIgnoringCase(name, folder);
    if (!file) {
      // Last attempt: SCRIPT\UNITS\A.TXT is sought as plain A.TXT in the stage file's folder.
      const std::size_t slash = name.find_last_of("/\\");
      if (slash != std::string_view::npos) file = ResolvePathIgnoringCase(name.substr(slash + 1), folder);
    }
    if (!file) return false;
    label = Label(*file, root);
    text = ReadAnyScriptFile(*file, label);
    return true;
  };
}

bool LoadStageFile(const fs::path& file, TStatementList& statementStore, TProcedureTable& procedures,
                   const fs::path& root, std::string* labelOut) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return false;
  const std::string label = file.generic_string();
  if (labelOut) *labelOut = label;
  const TStatementList statements = SplitScriptText(ReadAnyScriptFile(file, label), label);
  for (std::size_t i = 0; i < statements.size(); ++i)
    statementStore.push_back(statements[i], statements.PlaceAt(i));
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  PrepareStageStatements(statementStore, procedures, BesideFileUnitReader(root, folder), label);
  return true;
}

std::optional<fs::path> ResolvePathIgnoringCase(std::string_view path, const fs::path& root) {
  std::error_code error;
  fs::path current = root;
  // A leading separator makes the name absolute, and root is then ignored.
  bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  if (absolute) current = "/";
  std::size_t start = 0;
  // Runs up to and including start == size, where the component is empty and skipped; the last
  // component sets start to size + 1, which ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    // An empty path cannot be listed, so "." stands in for it; the result is still built on
    // current and gains no "./" prefix.
    const fs::path base = current.empty() ? fs::path(".") : current;
    fs::path exact = current / std::string(component);
    // ".." is taken as written because directory listings leave it out, so the search below could
    // not find it.
    if (component == ".." || fs::exists(exact, error)) {
      current = std::move(exact);
      continue;
    }
    std::optional<fs::path> match;
    // The error-code forms do not throw on a file system error: a folder that cannot be listed
    // simply yields no match.
    for (fs::directory_iterator it(base, error), last; !error && it != last; it.increment(error)) {
      if (EqualsIgnoringCase(it->path().filename().string(), component)) {
        match = current / it->path().filename();
        break;
      }
    }
    if (!match) return std::nullopt;
    current = std::move(*match);
  }
  // A name that leads to a folder counts as not found.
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
  for (std::size_t i = 0; i < statements.size(); ++i)
    statementStore.push_back(statements[i], statements.PlaceAt(i));
  // Units are looked up under root alone, without trying the stage file's folder.
  PrepareStageStatements(statementStore, procedures, DiskUnitReader(root), label);
  return true;
}
