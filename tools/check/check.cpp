// orbweave_check FILE...: prepares stage files (and unit files) as the game does and prints what
// will not work, and where the language's quirks will surprise, in the compiler format editors
// read: "FILE:LINE:COL: error: message" or "warning:". Exit status 1 on any error (and on any
// warning with --werror), 0 otherwise.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/FileRead.h"
#include "lang/ScriptCheckFile.h"
#include "lang/ScriptErrors.h"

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
