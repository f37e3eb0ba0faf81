// Script engine speed: statements per second of the stage walker on a Main of 500 TIME-guarded
// statements (the shape of a real stage timeline), and evaluations per second of a mix of
// expressions. Figures only; nothing here is a pass/fail gate.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "lang/Roading.h"

namespace {

class BenchStage : public ScriptHost {
 public:
  int ExecuteLine(std::string_view statement) override;
  bool GetValue(std::string_view name, float& value) override {
    if (Walker.CurrentLocals) {
      if (const TSecondSingle* local = Walker.CurrentLocals->Find(name)) {
        value = local->Value;
        return true;
      }
    }
    if (name == "TIME")
      value = static_cast<float>(Time);
    else if (name == "X")
      value = 12.5f;
    else if (name == "Y")
      value = -3.0f;
    else
      return false;
    return true;
  }
  int Spawn(const ScriptLine& line) {
    Spawned += line.Group(1).size();
    return kNextStatement;
  }

  TProcedureTable Procedures;
  ScriptWalker Walker{*this, kStageRules, Procedures};
  int Time = 0;
  long Executed = 0;
  std::size_t Spawned = 0;
};

// The stage's own order: control statements first, then the commands.
const std::array<ScriptCommand<BenchStage>, 8> kBenchCommands = {{
    {"GOTO", Match::Prefix, Control::Goto},
    {"IF ", Match::Prefix, Control::If},
    {"CREATEENEMY", Match::Prefix, Control::None, &BenchStage::Spawn},
    {"CREATEBOSS", Match::Prefix, Control::None, &BenchStage::Spawn},
    {"CREATETUKAIMA", Match::Prefix, Control::None, &BenchStage::Spawn},
    {":=", Match::Contains, Control::Assign},
    {"NOVELMODE", Match::Prefix, Control::None, &BenchStage::Spawn},
    {"ADVMODE", Match::Prefix, Control::None, &BenchStage::Spawn},
}};

int BenchStage::ExecuteLine(std::string_view statement) {
  ++Executed;
  return RunCommandTable(*this, kBenchCommands, Walker, statement);
}

std::string TimelineStage(int guarded) {
  std::string source = "TYPE PROCEDURE MAIN; END;\nIMPLEMENTATION\nPROCEDURE MAIN;\nBEGIN\n";
  for (int k = 1; k <= guarded; ++k) {
    source +=
        "  IF TIME = " + std::to_string(k * 7) + " THEN CREATEENEMY(ENEMY" + std::to_string(k % 40) + ");\n";
  }
  return source + "END;\n";
}

void StageWalk500(benchmark::State& state) {
  BenchStage stage;
  const TStatementList store = SplitScriptText(TimelineStage(500));
  PrepareStageStatements(store, stage.Procedures, {}, "bench");
  const TSecondStringList2& main = *stage.Procedures.Find("MAIN");
  for (auto _ : state) {
    stage.Time = stage.Time % 4000 + 1;
    stage.Walker.CurrentLocals = nullptr;
    benchmark::DoNotOptimize(stage.Walker.Run(main));
  }
  state.counters["statements/s"] =
      benchmark::Counter(static_cast<double>(stage.Executed), benchmark::Counter::kIsRate);
  state.counters["statements/walk"] =
      static_cast<double>(stage.Executed) / static_cast<double>(state.iterations());
}
BENCHMARK(StageWalk500);

void EvaluateMix(benchmark::State& state) {
  static constexpr std::array<std::string_view, 10> kMix = {
      "100",           "TIME",       "2+3*4",  "TIME*2-1", "SIN(30)*X",
      "(1+2)*(3+4)/2", "RANDOM(10)", "-X+Y%3", "1-5-2",    "7.6|2"};
  BenchStage names;
  ScriptEvaluator evaluator(names, kStageRules.Expressions);
  SeedGameRandom(1);
  long evaluations = 0;
  float sum = 0.0f;
  for (auto _ : state) {
    for (std::string_view expression : kMix) sum += evaluator.Evaluate(expression);
    evaluations += static_cast<long>(kMix.size());
  }
  benchmark::DoNotOptimize(sum);
  state.counters["evaluations/s"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
}
BENCHMARK(EvaluateMix);

void PrepareStage500(benchmark::State& state) {
  const std::string source = TimelineStage(500);
  for (auto _ : state) {
    TProcedureTable procedures;
    const TStatementList store = SplitScriptText(source);
    PrepareStageStatements(store, procedures, {}, "bench");
    benchmark::DoNotOptimize(procedures.Count());
  }
  state.counters["bytes/s"] =
      benchmark::Counter(static_cast<double>(source.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PrepareStage500);

// The frame in which a loop without end is caught: the walk runs to the statement limit and stops;
// its owner never walks the script again, so this is paid once per runaway object. Loop bodies:
// 0 an assignment with trigonometry, 1 a call with three arguments into a two-statement
// procedure, 2 an assignment of a long expression (twelve functions, twenty-three operators).
void RunawayLoopFrame(benchmark::State& state) {
  static constexpr const char* kBodies[] = {
      "A := SIN(TIME*7+A)*COS(TIME*3)+TAN(X);\nGOTO(4);\n",
      "STEP(A, TIME*2, X-1);\nGOTO(4);\n",
      "B := SIN(A+1)*COS(A+2)+SIN(A*3)-COS(A/4)+TAN(A+5)*X-SIN(TIME+A)*COS(TIME-A)+SIN(A+X)*COS(A-Y)"
      "+TAN(A*X)/7+SIN(A*Y)*2-COS(TIME*A)*3+A*A-Y*X+TIME;\nGOTO(4);\n",
  };
  const std::string source =
      "TYPE PROCEDURE MAIN; PROCEDURE SPIN; PROCEDURE STEP(P, Q, R: SINGLE); END;\nIMPLEMENTATION\n"
      "PROCEDURE MAIN;\nBEGIN\nSPIN;\nEND;\n"
      "PROCEDURE STEP(P, Q, R: SINGLE);\nBEGIN\nP := P + Q * R;\nEND;\n"
      "PROCEDURE SPIN;\nVAR\nA: SINGLE;\nB: SINGLE;\nBEGIN\n" +
      std::string(kBodies[state.range(0)]) + "END;\n";
  const TStatementList store = SplitScriptText(source);
  SetScriptErrorSink([](const ScriptErrorReport&) {});
  for (auto _ : state) {
    state.PauseTiming();
    BenchStage stage;
    PrepareStageStatements(store, stage.Procedures, {}, "bench");
    const TSecondStringList2& main = *stage.Procedures.Find("MAIN");
    state.ResumeTiming();
    benchmark::DoNotOptimize(stage.Walker.Run(main));
    if (!stage.Walker.RanAway()) state.SkipWithError("the loop did not run away");
  }
  state.counters["statement limit"] = static_cast<double>(kDefaultStatementLimit);
}
BENCHMARK(RunawayLoopFrame)->ArgName("body")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The walker alone, per statement kind: a procedure of 200 statements of one kind (with what the
// kind needs around it), walked by a bullet-like dialect that binds its command table, so the
// walk runs the compiled statements. The counters: statements of that kind per second (an IF
// with its guarded statement, a block's two statements, counted as one), and ns for each.
class KindHost : public ScriptHost {
 public:
  int ExecuteLine(std::string_view statement) override;
  bool GetValue(std::string_view name, float& value) override {
    if (Walker.LocalValue(name, value)) return true;
    if (name != "COUNT") return false;
    value = static_cast<float>(Count);
    return true;
  }
  int NamedValueIndex(std::string_view name) override { return name == "COUNT" ? 0 : -1; }
  float NamedValue(int) override { return static_cast<float>(Count); }
  NamedField NamedValueField(int) override { return {&Count, true}; }
  int SetX(const ScriptLine& line) {
    X = line.EvaluateBalancedInner();
    return kNextStatement;
  }

  TProcedureTable Procedures;
  ScriptWalker Walker{*this, kBulletRules, Procedures, nullptr};
  std::int32_t Count = 0;
  float X = 0.0f;
};

const std::array<ScriptCommand<KindHost>, 7> kKindCommands = JoinRows<KindHost>(
    LoopingControlRows<KindHost>(), std::array<ScriptCommand<KindHost>, 2>{{
                                        AssignmentRow<KindHost>(),
                                        {"SETX", Match::Prefix, Control::None, &KindHost::SetX},
                                    }});

int KindHost::ExecuteLine(std::string_view statement) {
  return RunCommandTable(*this, kKindCommands, Walker, statement);
}

void WalkerStatementKind(benchmark::State& state) {
  constexpr int kStatements = 200;
  static constexpr const char* kKinds[] = {
      "IF COUNT = 7 THEN SETX(1);\n",     // 0: a false IF (the timeline's statement)
      "IF COUNT > 0 THEN A := A + 1;\n",  // 1: a true IF and its assignment
      "SETX(COUNT*0.5+A);\n",             // 2: a command with an expression
      "A := A * 0.5 + COUNT;\n",          // 3: an assignment
      "P;\n",                             // 4: a call of an empty procedure
      "BEGIN\nEND;\n",                    // 5: a block: two statements that do nothing
  };
  const int kind = static_cast<int>(state.range(0));
  std::string source =
      "TYPE PROCEDURE MAIN; PROCEDURE P; END;\nIMPLEMENTATION\nPROCEDURE P;\nBEGIN\nEND;\n"
      "PROCEDURE MAIN;\nVAR\nA: SINGLE;\nI: SINGLE;\nBEGIN\n";
  for (int k = 0; k < kStatements; ++k) source += kKinds[kind];
  source += "END;\n";
  KindHost host;
  host.Walker.RunJumpsFirst(true);
  host.Walker.BindCommands<KindHost>(kKindCommands);
  PrepareStageStatements(SplitScriptText(source), host.Procedures, {}, "bench");
  const TSecondStringList2& main = *host.Procedures.Find("MAIN");
  host.Walker.OwnVariables = main.Locals.get();
  for (auto _ : state) {
    ++host.Count;
    benchmark::DoNotOptimize(host.Walker.Run(main));
  }
  state.counters["statements/s"] = benchmark::Counter(
      double(kStatements) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["ns/statement"] = benchmark::Counter(
      double(kStatements) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(WalkerStatementKind)
    ->ArgName("kind")
    ->DenseRange(0, 5)
    ->Name("WalkerStatementKind/0:falseIf,1:trueIf,2:command,3:assign,4:call,5:block");

}  // namespace

BENCHMARK_MAIN();
