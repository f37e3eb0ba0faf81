// Fuzz target over script preparation and evaluation: the input is a whole script file. Every
// procedure it defines is walked in the stage, enemy and bullet dialects, and every statement is
// also evaluated as an expression and a condition. Nothing may crash, hang or leak; script errors
// are fine. Built with libFuzzer when the compiler is clang (see CMakeLists.txt here); the corpus
// replay test runs the same entry point in the normal build.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lang/Roading.h"

namespace {

// Keep each input fast; the game's limits are a million statements and 256 calls. A walk that
// runs away stops at the limit, so a loop without end costs the whole limit on every walk: a
// thousand statements and sixteen procedures took a fifth of the target's time over 2,700 inputs
// and reached no edge that 250 and eight do not.
constexpr long kFuzzStatementLimit = 250;
constexpr int kFuzzCallDepthLimit = 32;
constexpr std::size_t kMaxProcedures = 8;
constexpr std::size_t kMaxEvaluatedStatements = 64;

class FuzzHost : public ScriptHost {
 public:
  FuzzHost(const DialectRules& rules, const TProcedureTable& procedures, TVariableList* own)
      : Walker(*this, rules, procedures, own) {
    Walker.SetStatementLimit(kFuzzStatementLimit);
    Walker.SetCallDepthLimit(kFuzzCallDepthLimit);
  }

  int ExecuteLine(std::string_view statement) override;
  bool GetValue(std::string_view name, float& value) override {
    if (Walker.LocalValue(name, value)) return true;
    if (name == "TIME") {
      value = 7.0f;
      return true;
    }
    return false;
  }
  bool CallFunction(std::string_view name, std::string_view inside, ScriptEvaluator& evaluator,
                    float& value) override {
    if (name != "PAIR") return false;
    value = evaluator.Evaluate(CommaField(inside, 1)) - evaluator.Evaluate(CommaField(inside, 2));
    return true;
  }

  int Integer(const ScriptLine& line) {
    Sink += line.IntegerArgument(0);
    return kNextStatement;
  }
  int Rounded(const ScriptLine& line) {
    for (std::size_t k = 0; k < 3; ++k) Sink += line.RoundedArgument(k);
    return kNextStatement;
  }
  int Balanced(const ScriptLine& line) {
    Sink += line.Evaluate(line.BalancedInner());
    return kNotThisCommand;
  }

  ScriptWalker Walker;
  double Sink = 0;
};

// The looping dialects' own control rows, as the game's enemies and bullets use them.
const std::array<ScriptCommand<FuzzHost>, 9> kFuzzCommands = JoinRows<FuzzHost>(
    LoopingControlRows<FuzzHost>(), std::array<ScriptCommand<FuzzHost>, 4>{{
                                        AssignmentRow<FuzzHost>(),
                                        {"INT", Match::Prefix, Control::None, &FuzzHost::Integer},
                                        {"RND", Match::Prefix, Control::None, &FuzzHost::Rounded},
                                        {"BAL", Match::Prefix, Control::None, &FuzzHost::Balanced},
                                    }});

int FuzzHost::ExecuteLine(std::string_view statement) {
  return RunCommandTable(*this, kFuzzCommands, Walker, statement);
}

void Silence() {
  static const bool once = [] {
    SetScriptErrorSink([](const ScriptErrorReport& report) { (void)FormatScriptErrorLine(report); });
    return true;
  }();
  (void)once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Silence();
  ForgetReportedScriptErrors();
  SeedGameRandom(1);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Preparation: the input as a stage file whose first two USES units are the input again and
  // whose further units do not exist. Each unit read splits and prepares the whole input once
  // more: inputs naming dozens of units spent two fifths of the target's time preparing the
  // same text (perf); two units still attach over what the stage built, and a missing one
  // takes the path of a unit that is not there.
  TStatementList store = SplitScriptText(text);
  TProcedureTable procedures;
  int units = 0;
  const UnitFileReader reader = [&](std::string_view, std::string& unit, std::string& label) {
    if (++units > 2) return false;
    unit = std::string(text);
    label = "unit";
    return true;
  };
  PrepareStageStatements(store, procedures, reader, "fuzz");

  // Walks in every dialect; the enemy and bullet use the procedure's locals as their variables.
  for (std::size_t p = 0; p < procedures.Count() && p < kMaxProcedures; ++p) {
    TSecondStringList2* procedure = procedures.ProcedureAt(p);
    if (!procedure) continue;
    FuzzHost stage(kStageRules, procedures, nullptr);
    FuzzHost enemy(kEnemyRules, procedures, procedure->Locals.get());
    FuzzHost bullet(kBulletRules, procedures, procedure->Locals.get());
    for (int frame = 0; frame < 2; ++frame) {
      (void)stage.Walker.Run(*procedure);
      (void)enemy.Walker.Run(*procedure);
      (void)bullet.Walker.Run(*procedure);
    }
    if (!procedure->Statements->empty()) (void)stage.Walker.RunSingle(*procedure, 0);
  }

  // Every statement as an expression and a condition.
  FuzzHost plain(kEnemyRules, procedures, nullptr);
  FuzzHost bullet(kBulletRules, procedures, nullptr);
  for (std::size_t i = 0; i < store.size() && i < kMaxEvaluatedStatements; ++i) {
    for (FuzzHost* host : {&plain, &bullet}) {
      try {
        (void)host->Walker.Evaluate(store[i]);
      } catch (const ScriptError&) {
      }
      try {
        (void)host->Walker.CheckCondition(store[i]);
      } catch (const ScriptError&) {
      }
    }
  }
  // The raw input too, before any preparation.
  try {
    (void)plain.Walker.Evaluate(text.substr(0, kMaxExpressionLength));
  } catch (const ScriptError&) {
  }
  // Nothing of this input is left allocated: a run that ends with more allocations than frees
  // makes libFuzzer run it a second time to look for a leak.
  ForgetReportedScriptErrors();
  return 0;
}
