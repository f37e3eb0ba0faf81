// Runs one script twice, once with every statement and expression read from its text (the
// rewriting evaluator, the definition of the language) and once through the prepared statements,
// in hosts shaped like the game's stage, enemy and bullet dialects, and names the first
// difference: a value bit for bit, a variable, a command's arguments, a random draw or an error.
// Shared by the differential test (tests/script) and the libFuzzer target (script_prepared_fuzz).
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "lang/Roading.h"

namespace differential {

enum class Dialect { Stage, Enemy, Bullet };

// Small enough to keep every input quick, large enough for loops and nested calls to run.
constexpr long kStatementLimit = 3000;
constexpr int kCallDepthLimit = 12;
constexpr int kFrames = 3;
constexpr std::size_t kMaxProcedures = 8;
constexpr std::uint32_t kRandomSeed = 12345;
constexpr float kPlayerX = 200.5f;
constexpr float kPlayerY = 380.25f;

inline std::string Bits(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", std::bit_cast<std::uint32_t>(value));
  return text;
}

inline float AngleTo(float fromX, float fromY) {
  return static_cast<float>(std::atan2(double(kPlayerY) - fromY, double(kPlayerX) - fromX) * 180.0 /
                            3.14159265358979323846);
}

// One host class per dialect (the prepared names are remembered per dialect class, as in the game).
template <Dialect D>
class Host : public ScriptHost {
 public:
  Host(const TProcedureTable& procedures, TSecondStringList2* own, std::vector<std::string>& trace)
      : Own(own),
        Trace(trace),
        Walker(*this,
               D == Dialect::Stage   ? kStageRules
               : D == Dialect::Enemy ? kEnemyRules
                                     : kBulletRules,
               procedures, D == Dialect::Stage || !own ? nullptr : own->Locals.get()) {
    Walker.SetStatementLimit(kStatementLimit);
    Walker.SetCallDepthLimit(kCallDepthLimit);
    Walker.RunJumpsFirst(true);  // every table below begins with the jump rows
  }

  // One frame as each dialect runs it: the stage counts TIME and walks from 0 with no locals; an
  // enemy presets its loops, counts, and walks from 1; a bullet stops for good at NOMORESCRIPT.
  // A host whose walk ran away walks no more, as MAIN, an enemy or a bullet does.
  void Frame() {
    if (!Own) return;
    if (!RanAway) Walk();
    // Moved after the script, as objects are: a huge speed can carry a position to infinity.
    if constexpr (D != Dialect::Stage) {
      SelfX += VelX;
      SelfY += VelY;
    }
  }
  void Walk() {
    if constexpr (D == Dialect::Stage) {
      ++Time;
      Walker.CurrentLocals = nullptr;
      (void)Walker.Run(*Own);
    } else if constexpr (D == Dialect::Enemy) {
      if (!Walker.PresetLoops(*Own)) return;
      ++Count;
      (void)Walker.Run(*Own, kEnemyRules.FirstIndex, false);
    } else {
      if (Finished) return;
      ++Count;
      (void)Walker.Run(*Own);
    }
    RanAway = Walker.RanAway();
  }

  [[nodiscard]] std::string State() const {
    return "state T" + std::to_string(Time) + " C" + std::to_string(Count) + " X" + Bits(SelfX) + " Y" +
           Bits(SelfY) + " A" + Bits(Angle) + " S" + Bits(Speed) + " VX" + Bits(VelX) + " VY" + Bits(VelY) +
           " P" + std::to_string(Picture) + " F" + std::to_string(Finished);
  }

  int ExecuteLine(std::string_view statement) override;
  // The road the compiled walk takes: ExecuteLine is the table alone.
  void BindCommands();

  bool GetValue(std::string_view name, float& value) override {
    if constexpr (D == Dialect::Bullet) {
      // Its own names and the stage's come before its variables: a local TIME is never seen.
      // RANK comes last, after them, as in every dialect.
      if (BulletName(name, value) || StageName(name, value) || Walker.LocalValue(name, value)) return true;
      if (name == "B1" || name == "B2" || name == "B3") {
        value = name == "B1" ? 1.5f : name == "B2" ? -2.0f : 0.1f;
        return true;
      }
      return RankName(name, value);
    } else if constexpr (D == Dialect::Enemy) {
      return Walker.LocalValue(name, value) || EnemyName(name, value) || StageName(name, value) ||
             RankName(name, value);
    } else {
      return Walker.LocalValue(name, value) || StageName(name, value) || RankName(name, value);
    }
  }

  // The names GetValue answers whenever no variable answers them first, read by number on the
  // prepared road.
  int NamedValueIndex(std::string_view name) override {
    float ignored = 0.0f;
    if (!FixedName(name, ignored)) return -1;
    for (std::size_t k = 0; k < kFixedNames.size(); ++k)
      if (name == kFixedNames[k]) return static_cast<int>(k);
    return -1;
  }
  float NamedValue(int index) override {
    float value = 0.0f;
    (void)FixedName(kFixedNames[static_cast<std::size_t>(index)], value);
    return value;
  }

  bool CallFunction(std::string_view name, std::string_view inside, ScriptEvaluator& evaluator,
                    float& value) override {
    if (D == Dialect::Enemy && (name == "RSIN" || name == "RCOS")) {
      constexpr long double kRadians = 3.14159265358979323846264338327950288L / 180.0L;
      const long double radians =
          static_cast<long double>(RoundToInteger(evaluator.Evaluate(inside))) * kRadians;
      value = float(name == "RSIN" ? std::sin(radians) : std::cos(radians));
      return true;
    }
    if (D != Dialect::Stage && name == "GETANGLETOPLAYERFLOMOBJECT") {
      const float x = evaluator.Evaluate(CommaField(inside, 1));
      const float y = evaluator.Evaluate(CommaField(inside, 2));
      value = AngleTo(x, y);
      return true;
    }
    return false;
  }

  // Commands: each writes what it was given into the trace.
  int Note(const ScriptLine& line) {
    Trace.push_back("cmd " + std::string(line.Text));
    return kNextStatement;
  }
  int Integer(const ScriptLine& line) {
    Trace.push_back("int " + std::to_string(line.IntegerArgument(0)));
    return kNextStatement;
  }
  int SetMainCount(const ScriptLine& line) {
    Time = line.IntegerArgument(0);
    return kNextStatement;
  }
  int Create(const ScriptLine& line) {
    const bool found = Walker.GetProcedures().Find(line.Group(1)) != nullptr;
    Trace.push_back("create " + std::string(line.Group(1)) + (found ? " found" : " absent"));
    return kNextStatement;
  }
  int RoundedThree(const ScriptLine& line) {
    std::string text = "rounded";
    for (std::size_t k = 0; k < 3; ++k) text += " " + std::to_string(line.RoundedArgument(k));
    Trace.push_back(text);
    return kNextStatement;
  }
  int Bullet(const ScriptLine& line) {
    if (!StartsWithKeyword("BU01", line.Text) && !StartsWithKeyword("BU21", line.Text))
      return kNotThisCommand;
    std::string text = "bullet";
    const auto arguments = line.Arguments();
    if (StartsWithKeyword("BU21", line.Text)) {
      // Fields 3 to 8 are texts the bullet evaluates later; the texture is rounded.
      text += " " + Bits(line.EvaluateArgument(0)) + " " + Bits(line.EvaluateArgument(1));
      for (std::size_t k = 2; k < 8; ++k) text += " [" + std::string(line.Argument(k)) + "]";
      text += " " + std::to_string(line.RoundedArgument(8));
    } else {
      for (std::size_t k = 0; k < 3; ++k) text += " " + Bits(line.EvaluateArgument(k));
    }
    Trace.push_back(text + " of " + std::to_string(arguments.size()));
    return kNextStatement;
  }
  int CreateBullet(const ScriptLine& line) {
    const std::string_view name = line.Argument(0);
    if (!Walker.GetProcedures().Find(name)) return kNotThisCommand;
    Trace.push_back("createbullet " + std::string(name) + " " + Bits(line.EvaluateArgument(1)) + " " +
                    Bits(line.EvaluateArgument(2)) + " " + Bits(line.EvaluateArgument(3)));
    return kNextStatement;
  }
  int MoveTo(const ScriptLine& line) {
    const float speed = line.EvaluateArgument(0);
    const float tx = line.EvaluateArgument(1);
    const float ty = line.EvaluateArgument(2);
    const double heading = std::atan2(double(ty) - SelfY, double(tx) - SelfX);
    VelX = float(std::cos(heading) * speed);
    VelY = float(std::sin(heading) * speed);
    return kNextStatement;
  }
  int Move(const ScriptLine& line) {
    Speed = line.EvaluateArgument(0);
    Angle = line.EvaluateArgument(1);
    Recompute();
    return kNextStatement;
  }
  int SetX(const ScriptLine& line) {
    SelfX = line.Evaluate(line.BalancedInner());
    return kNextStatement;
  }
  int SetY(const ScriptLine& line) {
    SelfY = line.Evaluate(line.BalancedInner());
    return kNextStatement;
  }
  int SetAngle(const ScriptLine& line) {
    Angle = line.Evaluate(line.BalancedInner());
    Recompute();
    return kNextStatement;
  }
  int SetSpeed(const ScriptLine& line) {
    Speed = line.Evaluate(line.BalancedInner());
    Recompute();
    return kNextStatement;
  }
  int SetIdouX(const ScriptLine& line) {
    VelX = line.Evaluate(line.BalancedInner());
    return kNextStatement;
  }
  int SetIdouY(const ScriptLine& line) {
    VelY = line.Evaluate(line.BalancedInner());
    return kNextStatement;
  }
  int SetPicture(const ScriptLine& line) {
    Picture = RoundToInteger(line.Evaluate(line.BalancedInner()));
    return kNextStatement;
  }
  int NoMoreScript(const ScriptLine&) {
    Finished = true;
    return kNextStatement;
  }
  // The sound plays, then the statement is still tried as a procedure call.
  int SetSe(const ScriptLine& line) {
    Trace.push_back("se " + std::to_string(line.IntegerArgument(0)));
    return kNotThisCommand;
  }
  // Rewrites a statement of the running procedure, as a boss rewrites its opening block: the
  // prepared form of the new text must be made afresh.
  int Rewrite(const ScriptLine& line) {
    const std::int32_t index = line.IntegerArgument(0);
    TStatementList& statements = *Own->Statements;
    if (!Walker.CurrentLocals && index >= 0 && static_cast<std::size_t>(index) < statements.size() &&
        index != CurrentRewriter(line)) {
      statements.Set(static_cast<std::size_t>(index),
                     "SETX(" + FormatScriptNumber(float(Count * 3 + Time)) + "+A);");
    }
    return kNextStatement;
  }

  TSecondStringList2* Own;
  std::vector<std::string>& Trace;
  ScriptWalker Walker;
  int Time = 0;
  int Count = 0;
  float SelfX = 10.0f, SelfY = 20.0f, Angle = 0.0f, Speed = 0.0f, VelX = 0.0f, VelY = 0.0f;
  std::int32_t Picture = 0;
  bool Finished = false;
  bool RanAway = false;

 private:
  // The statement being run is never rewritten under its own feet.
  int CurrentRewriter(const ScriptLine& line) const {
    const TStatementList& statements = *Own->Statements;
    for (std::size_t i = 0; i < statements.size(); ++i)
      if (statements[i].data() == line.Text.data()) return static_cast<int>(i);
    return -1;
  }
  void Recompute() {
    VelX = float(std::cos(double(Angle) * 3.14159265358979323846 / 180.0) * Speed);
    VelY = float(std::sin(double(Angle) * 3.14159265358979323846 / 180.0) * Speed);
  }
  static constexpr std::array<std::string_view, 16> kFixedNames = {
      "COUNT",    "HP",           "GETSELFX",
      "GETSELFY", "GETPICTUREID", "GETANGLE",
      "GETIDOUX", "GETIDOUY",     "GETANGLETOPLAYER",
      "TIME",     "GETPLAYERX",   "GETPLAYERY",
      "TRUE",     "FALSE",        "B1",
      "B2"};
  // GetValue without the variables.
  bool FixedName(std::string_view name, float& value) const {
    if constexpr (D == Dialect::Bullet) {
      if (BulletName(name, value) || StageName(name, value)) return true;
      if (name == "B1" || name == "B2" || name == "B3") {
        value = name == "B1" ? 1.5f : name == "B2" ? -2.0f : 0.1f;
        return true;
      }
      return false;
    } else if constexpr (D == Dialect::Enemy) {
      return EnemyName(name, value) || StageName(name, value);
    } else {
      return StageName(name, value);
    }
  }
  bool StageName(std::string_view name, float& value) const {
    if (name == "TIME")
      value = float(Time);
    else if (name == "GETPLAYERX")
      value = kPlayerX;
    else if (name == "GETPLAYERY")
      value = kPlayerY;
    else if (name == "TRUE")
      value = 1.0f;
    else if (name == "FALSE")
      value = 0.0f;
    else
      return false;
    return true;
  }
  static bool RankName(std::string_view name, float& value) {
    if (name != "RANK") return false;
    value = 2.0f;
    return true;
  }
  bool EnemyName(std::string_view name, float& value) const {
    if (name == "COUNT")
      value = float(Count);
    else if (name == "HP")
      value = 30.0f;
    else if (name == "GETSELFX")
      value = SelfX;
    else if (name == "GETSELFY")
      value = SelfY;
    else if (name == "GETANGLETOPLAYER")
      value = AngleTo(SelfX, SelfY);
    else
      return false;
    return true;
  }
  bool BulletName(std::string_view name, float& value) const {
    if (name == "COUNT")
      value = float(Count);
    else if (name == "GETSELFX")
      value = SelfX;
    else if (name == "GETSELFY")
      value = SelfY;
    else if (name == "GETPICTUREID")
      value = float(Picture);
    else if (name == "GETANGLE")
      value = Angle;
    else if (name == "GETIDOUX")
      value = VelX;
    else if (name == "GETIDOUY")
      value = VelY;
    else if (name == "GETANGLETOPLAYER")
      value = AngleTo(SelfX, SelfY);
    else
      return false;
    return true;
  }
};

template <Dialect D>
using Row = ScriptCommand<Host<D>>;

// The stage's order of tests.
inline const std::array<Row<Dialect::Stage>, 12> kStageCommands = JoinRows<Host<Dialect::Stage>>(
    JumpRows<Host<Dialect::Stage>>(),
    std::array<Row<Dialect::Stage>, 10>{{
        {"CREATEENEMY", Match::Prefix, Control::None, &Host<Dialect::Stage>::Create},
        {"CREATEBOSS", Match::Prefix, Control::None, &Host<Dialect::Stage>::Create},
        AssignmentRow<Host<Dialect::Stage>>(),
        {"NOVELMODE", Match::Prefix, Control::None, &Host<Dialect::Stage>::Create},
        {"SETSTAGEOPENINGTEXTURE1", Match::Prefix, Control::None, &Host<Dialect::Stage>::Integer},
        {"SETBACKGRAPHIC1", Match::Prefix, Control::None, &Host<Dialect::Stage>::RoundedThree},
        {"CLEANENEMYWITHOUTBOSS", Match::Prefix, Control::None, &Host<Dialect::Stage>::Note},
        {"CLEANENEMY", Match::Prefix, Control::None, &Host<Dialect::Stage>::Note},
        {"STAGEADJUSTMENT", Match::Prefix, Control::None, &Host<Dialect::Stage>::Note},
        {"SETMAINCOUNT", Match::Prefix, Control::None, &Host<Dialect::Stage>::SetMainCount},
    }});

// The enemy's order of tests, with one extra command that rewrites a statement.
inline const std::array<Row<Dialect::Enemy>, 16> kEnemyCommands = JoinRows<Host<Dialect::Enemy>>(
    LoopingControlRows<Host<Dialect::Enemy>>(),
    std::array<Row<Dialect::Enemy>, 11>{{
        {"BU", Match::Prefix, Control::None, &Host<Dialect::Enemy>::Bullet},
        {"CREATEBULLET", Match::Prefix, Control::None, &Host<Dialect::Enemy>::CreateBullet},
        AssignmentRow<Host<Dialect::Enemy>>(),
        {"MOVETO", Match::Prefix, Control::None, &Host<Dialect::Enemy>::MoveTo},
        {"MOVE", Match::Prefix, Control::None, &Host<Dialect::Enemy>::Move},
        {"SETX", Match::Prefix, Control::None, &Host<Dialect::Enemy>::SetX},
        {"SETY", Match::Prefix, Control::None, &Host<Dialect::Enemy>::SetY},
        {"CREATETUKAIMA", Match::Prefix, Control::None, &Host<Dialect::Enemy>::Create},
        {"DESTROY", Match::Prefix, Control::None, &Host<Dialect::Enemy>::Note},
        {"REWRITE", Match::Prefix, Control::None, &Host<Dialect::Enemy>::Rewrite},
        {"SETSE", Match::Prefix, Control::None, &Host<Dialect::Enemy>::SetSe},
    }});

// The bullet's order of tests: assignment before its commands.
inline const std::array<Row<Dialect::Bullet>, 14> kBulletCommands = JoinRows<Host<Dialect::Bullet>>(
    LoopingControlRows<Host<Dialect::Bullet>>(),
    std::array<Row<Dialect::Bullet>, 9>{{
        AssignmentRow<Host<Dialect::Bullet>>(),
        {"SETX", Match::Prefix, Control::None, &Host<Dialect::Bullet>::SetX},
        {"SETY", Match::Prefix, Control::None, &Host<Dialect::Bullet>::SetY},
        {"SETANGLE", Match::Prefix, Control::None, &Host<Dialect::Bullet>::SetAngle},
        {"SETSPEED", Match::Prefix, Control::None, &Host<Dialect::Bullet>::SetSpeed},
        {"SETIDOUX", Match::Prefix, Control::None, &Host<Dialect::Bullet>::SetIdouX},
        {"SETIDOUY", Match::Prefix, Control::None, &Host<Dialect::Bullet>::SetIdouY},
        {"SETPICTUREID", Match::Prefix, Control::None, &Host<Dialect::Bullet>::SetPicture},
        {"NOMORESCRIPT", Match::Prefix, Control::None, &Host<Dialect::Bullet>::NoMoreScript},
    }});

template <Dialect D>
int Host<D>::ExecuteLine(std::string_view statement) {
  if constexpr (D == Dialect::Stage) {
    return RunCommandTable(*this, kStageCommands, Walker, statement);
  } else if constexpr (D == Dialect::Enemy) {
    return RunCommandTable(*this, kEnemyCommands, Walker, statement);
  } else {
    return RunCommandTable(*this, kBulletCommands, Walker, statement);
  }
}

template <Dialect D>
void Host<D>::BindCommands() {
  if constexpr (D == Dialect::Stage) {
    Walker.template BindCommands<Host<D>>(kStageCommands);
  } else if constexpr (D == Dialect::Enemy) {
    Walker.template BindCommands<Host<D>>(kEnemyCommands);
  } else {
    Walker.template BindCommands<Host<D>>(kBulletCommands);
  }
}

// How the statements are run: read from their texts (the definition), through their prepared
// forms, or compiled for the dialect's bound command table.
enum class Road { Text, Prepared, Compiled };

// Everything one run saw, in order; error reports land here too.
class World {
 public:
  World() {
    ForgetReportedScriptErrors();
    Previous = SetScriptErrorSink(
        [this](const ScriptErrorReport& r) { Trace.push_back("error " + FormatScriptErrorLine(r)); });
  }
  ~World() {
    SetScriptErrorSink(Previous);
    ForgetReportedScriptErrors();
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  std::vector<std::string> Trace;

 private:
  ScriptErrorSink Previous;
};

template <class T>
void Attempt(std::vector<std::string>& trace, const char* what, T&& action) {
  try {
    trace.push_back(std::string(what) + " " + action());
  } catch (const ScriptError& error) {
    trace.push_back(std::string(what) + " error " + error.what());
  }
}

// One dialect, one road: every procedure walked as its own script for a few frames, then every
// expression evaluated and checked as a condition at the top level.
template <Dialect D>
std::vector<std::string> Run(const TStatementList& store, const std::vector<std::string>& expressions,
                             Road road) {
  World world;
  SeedGameRandom(kRandomSeed);
  TProcedureTable procedures;
  PrepareStageStatements(store, procedures, {}, "diff.txt");
  auto variables = [&] {
    std::string text = "vars";
    for (std::size_t p = 0; p < procedures.Count(); ++p) {
      const TSecondStringList2* procedure = procedures.ProcedureAt(p);
      if (!procedure) continue;
      for (std::size_t k = 0; k < procedure->Locals->Count(); ++k)
        text += " " + Bits(procedure->Locals->At(k).Value);
    }
    return text;
  };
  for (std::size_t p = 0; p < procedures.Count() && p < kMaxProcedures; ++p) {
    TSecondStringList2* procedure = procedures.ProcedureAt(p);
    if (!procedure) continue;
    Host<D> host(procedures, procedure, world.Trace);
    host.Walker.UsePreparedStatements(road != Road::Text);
    if (road == Road::Compiled) host.BindCommands();
    world.Trace.push_back("procedure " + procedures.NameAt(p));
    for (int frame = 0; frame < kFrames; ++frame) {
      host.Frame();
      world.Trace.push_back(host.State());
      world.Trace.push_back(variables());
      world.Trace.push_back("random " + std::to_string(GameRandom()));
    }
  }
  TSecondSingle* first = nullptr;
  Host<D> host(procedures, procedures.Count() > 0 ? procedures.ProcedureAt(0) : nullptr, world.Trace);
  host.Walker.UsePreparedStatements(road != Road::Text);
  if (road == Road::Compiled) host.BindCommands();
  if (host.Own && host.Own->Locals->Count() > 0) first = &host.Own->Locals->At(0);
  for (const std::string& expression : expressions) {
    Attempt(world.Trace, "value", [&] { return Bits(host.Walker.Evaluate(expression)); });
    Attempt(world.Trace, "condition", [&] { return std::to_string(host.Walker.CheckCondition(expression)); });
    // A variable changes between two evaluations of the same text: nothing may be remembered.
    if (first) first->Value = first->Value * -2.0f + 0.75f;
    world.Trace.push_back("random " + std::to_string(GameRandom()));
  }
  world.Trace.push_back(variables());
  return world.Trace;
}

// The same from the text: split, then run.
template <Dialect D>
std::vector<std::string> Run(std::string_view source, const std::vector<std::string>& expressions,
                             Road road) {
  return Run<D>(SplitScriptText(source), expressions, road);
}

inline const char* RoadName(Road road) {
  return road == Road::Text ? "text" : road == Road::Prepared ? "prepared" : "compiled";
}

// The first entry in which `fast` differs from `reference`, or "".
inline std::string TraceDifference(const char* dialect, Road road, const std::vector<std::string>& reference,
                                   const std::vector<std::string>& fast) {
  const std::size_t count = std::min(reference.size(), fast.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (reference[i] != fast[i]) {
      return std::string(dialect) + " entry " + std::to_string(i) + ": text gives \"" + reference[i] +
             "\", " + RoadName(road) + " gives \"" + fast[i] + "\"";
    }
  }
  if (reference.size() != fast.size())
    return std::string(dialect) + ": " + std::to_string(reference.size()) + " entries from the text, " +
           std::to_string(fast.size()) + " " + RoadName(road);
  return {};
}

// Which roads are held against the text.
enum class Roads { Both, CompiledOnly };

template <Dialect D>
std::string Compare(const char* dialect, const TStatementList& store,
                    const std::vector<std::string>& expressions, Roads roads) {
  const std::vector<std::string> reference = Run<D>(store, expressions, Road::Text);
  if (roads == Roads::Both) {
    std::string difference =
        TraceDifference(dialect, Road::Prepared, reference, Run<D>(store, expressions, Road::Prepared));
    if (!difference.empty()) return difference;
  }
  return TraceDifference(dialect, Road::Compiled, reference, Run<D>(store, expressions, Road::Compiled));
}

// "" when the roads agree with the text in every dialect; otherwise the first difference.
// The text is split once for all runs: every road starts from the same statements, and
// splitting it again for each took a sixth of the fuzz target's time (perf).
inline std::string FirstDifference(std::string_view source, const std::vector<std::string>& expressions,
                                   Roads roads = Roads::Both) {
  const TStatementList store = [&] {
    World quiet;  // what the split reports is the same for every run
    return SplitScriptText(source);
  }();
  std::string difference = Compare<Dialect::Stage>("stage", store, expressions, roads);
  if (difference.empty()) difference = Compare<Dialect::Enemy>("enemy", store, expressions, roads);
  if (difference.empty()) difference = Compare<Dialect::Bullet>("bullet", store, expressions, roads);
  return difference;
}

// ---- Generating scripts from a stream of choices (the fuzzer's bytes, or a seeded generator)

class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
  // 0 .. bound - 1; 0 once the bytes run out, which always picks the shortest form.
  std::uint32_t Below(std::uint32_t bound) {
    if (bound <= 1 || At >= Size) return 0;
    return Data[At++] % bound;
  }
  template <class T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[Below(N)];
  }

 private:
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t At = 0;
};

inline constexpr std::array<std::string_view, 23> kNames = {"A",
                                                            "B",
                                                            "I",
                                                            "X",
                                                            "Y",
                                                            "N",
                                                            "TIME",
                                                            "COUNT",
                                                            "HP",
                                                            "GETSELFX",
                                                            "GETSELFY",
                                                            "GETANGLE",
                                                            "GETIDOUX",
                                                            "GETPICTUREID",
                                                            "GETANGLETOPLAYER",
                                                            "GETPLAYERX",
                                                            "GETPLAYERY",
                                                            "TRUE",
                                                            "FALSE",
                                                            "B1",
                                                            "B3",
                                                            "RANK",
                                                            "ZZ"};
inline constexpr std::array<std::string_view, 16> kNumbers = {
    "0", "1", "2", "3", "7", "10", "0.5", "0.1", "1.5", "2.5", "3.5", "4", "100", "360", "45", "90"};
// Numbers at the edges of single precision and of the number syntax, met less often.
inline constexpr std::array<std::string_view, 10> kRareNumbers = {
    "1E3", "1E38", "3E38", "16777217", "0.00001", "1E-45", "1E-40", "007", "0.30000001", "-4"};
inline constexpr std::array<std::string_view, 10> kOperators = {"+", "-", "*", "+", "-",
                                                                "*", "/", "/", "|", "%"};
inline constexpr std::array<std::string_view, 10> kFunctions = {
    "RANDOM", "SIN", "COS", "TAN", "RSIN", "RCOS", "GETANGLETOPLAYERFLOMOBJECT", "FOO", "RANDOM", "RANDOM"};
inline constexpr std::array<std::string_view, 12> kOdd = {")", "(",  ",",  " ",  "E", ".",
                                                          "$", "--", "+-", "()", "*", ""};
inline constexpr std::array<std::string_view, 7> kComparisons = {"<>", "<=", ">=", "=", "<", ">", ""};

// `flat`: no brackets, for the places where the first ")" ends the text (conditions, arguments).
inline std::string Expression(Choices& c, int depth, bool flat = false) {
  std::string text;
  if (c.Below(12) == 0) text.append(1 + c.Below(3), '-');
  const auto operand = [&] { return Expression(c, depth - 1, flat); };
  std::uint32_t kind = depth <= 0 ? c.Below(8) : c.Below(24);
  if (flat && kind >= 14) kind = kind == 23 && c.Below(4) == 0 ? 23 : 8;
  if (kind < 4) {
    text += c.Below(8) == 0 ? c.Pick(kRareNumbers) : c.Pick(kNumbers);
  } else if (kind < 8) {
    text += c.Pick(kNames);
  } else if (kind < 14) {
    // Divisions mostly by a number that is not 0, or most walks would end in the first one.
    constexpr std::array<std::string_view, 5> kDivisors = {"3", "7", "2.5", "-4", "360"};
    const std::string_view op = c.Pick(kOperators);
    const bool divides = op == "/" || op == "|" || op == "%";
    text += operand() + std::string(op) +
            (divides && c.Below(4) != 0 ? std::string(c.Pick(kDivisors)) : operand());
  } else if (kind < 16) {
    text += "(" + operand() + ")";
  } else if (kind < 20) {
    const std::string_view function = c.Pick(kFunctions);
    // RANDOM of 0 or 1 draws nothing: give it ranges that draw.
    constexpr std::array<std::string_view, 4> kRanges = {"3", "10", "360", "2.5"};
    text += std::string(function) + "(" +
            (function == "RANDOM" && c.Below(2) ? std::string(c.Pick(kRanges)) : operand());
    if (function == "GETANGLETOPLAYERFLOMOBJECT" || c.Below(8) == 0) text += "," + operand();
    text += ")";
  } else if (kind < 22) {
    text += operand() + std::string(c.Pick(kOperators)) + "(" + operand() + std::string(c.Pick(kOperators)) +
            operand() + ")";
  } else if (kind < 23) {
    text += "-(" + operand() + ")";
  } else {
    // Something malformed glued in somewhere.
    text += operand() + std::string(c.Pick(kOdd)) + operand();
  }
  return text;
}

inline std::string Condition(Choices& c) {
  const bool flat = c.Below(10) != 0;
  return Expression(c, 2, flat) + std::string(c.Pick(kComparisons)) + Expression(c, 2, flat);
}

inline constexpr std::array<std::string_view, 8> kVariables = {"A", "B", "I", "X", "N", "A", "RANK", "TIME"};

// `procedure`: 0 MAIN, 1 P1, 2 P2, 3 P3. Calls go down (MAIN to any, P3 to P1, P1 to P2), with
// now and then one that recurses until the depth limit stops it.
inline std::string Statement(Choices& c, int depth, int procedure) {
  const auto expression = [&] { return Expression(c, 1 + static_cast<int>(c.Below(3))); };
  // Arguments split at commas end at the first ")": mostly without brackets.
  const auto argument = [&] { return Expression(c, 1 + static_cast<int>(c.Below(2)), c.Below(10) != 0); };
  switch (depth <= 0 ? c.Below(4) : c.Below(22)) {
    case 0:
      return std::string(c.Pick(kVariables)) + " := " + expression() + ";\n";
    case 1:
      return std::string(c.Pick(kVariables)) + " := RANDOM(" + std::to_string(2 + c.Below(20)) + ")" +
             std::string(c.Pick(kOperators)) + expression() + ";\n";
    case 2:
      return "SHOWN := " + expression() + ";\n";  // not a variable: each dialect's own rule
    case 3: {
      constexpr std::array<std::string_view, 8> kBullet = {"SETX",     "SETY",     "SETANGLE",     "SETSPEED",
                                                           "SETIDOUX", "SETIDOUY", "SETPICTUREID", "SETX"};
      return std::string(c.Pick(kBullet)) + "(" + expression() + ");\n";
    }
    case 4:
    case 5:
      return "IF " + Condition(c) + " THEN " + Statement(c, 0, procedure);
    case 6: {
      std::string block = "IF " + Condition(c) + " THEN BEGIN\n";
      for (std::uint32_t k = 0, n = 1 + c.Below(3); k < n; ++k) block += Statement(c, depth - 1, procedure);
      return block + "END;\n";
    }
    case 7: {
      std::string loop = "FOR " + std::string(c.Pick(kVariables)) + " := " + Expression(c, 1, true) + " TO " +
                         Expression(c, 1, true) + " DO BEGIN\n";
      for (std::uint32_t k = 0, n = 1 + c.Below(2); k < n; ++k) loop += Statement(c, depth - 1, procedure);
      return loop + "END;\n";
    }
    case 8:
    case 9: {
      const bool recurse = c.Below(16) == 0;
      const int callee = recurse          ? procedure
                         : procedure == 0 ? 1 + static_cast<int>(c.Below(3))
                         : procedure == 3 ? 1
                         : procedure == 1 ? 2
                                          : -1;
      if (callee == 0) return "MAIN;\n";
      if (callee == 1) return "P1(" + argument() + (c.Below(2) ? "," + argument() : "") + ");\n";
      if (callee == 2) return "P2;\n";
      if (callee == 3) return "P3(" + argument() + ");\n";
      return "SETX(" + expression() + ");\n";
    }
    case 10:
      return "MOVE(" + argument() + "," + argument() + ");\n";
    case 11:
      return "BU01(" + argument() + "," + argument() + "," + argument() + ");\n";
    case 12:
      return "BU21(" + argument() + "," + argument() + ",COUNT,GETANGLETOPLAYER,2,60,90,1+1,15);\n";
    case 13:
      return "CREATEBULLET(P2," + argument() + "," + argument() + "," + argument() + ");\n";
    case 14:
      return "SETBACKGRAPHIC1(" + argument() + "," + argument() + "," + argument() + ");\n";
    case 15:
      return c.Below(2) ? "EXIT;\n" : "NOMORESCRIPT;\n";
    case 16:
      return c.Below(3) == 0 ? "GOTO(" + std::to_string(c.Below(12)) + ");\n"
                             : "SETY(" + expression() + ");\n";
    case 17:
      return "SETSE(" + std::to_string(c.Below(4)) + ");\n";
    case 18:
      return "REWRITE(" + std::to_string(c.Below(10)) + ");\n";
    case 19:
      return c.Below(2) ? "SETMAINCOUNT(" + std::to_string(c.Below(5)) + ");\n" : "CREATEENEMY(P1);\n";
    case 20:
      return "MOVETO(" + argument() + "," + argument() + "," + argument() + ");\n";
    default:
      return "SETX(" + expression() + std::string(c.Pick(kOdd)) + ");\n";
  }
}

// A stage file of four procedures: MAIN with its variables, P1 with parameters, P2 with a local
// TIME (hidden from bullets by the stage's TIME), P3 calling P1 with a local RANK (which hides
// the difficulty in every dialect).
inline std::string Script(Choices& c) {
  std::string source =
      "TYPE\nPROCEDURE MAIN;\nPROCEDURE P1(X, Y: SINGLE);\nPROCEDURE P2;\nPROCEDURE P3(N: SINGLE);\nEND;\n"
      "IMPLEMENTATION\n";
  const auto body = [&](int procedure, int statements) {
    std::string text = "BEGIN\n";
    for (int k = 0; k < statements; ++k) text += Statement(c, 2, procedure);
    return text + "END;\n";
  };
  const auto locals = [](std::initializer_list<const char*> names) {
    std::string text = "VAR";
    for (const char* name : names) text += std::string(" ") + name + ": SINGLE;\n";
    return text;
  };
  source +=
      "PROCEDURE MAIN;\n" + locals({"A", "B", "I", "N", "X"}) + body(0, 2 + static_cast<int>(c.Below(10)));
  source += "PROCEDURE P1(X, Y: SINGLE);\n" + locals({"A", "I"}) + body(1, 1 + static_cast<int>(c.Below(5)));
  source += "PROCEDURE P2;\n" + locals({"TIME", "B", "I"}) + body(2, 1 + static_cast<int>(c.Below(4)));
  source += "PROCEDURE P3(N: SINGLE);\n" + locals({"A", "B", "I", "RANK"}) +
            body(3, 1 + static_cast<int>(c.Below(3)));
  return source;
}

// The differential check of one input. Its first byte chooses: structured (a generated script
// and expressions) or raw (the rest is a script file, and each of its lines an expression).
inline std::string CheckInput(const std::uint8_t* data, std::size_t size, Roads roads = Roads::Both) {
  if (size == 0) return {};
  if (data[0] % 2 == 1) {
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> expressions;
    for (std::size_t start = 0; start < text.size() && expressions.size() < 32;) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      expressions.emplace_back(UpperCaseScript(text.substr(start, end - start)));
      start = end + 1;
    }
    return FirstDifference(text, expressions, roads);
  }
  Choices choices(data + 1, size - 1);
  const std::string source = Script(choices);
  std::vector<std::string> expressions;
  for (std::uint32_t k = 0, n = 4 + choices.Below(12); k < n; ++k)
    expressions.push_back(Expression(choices, 3));
  return FirstDifference(source, expressions, roads);
}

// A structured input from a seed, for the test's own runs.
inline std::vector<std::uint8_t> SeededInput(std::uint32_t seed, std::size_t size = 4000) {
  std::mt19937 generator(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(generator());
  bytes[0] = 0;
  return bytes;
}

}  // namespace differential
