// Two small dialects built the way the game's are: a stage-like one (FOR/END/EXIT inert, rounded
// "/", no own variables, TIME) and an enemy-like one (loops executed, real "/", own variables).
// Each statement that the walker should see is recorded through MARK(n) and SHOW(expression).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/CapturedErrors.h"
#include "lang/Roading.h"

class TestStage : public ScriptHost {
 public:
  TestStage() = default;
  explicit TestStage(std::string_view source) { Load(source); }

  void Load(std::string_view source) {
    Store = SplitScriptText(source);
    PrepareStageStatements(Store, Procedures, {}, "test.txt");
  }
  // One frame of the stage: TIME counts, Main runs from the top with no current local list.
  bool Frame() {
    ++Time;
    Walker.CurrentLocals = nullptr;
    const TSecondStringList2* main = Procedures.Find("MAIN");
    return main == nullptr || Walker.Run(*main);
  }

  int ExecuteLine(std::string_view statement) override;
  bool GetValue(std::string_view name, float& value) override {
    if (Walker.LocalValue(name, value)) return true;
    if (name == "TIME")
      value = static_cast<float>(Time);
    else if (name == "TRUE")
      value = 1.0f;
    else if (name == "FALSE")
      value = 0.0f;
    else
      return false;
    return true;
  }

  int Mark(const ScriptLine& line) {
    Marks.push_back(line.IntegerArgument(0));
    return kNextStatement;
  }
  int Show(const ScriptLine& line) {
    Shown.push_back(line.EvaluateArgument(0));
    return kNextStatement;
  }

  TStatementList Store;
  TProcedureTable Procedures;
  ScriptWalker Walker{*this, kStageRules, Procedures};
  int Time = 0;
  std::vector<int> Marks;
  std::vector<float> Shown;
};

inline const std::array<ScriptCommand<TestStage>, 5> kTestStageCommands =
    JoinRows<TestStage>(JumpRows<TestStage>(), std::array<ScriptCommand<TestStage>, 3>{{
                                                   AssignmentRow<TestStage>(),
                                                   {"MARK", Match::Prefix, Control::None, &TestStage::Mark},
                                                   {"SHOW", Match::Prefix, Control::None, &TestStage::Show},
                                               }});

inline int TestStage::ExecuteLine(std::string_view statement) {
  return RunCommandTable(*this, kTestStageCommands, Walker, statement);
}

// Runs one procedure of a stage's table as its own script, with that procedure's locals as its
// own variables (shared with every other user of the procedure).
class TestEnemy : public ScriptHost {
 public:
  TestEnemy(const TProcedureTable& procedures, TSecondStringList2& procedure)
      : Procedure(procedure), Walker(*this, kEnemyRules, procedures, procedure.Locals.get()) {}

  bool Frame() {
    ++Count;
    return Walker.Run(Procedure);
  }

  int ExecuteLine(std::string_view statement) override;
  bool GetValue(std::string_view name, float& value) override {
    if (Walker.LocalValue(name, value)) return true;
    if (name == "COUNT") {
      value = static_cast<float>(Count);
      return true;
    }
    return false;
  }
  int Show(const ScriptLine& line) {
    Shown.push_back(line.EvaluateArgument(0));
    return kNextStatement;
  }
  int Unclaimed(const ScriptLine& line) {
    Unclaimed_.emplace_back(line.Text);
    return kNotThisCommand;  // the procedure call still gets its turn
  }

  TSecondStringList2& Procedure;
  ScriptWalker Walker;
  int Count = 0;
  std::vector<float> Shown;
  std::vector<std::string> Unclaimed_;
};

inline const std::array<ScriptCommand<TestEnemy>, 8> kTestEnemyCommands = JoinRows<TestEnemy>(
    LoopingControlRows<TestEnemy>(), std::array<ScriptCommand<TestEnemy>, 3>{{
                                         AssignmentRow<TestEnemy>(),
                                         {"SHOW", Match::Prefix, Control::None, &TestEnemy::Show},
                                         {"", Match::Prefix, Control::None, &TestEnemy::Unclaimed},
                                     }});

inline int TestEnemy::ExecuteLine(std::string_view statement) {
  return RunCommandTable(*this, kTestEnemyCommands, Walker, statement);
}
