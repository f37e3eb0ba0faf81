// The checker: reads prepared procedures the way the dialects that run them would, without running
// anything, and says what will not work (errors) and where the language's quirks will do what the
// author may not expect (warnings). Every diagnostic carries its file, line and column. The game
// reports the errors when a stage loads; orbweave_check prints them all.
#pragma once

#include <string>
#include <vector>

#include "lang/ScriptErrors.h"
#include "lang/ScriptValues.h"

struct CheckedScript {
  const TProcedureTable& Procedures;
  // A stage: OPENING and MAIN are where the walks start, the dialect of every other procedure
  // follows from how it is used, and a procedure of `StageFile` that nothing uses is reported.
  // Otherwise (a unit read alone) each procedure is checked for what holds in every dialect.
  bool Stage = true;
  std::string StageFile;
  // Whether a command of another dialect in a procedure that also runs in that dialect is said
  // (a warning: it does its work in the one and nothing in the other, as such a shared procedure
  // is usually written for).
  bool WarnSharedDialects = true;
  // Music pieces the stage brings in its own folder: SETMUSIC may name them beyond the game's.
  std::vector<int> OwnMusic{};
};

[[nodiscard]] std::vector<ScriptErrorReport> CheckScript(const CheckedScript& script);
