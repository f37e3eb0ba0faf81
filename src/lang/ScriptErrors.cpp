/*
 * Formats script errors as single lines and, up to a limit, hands each new one to a replaceable
 * sink, which by default writes to stderr and a log file. The remembered keys, the sink and the
 * log path are process-wide state without a lock, so calls must not overlap across threads.
 */
#include "lang/ScriptErrors.h"

#include <cstdio>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/TextEncoding.h"

namespace {

// Enough for any real stage; a script that produces more distinct errors is reporting noise.
constexpr std::size_t kMaxRememberedErrors = 4096;
// Statement texts can be whole malformed files on one line; the log keeps their start.
constexpr std::size_t kMaxStatementInReport = 200;

std::string LogPath = "script_errors.log";
std::unordered_set<std::string> Reported;
bool SuppressionNoted = false;

void DefaultSink(const ScriptErrorReport& report) {
  const std::string line = FormatScriptErrorLine(report);
  std::fprintf(stderr, "%s\n", line.c_str());
  // Opened anew for each report, so a changed path counts from the next one; if opening fails,
  // stderr still has the line.
  if (std::FILE* log = std::fopen(LogPath.c_str(), "a")) {
    std::fprintf(log, "%s\n", line.c_str());
    std::fclose(log);
  }
}

ScriptErrorSink Sink = DefaultSink;

}  // namespace

std::string FormatScriptErrorLine(const ScriptErrorReport& report) {
  std::string statement = report.Statement;
  if (statement.size() > kMaxStatementInReport)
    statement = statement.substr(0, kMaxStatementInReport) + "...";
  std::string line = report.File.empty() ? std::string("(no file)") : ShiftJisToUtf8(report.File);
  if (report.Place.Line != 0)
    line += ":" + std::to_string(report.Place.Line) + ":" + std::to_string(report.Place.Column);
  line += report.Level == Severity::Warning ? ": warning: " : ": error: ";
  line += report.Reason;
  std::string where;
  if (!report.Procedure.empty()) where += "procedure " + ShiftJisToUtf8(report.Procedure);
  if (report.Index >= 0)
    where += (where.empty() ? "" : ", ") + std::string("statement ") + std::to_string(report.Index);
  if (!statement.empty()) where += (where.empty() ? "" : " ") + ("\"" + ShiftJisToUtf8(statement) + "\"");
  if (!where.empty()) line += " [" + where + "]";
  return line;
}

void ReportScriptError(const ScriptErrorReport& report) {
  // The separator keeps neighbouring fields apart: "ab" with "c" gives another key than "a" with
  // "bc".
  std::string key = report.File;
  key += '\x1f';
  key += report.Procedure;
  key += '\x1f';
  key += std::to_string(report.Index);
  key += '\x1f';
  key += report.Statement;
  key += '\x1f';
  key += report.Reason;
  key += '\x1f';
  key += std::to_string(report.Place.Line) + ":" + std::to_string(report.Place.Column);
  key += report.Level == Severity::Warning ? 'w' : 'e';
  if (Reported.count(key) != 0) return;
  if (Reported.size() >= kMaxRememberedErrors) {
    if (!SuppressionNoted && Sink) {
      SuppressionNoted = true;
      Sink({report.File, {}, -1, {}, "too many distinct script errors; further ones are not reported"});
    }
    return;
  }
  // Remembered even when no sink is set, so a sink set later does not get this report.
  Reported.insert(std::move(key));
  if (Sink) Sink(report);
}

void ReportScriptError(const ScriptError& error) {
  ReportScriptError({error.File, error.Procedure, error.Index, error.Statement, error.what(), error.Place});
}

ScriptErrorSink SetScriptErrorSink(ScriptErrorSink sink) {
  return std::exchange(Sink, std::move(sink));
}

void SetScriptErrorLogPath(std::string path) {
  LogPath = std::move(path);
}

// Remembered keys outlive a change of sink, so a repeated check needs this call to receive the
// same errors again.
void ForgetReportedScriptErrors() {
  Reported.clear();
  SuppressionNoted = false;
}
