// Script errors: a malformed statement abandons the rest of that object's walk for the frame and
// is reported once (file, line and column, procedure, statement index, statement text, reason) to
// standard error and to script_errors.log in the working directory. The game goes on.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lang/ScriptValues.h"

// Thrown by the evaluator, the walker and command handlers; the walker adds where it happened.
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& reason) : std::runtime_error(reason) {}

  [[nodiscard]] bool Located() const { return Located_; }
  void Locate(std::string file, std::string procedure, int index, std::string statement,
              SourcePlace place = {}) {
    File = std::move(file);
    Procedure = std::move(procedure);
    Index = index;
    Statement = std::move(statement);
    Place = place;
    Located_ = true;
  }

  std::string File;
  std::string Procedure;
  int Index = -1;
  std::string Statement;
  SourcePlace Place;

 private:
  bool Located_ = false;
};

// Errors are what the game reports; warnings are what the checker adds about the language's
// quirks (the game runs them as written).
enum class Severity { Error, Warning };

struct ScriptErrorReport {
  ScriptErrorReport() = default;
  ScriptErrorReport(std::string file, std::string procedure, int index, std::string statement,
                    std::string reason, SourcePlace place = {}, Severity level = Severity::Error)
      : File(std::move(file)),
        Procedure(std::move(procedure)),
        Index(index),
        Statement(std::move(statement)),
        Reason(std::move(reason)),
        Place(place),
        Level(level) {}

  std::string File;       // script file as loaded, e.g. "data/Script/Stage1.txt"
  std::string Procedure;  // procedure name, upper-case as prepared
  int Index = -1;         // 0-based statement index in the procedure's prepared list; -1 = none
  std::string Statement;  // prepared statement text (Shift-JIS)
  std::string Reason;
  SourcePlace Place;  // where the statement was written; Line 0 when not known
  Severity Level = Severity::Error;
};

// One log line in UTF-8, in the form compilers use so that editors can jump to it, e.g.
//   data/Script/Stage1.txt:12:5: error: division by zero [procedure MAIN, statement 4 "A:=1/0;"]
[[nodiscard]] std::string FormatScriptErrorLine(const ScriptErrorReport& report);

// Reports an error unless the same one was reported before. Keeps at most a few thousand distinct
// errors; after that further new errors are counted, not printed.
void ReportScriptError(const ScriptErrorReport& report);
void ReportScriptError(const ScriptError& error);

// Where reports go. The default sink writes the line to standard error and appends it to the log
// file. Returns the previous sink. Tests install a sink of their own.
using ScriptErrorSink = std::function<void(const ScriptErrorReport&)>;
ScriptErrorSink SetScriptErrorSink(ScriptErrorSink sink);
void SetScriptErrorLogPath(std::string path);  // default "script_errors.log"

// Forgets which errors were already reported (a new stage may report them again).
void ForgetReportedScriptErrors();
