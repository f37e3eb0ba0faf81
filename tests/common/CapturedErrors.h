// Script error reports collected instead of printed, for as long as the collector lives; what was
// reported before and after is forgotten, so each test sees its own first reports.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "lang/ScriptErrors.h"

class CapturedErrors {
 public:
  CapturedErrors() {
    ForgetReportedScriptErrors();
    previous_ = SetScriptErrorSink([this](const ScriptErrorReport& r) { Reports.push_back(r); });
  }
  ~CapturedErrors() {
    SetScriptErrorSink(previous_);
    ForgetReportedScriptErrors();
  }
  CapturedErrors(const CapturedErrors&) = delete;
  CapturedErrors& operator=(const CapturedErrors&) = delete;

  // Whether any report's reason contains the text.
  [[nodiscard]] bool Mentions(const std::string& text) const {
    return std::any_of(Reports.begin(), Reports.end(),
                       [&](const ScriptErrorReport& r) { return r.Reason.find(text) != std::string::npos; });
  }

  std::vector<ScriptErrorReport> Reports;

 private:
  ScriptErrorSink previous_;
};
