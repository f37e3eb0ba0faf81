// orbweave_check FILE...: prepares stage files (and unit files) as the game does and prints what
// will not work, and where the language's quirks will surprise, in the compiler format editors
// read: "FILE:LINE:COL: error: message" or "warning:". Exit status 1 on any error (and on any
// warning with --werror), 0 otherwise.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "lang/ScriptCheck.h"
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

// One file: prepared as a stage, or as a unit when it has neither OPENING nor MAIN.
void CheckFile(const fs::path& file, const fs::path& root, bool warnShared, Tally& tally) {
  std::vector<ScriptErrorReport> reports;
  const ScriptErrorSink previous =
      SetScriptErrorSink([&](const ScriptErrorReport& report) { reports.push_back(report); });
  TStatementList store;
  TProcedureTable procedures;
  std::string label;
  const bool found = LoadStageFile(file, store, procedures, root, &label);
  SetScriptErrorSink(previous);
  if (!found) {
    tally.Print({file.generic_string(), {}, -1, {}, "no such file"});
    return;
  }
  const bool stage = procedures.Contains("MAIN") || procedures.Contains("OPENING");
  if (store.empty()) reports.push_back({label, {}, -1, {}, "the file holds no statements"});
  if (stage && !procedures.Find("MAIN"))
    reports.push_back({label, {}, -1, {}, "the stage has no procedure MAIN"});
  for (ScriptErrorReport& report : CheckScript({procedures, stage, label, warnShared}))
    reports.push_back(std::move(report));
  // In the order of the files and their lines, as a compiler says them.
  std::stable_sort(reports.begin(), reports.end(),
                   [](const ScriptErrorReport& a, const ScriptErrorReport& b) {
                     return std::tie(a.File, a.Place.Line, a.Place.Column) <
                            std::tie(b.File, b.Place.Line, b.Place.Column);
                   });
  for (const ScriptErrorReport& report : reports) tally.Print(report);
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
