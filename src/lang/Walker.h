// The statement walker shared by every script dialect. It runs a prepared procedure by index,
// executes the control statements (GOTO, IF, FOR, END marker, EXIT, assignment, procedure call)
// and hands every other statement to the dialect, whose ExecuteLine is a table of commands tested
// in the order its dialect defines (see RunCommandTable). Script errors end the walk and are
// reported once; the game goes on.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lang/Evaluate.h"
#include "lang/PreparedStatement.h"
#include "lang/ScriptErrors.h"
#include "lang/ScriptText.h"
#include "lang/ScriptValues.h"

// ExecuteLine results: the following statement, leave the procedure, or (k >= 0) statement k.
inline constexpr int kNextStatement = -1;
inline constexpr int kLeaveProcedure = -5;
// A command handler's "not mine": the table goes on with its next test. Never a walk result.
inline constexpr int kNotThisCommand = -2;

enum class UnknownTargetRule { EndsStatement, FallsThrough };  // assignment to a name not found
enum class PastEndRule { EndsWalk, IsScriptError };            // a jump at or past the list's end

// The choices in which the dialects differ. Which control statements a dialect executes, and in
// what order its statements are tested, is its command table.
struct DialectRules {
  EvaluatorRules Expressions;
  UnknownTargetRule UnknownAssignmentTarget = UnknownTargetRule::EndsStatement;
  PastEndRule JumpPastEnd = PastEndRule::IsScriptError;
  int FirstIndex = 0;                  // where a top-level walk starts; called procedures start at 0
  bool IfTrueTakesFirstGroup = false;  // a true IF jumps to its first group (same effect normally)
};

inline constexpr DialectRules kStageRules{{DivisionRule::RoundedQuotient, UnknownFunctionRule::PlainGroup},
                                          UnknownTargetRule::EndsStatement,
                                          PastEndRule::IsScriptError,
                                          0,
                                          false};
inline constexpr DialectRules kEnemyRules{{DivisionRule::Real, UnknownFunctionRule::PlainGroup},
                                          UnknownTargetRule::FallsThrough,
                                          PastEndRule::EndsWalk,
                                          1,
                                          true};
inline constexpr DialectRules kBulletRules{
    {DivisionRule::RoundedQuotient, UnknownFunctionRule::WholeExpressionZero},
    UnknownTargetRule::FallsThrough,
    PastEndRule::EndsWalk,
    0,
    false};

// Bounds that turn runaway scripts into script errors instead of a frozen game. No finite loop a
// stage would write comes near the statement limit (100,000 turns of a five-statement body take
// 800,000), while a loop without end is caught once, within a fraction of a second: the object
// whose walk ran away never walks its script again (ScriptWalker::RanAway).
inline constexpr long kDefaultStatementLimit = 1000000;  // statements per top-level walk
inline constexpr int kDefaultCallDepthLimit = 256;       // nested procedure calls

// What a dialect implements: its statements and its names (GetValue, CallFunction).
class ScriptHost : public ScriptValueSource {
 public:
  // One statement: kNextStatement, kLeaveProcedure or the index of the next statement. Usually
  // `return RunCommandTable(*this, kMyCommands, MyWalker, statement);`.
  virtual int ExecuteLine(std::string_view statement) = 0;
};

// The control statements the walker executes itself, placed in a dialect's table where it tests them.
enum class Control { None, Goto, If, For, EndMarker, Exit, Assign };

class ScriptLine;

class ScriptWalker {
 public:
  // `ownVariables`: the dialect's own variable table (enemies), used when no call is active.
  ScriptWalker(ScriptHost& host, const DialectRules& rules, const TProcedureTable& procedures,
               TVariableList* ownVariables = nullptr);
  // The evaluator keeps a pointer back to this walker.
  ScriptWalker(const ScriptWalker&) = delete;
  ScriptWalker& operator=(const ScriptWalker&) = delete;

  // On (the default): statements run through their prepared forms (PreparedStatement.h), which
  // give exactly what the statement texts give. Off: every statement and expression is read from
  // its text each time, the definition the prepared forms are tested against.
  void UsePreparedStatements(bool use);
  // For the differential runs that hold the game against the definition: every walker made from
  // now on reads its statements from their texts (as UsePreparedStatements(false)).
  static void ReadTextsInNewWalkers(bool text);
  // The prepared form of the statement being executed, when `statement` is that statement.
  [[nodiscard]] PreparedStatement* PreparedFor(std::string_view statement) const {
    return Current && statement.data() == CurrentText && statement.size() == Current->Text().size() ? Current
                                                                                                    : nullptr;
  }
  // Whether no statement of the list being walked was changed since the statement being executed
  // was handed to the dialect: its text is then the prepared one.
  [[nodiscard]] bool CurrentUnchanged() const {
    return CurrentList && CurrentList->Revision() == CurrentRevision;
  }

  // A top-level walk: FOR preset, then the statements from the dialect's first index. A script
  // error is reported and ends the walk (false).
  bool Run(const TSecondStringList2& procedure);
  // `forPreset` false: the caller ran PresetLoops itself (an enemy counts its frame in between).
  bool Run(const TSecondStringList2& procedure, int firstIndex, bool forPreset = true);
  // The FOR preset alone: every FOR variable gets its start value. False on a script error.
  bool PresetLoops(const TSecondStringList2& procedure);
  // Whether the last top-level walk ran past the statement limit: a loop without end. Whoever
  // owns this walker stops walking its script; other users of the procedure go on.
  [[nodiscard]] bool RanAway() const { return RanAway_; }

  // One statement outside a walk (a boss's opening block). Nothing on a script error (reported).
  std::optional<int> RunSingle(const TSecondStringList2& procedure, std::size_t index);

  // Control statements and the procedure call, for command tables.
  int ExecuteControl(Control control, std::string_view statement) {
    if (PreparedStatement* prepared = PreparedFor(statement))
      return ExecutePreparedControl(control, *prepared);
    return ExecuteControlText(control, statement);
  }
  // The same for the statement being executed, through its prepared form (WalkerPrepared.cpp).
  int ExecutePreparedControl(Control control, PreparedStatement& statement);
  int CallProcedure(std::string_view statement) {
    if (PreparedStatement* prepared = PreparedFor(statement)) {
      // "BEGIN;", "END;", ELSE and unknown names do nothing, and every walk meets two of them.
      const PreparedStatement::Parts& parts = prepared->Control();
      if (!parts.Callee && parts.CallTable == &Procedures && parts.CallRevision == Procedures.Revision())
        return kNextStatement;
      return CallPrepared(*prepared);
    }
    return CallProcedureText(statement);
  }
  // The argument of a command, the text inside the first balanced bracket group of the
  // statement being executed, evaluated (ScriptLine::EvaluateBalancedInner).
  [[nodiscard]] float EvaluateBalancedInner(std::string_view statement);

  // The variable an assignment or FOR names: in the current local list while a call is active,
  // otherwise in the dialect's own table (none for the stage).
  [[nodiscard]] TSecondSingle* FindVariable(std::string_view name) const;
  // A name read in an expression, looked up where FindVariable looks: the first step of every
  // dialect's GetValue except the bullet's, which tries its own names first.
  [[nodiscard]] bool LocalValue(std::string_view name, float& value) const {
    if (!CurrentLocals && !OwnVariables) return false;  // the stage between its calls
    const TSecondSingle* variable = FindVariable(name);
    if (!variable) return false;
    value = variable->Value;
    return true;
  }

  [[nodiscard]] float Evaluate(std::string_view expression) { return Evaluator.Evaluate(expression); }
  [[nodiscard]] bool CheckCondition(std::string_view condition) {
    return Evaluator.CheckCondition(condition);
  }
  [[nodiscard]] ScriptEvaluator& GetEvaluator() { return Evaluator; }
  [[nodiscard]] const DialectRules& GetRules() const { return Rules; }
  [[nodiscard]] const TProcedureTable& GetProcedures() const { return Procedures; }

  // Set by a dialect whose ExecuteLine tests the jump rows (GOTO, then IF) before anything else
  // and does nothing more with a statement they claim, as the language has every dialect do:
  // prepared jumps are then run here without asking the dialect.
  void RunJumpsFirst(bool jumpsFirst) { JumpsFirst = jumpsFirst; }

  // Declares that the host's ExecuteLine is exactly RunCommandTable(host, table, *this, statement)
  // for the static table `table` (rows of ScriptCommand<H>). The walker then runs procedures from
  // their compiled form: each statement bound once to the rows that claim it, an IF fused with
  // its jumps, the host's ExecuteLine no longer asked.
  template <class H, class Table>
  void BindCommands(const Table& table);

  void SetStatementLimit(long limit) { StatementLimit = limit; }
  void SetCallDepthLimit(int limit) { CallDepthLimit = limit; }

  // The local list of the procedure being called, or none at the top level.
  TVariableList* CurrentLocals = nullptr;
  TVariableList* OwnVariables = nullptr;

 private:
  // Expressions evaluated while a statement runs come to its prepared form (WalkerPrepared.cpp).
  class Shortcut final : public ExpressionShortcut {
   public:
    explicit Shortcut(ScriptWalker& walker) : Walker(walker) {}
    [[nodiscard]] float Evaluate(ScriptEvaluator& evaluator, std::string_view expression) override;

   private:
    ScriptWalker& Walker;
  };

  // The command table of BindCommands, its rows reached through functions made for its type.
  struct BoundTable {
    const void* Rows = nullptr;
    std::size_t Count = 0;
    Control (*Builtin)(const void* rows, std::size_t row) = nullptr;
    bool (*Claims)(const void* rows, std::size_t row, std::string_view statement) = nullptr;
    int (*Run)(ScriptHost& host, const void* rows, std::size_t row, const ScriptLine& line) = nullptr;
  };

  // Says where a script error happened, unless an inner procedure already did.
  static void LocateError(ScriptError& error, const TSecondStringList2& procedure, std::size_t index);
  void Walk(const TSecondStringList2& procedure, int firstIndex, bool forPreset = true);
  // The walk through the compiled statements of a walker with bound commands (WalkerCompiled.cpp).
  void WalkCompiled(const TSecondStringList2& procedure, int firstIndex);
  [[nodiscard]] const CompiledProgram& ProgramFor(PreparedProcedure& entries,
                                                  const TStatementList& statements);
  [[nodiscard]] CompiledStatement CompileStatement(PreparedStatement& entry, const TStatementList& statements,
                                                   std::size_t index) const;
  // The claiming rows of a compiled statement in order, then the call when none answers.
  int RunRows(const CompiledStatement& statement, std::string_view text);
  // A compiled IF of a name and a number: where it goes.
  template <class Holds>
  [[nodiscard, gnu::always_inline]] int NameIf(const CompiledStatement& statement,
                                               const ExpressionScope& scope, Holds holds) {
    const float left = scope.OperatorNames
                           ? Operand(statement.Left, scope)
                           : statement.Left.Expression->ReadNameAlone(Evaluator.GetNames(), scope.Variables);
    return holds(left, statement.Right.Number) ? statement.TrueTarget : statement.Target;
  }
  [[nodiscard, gnu::always_inline]] float Operand(const CompiledOperand& operand,
                                                  const ExpressionScope& scope) {
    switch (operand.What) {
      case CompiledOperand::Form::Number:
        return operand.Number;
      case CompiledOperand::Form::Name:
        if (!scope.OperatorNames)
          return operand.Expression->ReadNameAlone(Evaluator.GetNames(), scope.Variables);
        break;
      case CompiledOperand::Form::Expression:
        break;
    }
    return operand.Expression->Evaluate(Evaluator, scope);
  }
  // The same walk through the prepared statements: the loop every scripted object runs each frame.
  void WalkPrepared(const TSecondStringList2& procedure, int firstIndex);
  // A jump at or past the end: the end of the walk, or a script error (the dialect's rule).
  void PastEnd(const TSecondStringList2& procedure, long index, long from) const;
  [[noreturn]] void FailStatementLimit() const;
  // Makes statement `index` the one being executed through its prepared form (the entries
  // following the statements).
  void EnterPrepared(PreparedProcedure& entries, const TStatementList& statements, std::size_t index) {
    Current = &entries.At(index);
    CurrentText = statements[index].data();
    CurrentList = &statements;
    CurrentRevision = statements.Revision();
  }
  void ForPreset(const TSecondStringList2& procedure);
  [[nodiscard]] int JumpTarget(std::string_view text) const;
  // The FOR preset of one loop, control statements and calls through the prepared forms
  // (WalkerPrepared.cpp).
  void PresetLoopPrepared(PreparedStatement& statement);
  int ExecuteControlText(Control control, std::string_view statement);
  int CallProcedureText(std::string_view statement);
  int CallPrepared(PreparedStatement& statement);
  // Walks a called procedure, its arguments already given, one call deeper with its own locals.
  int WalkCallee(const TSecondStringList2& callee);
  [[nodiscard]] float EvaluatePart(PreparedStatement& statement, PreparedStatement::ExpressionPart& part) {
    return EvaluatePart(statement, part, Scope());
  }
  [[nodiscard, gnu::always_inline]] float EvaluatePart(PreparedStatement& statement,
                                                       PreparedStatement::ExpressionPart& part,
                                                       const ExpressionScope& scope) {
    if (part.Expression) return part.Expression->Evaluate(Evaluator, scope);
    return EvaluateNewPart(statement, part);
  }
  [[nodiscard]] float EvaluateNewPart(PreparedStatement& statement, PreparedStatement::ExpressionPart& part);
  [[nodiscard]] static int Jump(const PreparedJump& jump) {
    if (jump.Error) throw ScriptError(jump.Error);
    return jump.Target;
  }
  // IF, through its prepared parts: the most common statement of all.
  int ExecuteIf(PreparedStatement& statement) {
    PreparedStatement::Parts& parts = statement.Control();
    bool holds = false;
    if (parts.Comparison >= 0) {
      const ExpressionScope scope = Scope();
      const float left = EvaluatePart(statement, parts.Left, scope);
      const float right = EvaluatePart(statement, parts.Right, scope);
      // "<>", "<=", ">=", "=", "<", ">"
      switch (parts.Comparison) {
        case 0:
          holds = left != right;
          break;
        case 1:
          holds = left <= right;
          break;
        case 2:
          holds = left >= right;
          break;
        case 3:
          holds = left == right;
          break;
        case 4:
          holds = left < right;
          break;
        default:
          holds = left > right;
          break;
      }
    }
    if (holds) return Rules.IfTrueTakesFirstGroup ? Jump(parts.Group1) : kNextStatement;
    const int target = Jump(parts.Group2);
    if (target <= CurrentIndex) throw ScriptError("IF without a balanced block end");
    return target;
  }
  [[nodiscard]] TVariableList* VisibleVariables() const {
    return CurrentLocals ? CurrentLocals : OwnVariables;
  }
  [[nodiscard]] ExpressionScope Scope() const {
    TVariableList* variables = VisibleVariables();
    return {variables, Procedures.HasOperatorNames() || (variables && variables->OperatorNames() != 0)};
  }

  ScriptHost& Host;
  DialectRules Rules;
  const TProcedureTable& Procedures;
  ScriptEvaluator Evaluator;
  long StatementLimit = kDefaultStatementLimit;
  int CallDepthLimit = kDefaultCallDepthLimit;
  long StatementsRun = 0;
  bool RanAway_ = false;
  int ActiveWalks = 0;
  int CallDepth = 0;
  int CurrentIndex = -1;  // statement being executed in the innermost walk
  bool Prepared = true;
  bool JumpsFirst = false;
  PreparedStatement* Current = nullptr;         // prepared form of that statement
  const char* CurrentText = nullptr;            // and where its text lies
  const TStatementList* CurrentList = nullptr;  // the list it belongs to, at this revision
  std::uint64_t CurrentRevision = 0;
  Shortcut Shortcut_{*this};
  BoundTable Bound;
};

// The statement a command handler is given, with the readers commands use for their arguments.
class ScriptLine {
 public:
  ScriptLine(ScriptWalker& walker, std::string_view text) : Walker(walker), Text(text) {}

  ScriptWalker& Walker;
  std::string_view Text;

  // The n-th parenthesised group (FieldBetween with "(" and ")").
  [[nodiscard]] std::string_view Group(int n = 1) const { return FieldBetweenView(Text, "(", ")", n); }
  // The text inside the first balanced bracket group; "" when there is none.
  [[nodiscard]] std::string_view BalancedInner() const;
  // Evaluate(BalancedInner()): a command's one argument.
  [[nodiscard]] float EvaluateBalancedInner() const { return Walker.EvaluateBalancedInner(Text); }
  // The first group's fields split at every comma; argument k (0-based) is "" when missing.
  [[nodiscard]] std::vector<std::string_view> Arguments() const { return SplitFields(Group(1), ','); }
  [[nodiscard]] std::string_view Argument(std::size_t k) const;

  [[nodiscard]] float Evaluate(std::string_view expression) const { return Walker.Evaluate(expression); }
  [[nodiscard]] float EvaluateArgument(std::size_t k) const { return Evaluate(Argument(k)); }
  // An integer literal argument; a script error when unreadable.
  [[nodiscard]] std::int32_t IntegerArgument(std::size_t k) const;
  // An expression argument rounded to the nearest integer, halves to even.
  [[nodiscard]] std::int32_t RoundedArgument(std::size_t k) const;

  [[noreturn]] void Fail(const std::string& reason) const { throw ScriptError(reason); }
};

// How a statement is matched to a table entry.
enum class Match { Prefix, Contains };

// One row of a dialect's command table: a keyword and either a control statement the walker
// executes or the dialect's own handler. A handler returns kNextStatement, kLeaveProcedure, a
// statement index, or kNotThisCommand to let the following rows try.
template <class Host>
struct ScriptCommand {
  std::string_view Keyword;
  Match Test = Match::Prefix;
  Control Builtin = Control::None;
  int (Host::*Handler)(const ScriptLine&) = nullptr;
};

// One table from leading rows and the dialect's own, keeping their order.
template <class Host, std::size_t N, std::size_t M>
[[nodiscard]] constexpr std::array<ScriptCommand<Host>, N + M> JoinRows(
    const std::array<ScriptCommand<Host>, N>& first, const std::array<ScriptCommand<Host>, M>& second) {
  std::array<ScriptCommand<Host>, N + M> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = first[i];
  for (std::size_t i = 0; i < M; ++i) rows[N + i] = second[i];
  return rows;
}
// The rows every dialect begins its table with: jumps and conditions are tested first.
template <class Host>
[[nodiscard]] constexpr std::array<ScriptCommand<Host>, 2> JumpRows() {
  return {{{"GOTO", Match::Prefix, Control::Goto}, {"IF ", Match::Prefix, Control::If}}};
}
// The rows of a dialect that executes its loops (enemies, bullets): the jumps, then the FOR
// head, its END marker and EXIT, in that order.
template <class Host>
[[nodiscard]] constexpr std::array<ScriptCommand<Host>, 5> LoopingControlRows() {
  return JoinRows<Host>(JumpRows<Host>(), std::array<ScriptCommand<Host>, 3>{{
                                              {"FOR(", Match::Prefix, Control::For},
                                              {"END(", Match::Prefix, Control::EndMarker},
                                              {"EXIT;", Match::Prefix, Control::Exit},
                                          }});
}
// The assignment row, placed where each dialect tests it.
template <class Host>
[[nodiscard]] constexpr ScriptCommand<Host> AssignmentRow() {
  return {":=", Match::Contains, Control::Assign};
}

// Whether a row's keyword test holds for the statement (its handler may still pass it on).
template <class Host>
[[nodiscard]] bool RowMatches(const ScriptCommand<Host>& command, std::string_view statement) {
  return command.Test == Match::Prefix ? StartsWithKeyword(command.Keyword, statement)
                                       : statement.find(command.Keyword) != std::string_view::npos;
}

// Tries the rows in order; kNotThisCommand when no row claims the statement. A statement being
// walked remembers which rows claim it, by where the rows lie: the table (an array, or a span
// over one) must be static.
template <class Host, class Table>
[[nodiscard]] int TryCommandTable(Host& host, const Table& table, ScriptWalker& walker,
                                  std::string_view statement) {
  constexpr std::size_t kMaxRememberedRows = 64;
  if (PreparedStatement* prepared = walker.PreparedFor(statement);
      prepared && table.size() <= kMaxRememberedRows) {
    const auto claims = [&](std::size_t r) { return RowMatches(table[r], statement); };
    for (std::uint64_t rows = prepared->Rows(std::data(table), table.size(), claims); rows != 0;
         rows &= rows - 1) {
      const ScriptCommand<Host>& command = table[static_cast<std::size_t>(std::countr_zero(rows))];
      const int result = command.Builtin != Control::None
                             ? walker.ExecutePreparedControl(command.Builtin, *prepared)
                             : (host.*command.Handler)(ScriptLine(walker, statement));
      if (result != kNotThisCommand) return result;
    }
    return kNotThisCommand;
  }
  const ScriptLine line(walker, statement);
  for (const auto& command : table) {
    if (!RowMatches(command, statement)) continue;
    const int result = command.Builtin != Control::None ? walker.ExecuteControl(command.Builtin, statement)
                                                        : (host.*command.Handler)(line);
    if (result != kNotThisCommand) return result;
  }
  return kNotThisCommand;
}

template <class H, class Table>
void ScriptWalker::BindCommands(const Table& table) {
  using Row = ScriptCommand<H>;
  static_assert(std::is_same_v<std::remove_cv_t<std::remove_reference_t<decltype(table[0])>>, Row>);
  constexpr std::size_t kMaxRememberedRows = 64;  // as TryCommandTable
  if (table.size() > kMaxRememberedRows) return;
  Bound.Rows = std::data(table);
  Bound.Count = table.size();
  Bound.Builtin = [](const void* rows, std::size_t row) {
    return static_cast<const Row*>(rows)[row].Builtin;
  };
  Bound.Claims = [](const void* rows, std::size_t row, std::string_view statement) {
    return RowMatches(static_cast<const Row*>(rows)[row], statement);
  };
  Bound.Run = [](ScriptHost& host, const void* rows, std::size_t row, const ScriptLine& line) {
    return (static_cast<H&>(host).*static_cast<const Row*>(rows)[row].Handler)(line);
  };
}

// A dialect's ExecuteLine: its table, then a procedure call for a statement no row claims.
template <class Host, class Table>
[[nodiscard]] int RunCommandTable(Host& host, const Table& table, ScriptWalker& walker,
                                  std::string_view statement) {
  const int result = TryCommandTable(host, table, walker, statement);
  return result != kNotThisCommand ? result : walker.CallProcedure(statement);
}
