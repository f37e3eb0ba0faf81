// The script language with nothing of the game around it: this program links orbweave_lang and
// orbweave_base only (no platform, no kits, no GoogleTest). It prepares a small unit, checks it,
// walks a procedure with a dialect of its own (a loop, a call with arguments, "/" read both ways,
// RANDOM from a seeded generator) and says what differs from what the language gives. Exit 0 when
// everything matches.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/Random.h"
#include "lang/Roading.h"
#include "lang/ScriptCheck.h"

namespace {

constexpr std::string_view kUnit = R"(TYPE
PROCEDURE MAIN;
PROCEDURE HALF(A: SINGLE);
END;
IMPLEMENTATION
PROCEDURE MAIN;
VAR I: SINGLE;
BEGIN
  FOR I := 0 TO 4 DO BEGIN
    SHOW(I * 10);
  END;
  HALF(7);
  I := RANDOM(1) + 5;
  SHOW(I);
  I := -(0-3) % 2;
  SHOW(I);
END;
PROCEDURE HALF(A: SINGLE);
BEGIN
  SHOW(A / 2);
END;
)";

// A dialect of one command, SHOW(expression), with the looping control statements, in the enemy
// dialect's rules ("/" gives the real quotient) or the stage's ("/" rounds, halves to even).
class ShowingDialect : public ScriptHost {
 public:
  ShowingDialect(const TProcedureTable& procedures, const DialectRules& rules, TSecondStringList2& procedure)
      : Procedure(procedure), Walker(*this, rules, procedures, procedure.Locals.get()) {}

  bool Run() { return Walker.Run(Procedure); }
  int ExecuteLine(std::string_view statement) override;
  bool GetValue(std::string_view name, float& value) override { return Walker.LocalValue(name, value); }
  int Show(const ScriptLine& line) {
    Shown.push_back(line.EvaluateArgument(0));
    return kNextStatement;
  }

  TSecondStringList2& Procedure;
  ScriptWalker Walker;
  std::vector<float> Shown;
};

const std::array<ScriptCommand<ShowingDialect>, 7> kCommands = JoinRows<ShowingDialect>(
    LoopingControlRows<ShowingDialect>(), std::array<ScriptCommand<ShowingDialect>, 2>{{
                                              AssignmentRow<ShowingDialect>(),
                                              {"SHOW", Match::Prefix, Control::None, &ShowingDialect::Show},
                                          }});

int ShowingDialect::ExecuteLine(std::string_view statement) {
  return RunCommandTable(*this, kCommands, Walker, statement);
}

std::string Listed(const std::vector<float>& values) {
  std::string text;
  for (float value : values) text += (text.empty() ? "" : " ") + FormatScriptNumber(value);
  return text;
}

}  // namespace

int main() {
  std::vector<ScriptErrorReport> reports;
  SetScriptErrorSink([&](const ScriptErrorReport& report) { reports.push_back(report); });

  TStatementList store = SplitScriptText(kUnit, "unit.txt");
  TProcedureTable procedures;
  PrepareStageStatements(store, procedures, {}, "unit.txt");
  TSecondStringList2* main = procedures.Find("MAIN");
  if (main == nullptr) {
    std::puts("MAIN was not prepared");
    return 1;
  }
  int failures = 0;
  // A unit read alone: the checker says what does not hold in every dialect.
  const CheckedScript unit{.Procedures = procedures, .Stage = false, .StageFile = {}};
  for (const ScriptErrorReport& finding : CheckScript(unit)) {
    std::printf("the checker found: %s\n", FormatScriptErrorLine(finding).c_str());
    ++failures;
  }

  struct Case {
    const char* Dialect;
    const DialectRules& Rules;
    const char* Expected;
  };
  // The loop runs its body with I from 1 to 4 (incremented first), 7/2 is 3.5 or rounds to 4,
  // RANDOM(1) is 0, and "-(0-3)" reads as 3.
  for (const Case& c :
       {Case{"enemy", kEnemyRules, "10 20 30 40 3.5 5 1"}, Case{"stage", kStageRules, "10 20 30 40 4 5 1"}}) {
    SeedGameRandom(1);
    ShowingDialect dialect(procedures, c.Rules, *main);
    const bool ran = dialect.Run();
    const std::string shown = Listed(dialect.Shown);
    if (!ran || shown != c.Expected) {
      std::printf("%s rules: the walk %s and showed \"%s\", expected \"%s\"\n", c.Dialect,
                  ran ? "ended" : "failed", shown.c_str(), c.Expected);
      ++failures;
    }
  }
  for (const ScriptErrorReport& report : reports) {
    std::printf("script error: %s\n", FormatScriptErrorLine(report).c_str());
    ++failures;
  }
  if (failures == 0) std::puts("the language ran alone");
  return failures == 0 ? 0 : 1;
}
