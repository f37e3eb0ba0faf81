// orbweave_check FILE...: prepares stage files (and unit files) as the game does and prints what
// will not work, and where the language's quirks will surprise, in the compiler format editors
// read: "FILE:LINE:COL: error: message" or "warning:". Exit status 1 on any error (and on any
// warning with --werror), 0 otherwise.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/FileRead.h"
#include "core/StageTexts.h"
#include "core/TextEncoding.h"
#include "core/Translation.h"
#include "lang/ScriptCheckFile.h"
#include "lang/ScriptErrors.h"
#include "lang/ScriptFiles.h"

namespace fs = std::filesystem;

namespace {

struct Tally {
  int Errors = 0;
  int Warnings = 0;
  std::set<std::string> Printed;  // a unit shared by several stages says each thing once

  void Print(const ScriptErrorReport& report) {
    const std::string line = FormatScriptErrorLine(report);
    if (!Printed.insert(line).second) return;
    std::printf("%s\n", line.c_str());
    (report.Level == Severity::Error ? Errors : Warnings) += 1;
  }
};

// A stage that comes with its own English (MyStage.en.po beside MyStage.txt): each dialogue page
// and card name of the file without an entry there is a warning, as is a catalogue that does not
// read. A stage without a catalogue is not asked for one.
std::vector<ScriptErrorReport> CheckCatalogue(const fs::path& file, const std::string& label) {
  std::vector<ScriptErrorReport> reports;
  const fs::path po = StageCataloguePath(file, LanguageCode(Language::English));
  std::error_code error;
  if (!fs::is_regular_file(po, error)) return reports;
  std::ifstream in(po, std::ios::binary);
  const std::string poText{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  TextCatalogue catalogue;
  int errorLine = 0;
  if (!catalogue.LoadPo(poText, &errorLine)) {
    reports.push_back({po.generic_string(),
                       {},
                       -1,
                       {},
                       "the catalogue does not read (a gettext syntax error)",
                       SourcePlace{uint32_t(errorLine), 1},
                       Severity::Warning});
    return reports;
  }
  std::ifstream source(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
  if (!LooksLikeUtf8(text)) text = ShiftJisToUtf8(text);
  TTranslation english;
  english.SetStageCatalogue(std::move(catalogue));
  english.SetLanguage(Language::English);
  const std::string catalogueName = po.filename().string();
  for (const StageText& t : FindStageTexts(text)) {
    const std::string shown = Utf8ToShiftJis(StageTextKey(t.Text));
    const bool translated =
        t.Kind == StageText::Kind::Page ? english.Page(shown) != shown : english.Stage(shown) != shown;
    if (translated) continue;
    reports.push_back(
        {label,
         {},
         -1,
         {},
         std::string(t.Kind == StageText::Kind::Page ? "this dialogue page" : "this card name") +
             " has no English in " + catalogueName + ", or only a fuzzy or empty one",
         SourcePlace{uint32_t(t.Line), uint32_t(t.Column)},
         Severity::Warning});
  }
  return reports;
}

// One file: prepared as a stage, or as a unit when it has neither OPENING nor MAIN.
void CheckFile(const fs::path& file, const fs::path& root, bool warnShared, Tally& tally) {
  std::string bytes;
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    tally.Print({file.generic_string(), {}, -1, {}, "no such file"});
    return;
  }
  if (ReadWholeFile(file, std::numeric_limits<std::uintmax_t>::max(), bytes) != FileReadResult::Read) {
    tally.Print({file.generic_string(), {}, -1, {}, "cannot read the file"});
    return;
  }
  CheckedFile checked;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  CheckScriptBytes(std::move(bytes), file.generic_string(), folder, {root, warnShared}, checked);
  if (checked.Stage)
    for (ScriptErrorReport& report : CheckCatalogue(file, file.generic_string()))
      checked.Reports.push_back(std::move(report));
  // In the order of the files and their lines, as a compiler says them.
  std::stable_sort(checked.Reports.begin(), checked.Reports.end(),
                   [](const ScriptErrorReport& a, const ScriptErrorReport& b) {
                     return std::tie(a.File, a.Place.Line, a.Place.Column) <
                            std::tie(b.File, b.Place.Line, b.Place.Column);
                   });
  for (const ScriptErrorReport& report : checked.Reports) tally.Print(report);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Checks Orbweave stage scripts as the game prepares them. Prints FILE:LINE:COL: error|warning: "
      "message; exits 1 on an error (or a warning with --werror), 0 otherwise."};
  std::vector<std::string> files;
  bool werror = false;
  std::string data;
  app.add_option("FILE", files, "stage files and unit files (UTF-8 or Shift-JIS)")->required();
  app.add_flag("--werror", werror, "warnings count as errors");
  app.add_option("--data", data,
                 "the game folder USES names are looked up in first (default: the working directory); "
                 "a unit not found there is looked up beside the file");
  bool noSharedWarnings = false;
  app.add_flag("--no-warn-shared", noSharedWarnings,
               "say nothing of a command of another dialect in a procedure that also runs in that dialect");
  CLI11_PARSE(app, argc, argv);

  ForgetReportedScriptErrors();
  Tally tally;
  for (const std::string& file : files) CheckFile(file, data, !noSharedWarnings, tally);
  if (tally.Errors + tally.Warnings > 0)
    std::fprintf(stderr, "%d error%s, %d warning%s\n", tally.Errors, tally.Errors == 1 ? "" : "s",
                 tally.Warnings, tally.Warnings == 1 ? "" : "s");
  return tally.Errors > 0 || (werror && tally.Warnings > 0) ? 1 : 0;
}
