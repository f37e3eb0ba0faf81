// Checking one script file as orbweave_check and the language server do: prepared as the game
// prepares it (a stage, or a unit when it has neither OPENING nor MAIN), then the checker, then
// the look at the text as written. The reports come in the order of their files and lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lang/Prepare.h"
#include "lang/ScriptErrors.h"
#include "lang/ScriptValues.h"

struct ScriptCheckOptions {
  // The game folder USES names are looked up in first; a unit not found there is looked up
  // beside the file.
  std::filesystem::path Root;
  // Whether a command of another dialect in a procedure that also runs there is said.
  bool WarnShared = true;
};

// A file prepared for checking: its statements and procedures stay for a caller that wants them
// (the language server's outline and definitions).
struct CheckedFile {
  TStatementList Store;
  TProcedureTable Procedures;
  bool Stage = false;
  std::vector<ScriptErrorReport> Reports;
};

// The bytes of a file (as on disk, or an editor's unsaved text), named `label`, whose units are
// looked up beside `folder`.
void CheckScriptBytes(std::string bytes, const std::string& label, const std::filesystem::path& folder,
                      const ScriptCheckOptions& options, CheckedFile& out);
