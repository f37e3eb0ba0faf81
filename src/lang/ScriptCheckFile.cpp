/*
 * Turns the bytes of one script into a sorted list of reports. The text is decoded, split into
 * statements and prepared into procedures, while a temporary sink gathers what those steps report;
 * the checks that follow return their reports directly. Everything ends up in the caller's
 * CheckedFile.
 */
#include "lang/ScriptCheckFile.h"

#include <algorithm>
#include <tuple>

#include "lang/ScriptCheck.h"
#include "lang/ScriptFiles.h"
#include "lang/ScriptSourceCheck.h"
#include "lang/StageOwnFiles.h"

void CheckScriptBytes(std::string bytes, const std::string& label, const std::filesystem::path& folder,
                      const ScriptCheckOptions& options, CheckedFile& out) {
  std::vector<ScriptErrorReport>& reports = out.Reports;
  reports = CheckFileEncoding(bytes, label);
  // Asked here because the bytes are moved away when the text is read; the answer decides whether
  // the text as written is checked further down.
  const bool utf16 = LooksLikeUtf16(bytes);
  const ScriptErrorSink previous =
      SetScriptErrorSink([&](const ScriptErrorReport& report) { reports.push_back(report); });
  const std::string text = ReadAnyScriptText(std::move(bytes), label);
  const TStatementList statements = SplitScriptText(text, label);
  // Appends without clearing, so the caller hands in an empty CheckedFile.
  for (std::size_t i = 0; i < statements.size(); ++i)
    out.Store.push_back(statements[i], statements.PlaceAt(i));
  PrepareStageStatements(out.Store, out.Procedures, BesideFileUnitReader(options.Root, folder), label);
  SetScriptErrorSink(previous);
  const TProcedureTable& procedures = out.Procedures;
  out.Stage = procedures.Contains("MAIN") || procedures.Contains("OPENING");
  if (out.Store.empty()) reports.push_back({label, {}, -1, {}, "the file holds no statements"});
  if (out.Stage && !procedures.Find("MAIN"))
    reports.push_back({label, {}, -1, {}, "the stage has no procedure MAIN"});
  StageOwnFiles own;
  if (out.Stage) own = CheckStageOwnFolder(folder / std::filesystem::path(label).filename());
  for (ScriptErrorReport& report : own.Reports) reports.push_back(std::move(report));
  for (ScriptErrorReport& report : CheckScript({procedures, out.Stage, label, options.WarnShared, own.Music}))
    reports.push_back(std::move(report));
  if (!utf16)
    for (ScriptErrorReport& report : CheckWrittenText(text, label)) reports.push_back(std::move(report));
  // In the order of the files and their lines, as a compiler says them.
  std::stable_sort(reports.begin(), reports.end(),
                   [](const ScriptErrorReport& a, const ScriptErrorReport& b) {
                     return std::tie(a.File, a.Place.Line, a.Place.Column) <
                            std::tie(b.File, b.Place.Line, b.Place.Column);
                   });
}
