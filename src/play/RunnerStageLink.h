// The stage runner as the objects see it (objects/StageLink.h): the world's runner, passed on.
#pragma once

#include "objects/StageLink.h"
#include "script/ScriptRun.h"

// Passes every question and scene start from the objects straight on to one TScriptRun, behind the
// StageLink interface. It keeps no state of its own, so an answer is whatever the runner holds at
// the moment of the call.
class RunnerStageLink final : public StageLink {
 public:
  explicit RunnerStageLink(TScriptRun& runner) : Runner(runner) {}

  [[nodiscard]] const TProcedureTable& Procedures() const override { return Runner.Procedures; }
  [[nodiscard]] bool ScriptsRun() const override { return Runner.Loaded; }
  bool GetValue(std::string_view name, float& value) override { return Runner.GetValue(name, value); }
  bool RankValue(std::string_view name, float& value) const override { return Runner.RankValue(name, value); }
  [[nodiscard]] int NamedValueIndex(std::string_view name) override { return Runner.NamedValueIndex(name); }
  [[nodiscard]] float NamedValue(int index) override { return Runner.NamedValue(index); }
  bool CallLocalValue(std::string_view name, float& value) const override {
    return Runner.CallLocalValue(name, value);
  }
  bool StartScene(std::string_view procedureName, RunnerMode mode) override {
    return Runner.StartScene(procedureName, mode);
  }

 private:
  // Held by reference and not owned, so the runner must outlive this link; PlayWorld declares its
  // ScriptRun before the link for that order.
  TScriptRun& Runner;
};
