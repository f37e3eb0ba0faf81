/*
 * Steps through a procedure's statements by index, letting each one's result choose the next, and
 * turns script errors into a report and a false or empty result for the caller. Run counts the
 * walk and catches errors; Walk presets the FOR variables, then picks the compiled, prepared or
 * text loop. A statement given to the host may come back here for control or a call, and a call
 * re-enters Walk through WalkCallee. Nested walks share the fields that hold the current
 * statement, so each saves them first and has them put back however it ends.
 */
#include "lang/Walker.h"

#include <atomic>

#include "lang/Restore.h"
#include "lang/ScriptNumbers.h"

namespace {

// Read once, in the constructor: changing it leaves existing walkers as they are. Relaxed order is
// enough because no other data is published through the flag.
std::atomic<bool> TextsInNewWalkers{false};

}  // namespace

// An error rising through nested calls meets this in each walk's catch. The catches hold it by
// reference and rethrow the same object, so the place noted first survives to the report.
void ScriptWalker::LocateError(ScriptError& error, const TSecondStringList2& procedure, std::size_t index) {
  if (error.Located()) return;  // the innermost procedure already said where
  const TStatementList& statements = *procedure.Statements;
  error.Locate(procedure.SourceFile, procedure.Name, static_cast<int>(index),
               index < statements.size() ? statements[index] : std::string(), statements.PlaceAt(index));
}

ScriptWalker::ScriptWalker(ScriptHost& host, const DialectRules& rules, const TProcedureTable& procedures,
                           TVariableList* ownVariables)
    : OwnVariables(ownVariables),
      Host(host),
      Rules(rules),
      Procedures(procedures),
      Evaluator(host, rules.Expressions) {
  // Done in the body because Shortcut_ is declared after Evaluator and is constructed only after
  // it.
  Evaluator.SetShortcut(&Shortcut_);
  if (TextsInNewWalkers.load(std::memory_order_relaxed)) UsePreparedStatements(false);
}

void ScriptWalker::ReadTextsInNewWalkers(bool text) {
  TextsInNewWalkers.store(text, std::memory_order_relaxed);
}

// Both switches must move together: with the shortcut left in place, expressions would still go to
// their prepared forms while statements were read from text.
void ScriptWalker::UsePreparedStatements(bool use) {
  Prepared = use;
  Evaluator.SetShortcut(use ? &Shortcut_ : nullptr);
}

bool ScriptWalker::Run(const TSecondStringList2& procedure) {
  return Run(procedure, Rules.FirstIndex);
}

bool ScriptWalker::Run(const TSecondStringList2& procedure, int firstIndex, bool forPreset) {
  // Only the outermost walk starts a new count. A Run begun by a command inside another walk adds
  // to the same total, so nesting cannot stretch the statement limit.
  if (ActiveWalks == 0) {
    StatementsRun = 0;
    RanAway_ = false;
  }
  Restore<int> walks(ActiveWalks);
  ++ActiveWalks;
  try {
    Walk(procedure, firstIndex, forPreset);
    return true;
  } catch (ScriptError& error) {
    // The count tells a runaway from any other script error, since it passes the limit only when
    // FailStatementLimit is about to throw. No location is added here: Walk and ForPreset have
    // already done that.
    if (StatementsRun > StatementLimit) RanAway_ = true;
    ReportScriptError(error);
    return false;
  }
}

bool ScriptWalker::PresetLoops(const TSecondStringList2& procedure) {
  try {
    ForPreset(procedure);
    return true;
  } catch (ScriptError& error) {
    ReportScriptError(error);
    return false;
  }
}

// Hands the statement's result back without following it: a jump comes out as its target index and
// nothing more is run. There is no FOR preset, and the statement itself is not counted, though
// those of a procedure it calls are. An index past the end gives nothing and reports nothing.
std::optional<int> ScriptWalker::RunSingle(const TSecondStringList2& procedure, std::size_t index) {
  const TStatementList& statements = *procedure.Statements;
  if (index >= statements.size()) return std::nullopt;
  if (ActiveWalks == 0) {
    StatementsRun = 0;
    RanAway_ = false;
  }
  Restore<int> walks(ActiveWalks);
  Restore<int> current(CurrentIndex);
  Restore<PreparedStatement*> prepared(Current);
  Restore<const char*> preparedText(CurrentText);
  Restore<const TStatementList*> preparedList(CurrentList);
  Restore<std::uint64_t> preparedRevision(CurrentRevision);
  ++ActiveWalks;
  CurrentIndex = static_cast<int>(index);
  try {
    if (Prepared)
      EnterPrepared(PreparedStatementsOf(procedure), statements, index);  // following the statements
    // PreparedFor recognises a statement by the address and length of its text, so the list's own
    // string must be passed here, not a copy.
    return Host.ExecuteLine(statements[index]);
  } catch (ScriptError& error) {
    if (StatementsRun > StatementLimit) RanAway_ = true;
    LocateError(error, procedure, index);
    ReportScriptError(error);
    return std::nullopt;
  }
}

void ScriptWalker::ForPreset(const TSecondStringList2& procedure) {
  const TStatementList& statements = *procedure.Statements;
  if (Prepared) {
    PreparedProcedure& prepared = PreparedStatementsOf(procedure);
    // By index: nothing run here changes statements, but the list is read afresh all the same.
    for (std::size_t k = 0; k < prepared.Loops().size(); ++k) {
      const std::size_t i = prepared.Loops()[k];
      try {
        PresetLoopPrepared(prepared.At(i));
      } catch (ScriptError& error) {
        LocateError(error, procedure, i);
        throw;
      }
    }
    return;
  }
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (!BeginsLoop(statements[i])) continue;
    try {
      const std::string_view group = FieldBetweenView(statements[i], "(", ")", 1);
      TSecondSingle* variable = FindVariable(CommaField(group, 1));
      if (!variable) continue;  // a FOR that runs reports the missing variable itself
      variable->Value = Evaluate(CommaField(group, 2));
    } catch (ScriptError& error) {
      LocateError(error, procedure, i);
      throw;
    }
  }
}

void ScriptWalker::Walk(const TSecondStringList2& procedure, int firstIndex, bool forPreset) {
  Restore<int> current(CurrentIndex);
  Restore<PreparedStatement*> prepared(Current);
  Restore<const char*> preparedText(CurrentText);
  Restore<const TStatementList*> preparedList(CurrentList);
  Restore<std::uint64_t> preparedRevision(CurrentRevision);
  // The FOR preset; most procedures have no loop, and the prepared ones know it.
  if (forPreset && (!Prepared || !PreparedStatementsOf(procedure).Loops().empty())) ForPreset(procedure);
  if (Prepared) {
    // A walk begun while the evaluator's Depth is not zero takes the prepared loop even when
    // commands are bound.
    if (Bound.Rows && Evaluator.Depth == 0)
      WalkCompiled(procedure, firstIndex);
    else
      WalkPrepared(procedure, firstIndex);
    return;
  }
  const TStatementList& statements = *procedure.Statements;
  const auto count = static_cast<long>(statements.size());
  // One before the start, because the loop's first turn adds one: a first index of 1 gives 0 here
  // and 1 in the loop.
  long i = static_cast<long>(firstIndex) - 1;
  int result = kNextStatement;
  for (;;) {
    const long from = i;
    i = result >= 0 ? result : i + 1;
    if (i >= count) {
      // Running off the end in sequence is a normal finish; only a jump is put to the dialect's
      // rule. Under EndsWalk the call simply returns and the walk ends.
      if (result >= 0) PastEnd(procedure, i, from);
      return;
    }
    CurrentIndex = static_cast<int>(i);
    try {
      // Counted before execution and inside the try, so that the error gets a location. With the
      // default limit, statement 1,000,000 still runs and the next one throws.
      if (++StatementsRun > StatementLimit) FailStatementLimit();
      result = Host.ExecuteLine(statements[i]);
    } catch (ScriptError& error) {
      LocateError(error, procedure, static_cast<std::size_t>(i));
      throw;
    }
    if (result == kLeaveProcedure) return;
    if (result < 0) result = kNextStatement;
    if (i == count - 1) return;  // the walk ends after the last statement, whatever it returned
  }
}

// Follows the same index rules as the text loop in Walk, so a change to the flow of one must be
// made in the other. The statement count is taken once, before the loop.
void ScriptWalker::WalkPrepared(const TSecondStringList2& procedure, int firstIndex) {
  const TStatementList& statements = *procedure.Statements;
  PreparedProcedure& entries = PreparedStatementsOf(procedure);
  const PreparedProcedure::Slot* slots = entries.Slots();
  const auto count = static_cast<long>(statements.size());
  long i = static_cast<long>(firstIndex) - 1;
  int result = kNextStatement;
  CurrentList = &statements;  // nested walks put it back when they end
  for (;;) {
    const long from = i;
    i = result >= 0 ? result : i + 1;
    if (i >= count) {
      if (result >= 0) PastEnd(procedure, i, from);
      return;
    }
    CurrentIndex = static_cast<int>(i);
    try {
      if (++StatementsRun > StatementLimit) FailStatementLimit();
      const PreparedProcedure::Slot& slot = slots[i];
      Current = slot.Entry;
      CurrentText = slot.Text.data();
      // Noted before the host runs: if the command changes the list, CurrentUnchanged turns false
      // at once and later argument reads fall back to the statement text.
      CurrentRevision = statements.Revision();
      // Without JumpsFirst the dialect may test other rows ahead of the jumps, so even GOTO and IF
      // must then go through ExecuteLine.
      const PreparedStatement::JumpKind jump =
          JumpsFirst ? slot.Entry->Jump() : PreparedStatement::JumpKind::None;
      if (jump == PreparedStatement::JumpKind::If) {
        result = ExecuteIf(*slot.Entry);
      } else if (jump == PreparedStatement::JumpKind::Goto) {
        result = Jump(slot.Entry->Control().Group2);
      } else {
        result = Host.ExecuteLine(slot.Text);
        // Only a dialect's command can change a statement of the list (a boss rewrites one).
        entries.Follow(statements);
        // Follow may have changed the slots, so the pointer is fetched again and the reference
        // taken above is not used past this point.
        slots = entries.Slots();
      }
    } catch (ScriptError& error) {
      LocateError(error, procedure, static_cast<std::size_t>(i));
      throw;
    }
    if (result == kLeaveProcedure) return;
    if (result < 0) result = kNextStatement;
    if (i == count - 1) return;  // the walk ends after the last statement, whatever it returned
  }
}

// The error is placed at the statement that jumped, as the target has no text to show: a jump from
// 4 to 12 in a list of 10 is reported at 4. It is thrown outside the loops' try blocks, so it must
// be located here.
void ScriptWalker::PastEnd(const TSecondStringList2& procedure, long index, long from) const {
  if (Rules.JumpPastEnd != PastEndRule::IsScriptError) return;
  ScriptError error("jump to statement " + std::to_string(index) + " past the end of the procedure");
  LocateError(error, procedure, static_cast<std::size_t>(from));
  throw error;
}

void ScriptWalker::FailStatementLimit() const {
  throw ScriptError("more than " + std::to_string(StatementLimit) +
                    " statements in one walk: a loop without end? The enemy, bullet or MAIN that ran it "
                    "stops its script until the stage loads again");
}

int ScriptWalker::JumpTarget(std::string_view text) const {
  const auto target = ReadIntegerLiteral(text);
  if (!target) throw ScriptError("unreadable statement number");
  // Negative numbers are result codes to the walk: a target of -5 would otherwise be taken for
  // kLeaveProcedure.
  if (*target < 0) throw ScriptError("negative statement number");
  return *target;
}

TSecondSingle* ScriptWalker::FindVariable(std::string_view name) const {
  // There is no fallback to the dialect's own table: during a call, a name missing from the local
  // list counts as not found.
  if (CurrentLocals) return CurrentLocals->Find(name);
  return OwnVariables ? OwnVariables->Find(name) : nullptr;
}

int ScriptWalker::ExecuteControlText(Control control, std::string_view statement) {
  switch (control) {
    case Control::Goto:
      return JumpTarget(FieldBetweenView(statement, "(", ")", 2));
    case Control::If: {
      if (CheckCondition(FieldBetweenView(statement, "IF ", "(", 1))) {
        return Rules.IfTrueTakesFirstGroup ? JumpTarget(FieldBetweenView(statement, "(", ")", 1))
                                           : kNextStatement;
      }
      const int target = JumpTarget(FieldBetweenView(statement, "(", ")", 2));
      // Preparation always points forwards; backwards means the guarded block had no end.
      if (target <= CurrentIndex) throw ScriptError("IF without a balanced block end");
      return target;
    }
    case Control::For: {
      const std::string_view head = FieldBetweenView(statement, "(", ")", 1);
      const std::string_view jumps = FieldBetweenView(statement, "(", ")", 2);
      TSecondSingle* variable = FindVariable(CommaField(head, 1));
      if (!variable) throw ScriptError("FOR variable does not exist");
      if (Evaluate(CommaField(head, 3)) > variable->Value) {
        variable->Value += 1.0f;
        return JumpTarget(CommaField(jumps, 1));
      }
      const int after = JumpTarget(CommaField(jumps, 2));
      if (after <= CurrentIndex) throw ScriptError("FOR without a balanced block end");
      return after;
    }
    case Control::EndMarker:
      return JumpTarget(FieldBetweenView(statement, "(", ")", 1));
    case Control::Exit:
      return kLeaveProcedure;
    case Control::Assign: {
      const std::size_t at = statement.find(":=");
      if (at == std::string_view::npos) return kNotThisCommand;
      TSecondSingle* variable = FindVariable(statement.substr(0, at));
      if (!variable) {
        // Either way the expression is left unevaluated, so an error in it is not raised. Falling
        // through lets the table's following rows try the statement.
        return Rules.UnknownAssignmentTarget == UnknownTargetRule::EndsStatement ? kNextStatement
                                                                                 : kNotThisCommand;
      }
      std::string_view expression = statement.substr(at + 2);
      expression = expression.substr(0, expression.find(';'));
      variable->Value = Evaluate(expression);
      return kNextStatement;
    }
    case Control::None:
      break;
  }
  return kNotThisCommand;
}

int ScriptWalker::CallProcedureText(std::string_view statement) {
  const std::size_t open = statement.find('(');
  const std::string_view name =
      open != std::string_view::npos ? statement.substr(0, open) : statement.substr(0, statement.find(';'));
  const TSecondStringList2* callee = Procedures.Find(name);
  if (!callee) return kNextStatement;  // "BEGIN;", "END;", ELSE and unknown names do nothing
  // Tested before the arguments are bound, so a refused call leaves the callee's locals untouched.
  if (CallDepth >= CallDepthLimit) throw ScriptError("procedure calls nested too deeply");

  // Arguments are evaluated in the caller's context and bound by position; extra ones are dropped
  // (and not evaluated). "P()" passes nothing.
  if (open != std::string_view::npos) {
    const std::string_view group = FieldBetweenView(statement, "(", ")", 1);
    if (!group.empty()) {
      // The list belongs to the procedure, not to the single call: locals without an argument are
      // left as they were, and a recursive call writes to the same variables as the call around
      // it.
      TVariableList& locals = *callee->Locals;
      const auto arguments = SplitFields(group, ',');
      for (std::size_t k = 0; k < arguments.size() && k < locals.Count(); ++k) {
        locals.At(k).Value = Evaluate(arguments[k]);
      }
    }
  }

  return WalkCallee(*callee);
}

// The locals are switched only now, after the arguments were evaluated, yet before Walk, whose FOR
// preset must find the callee's variables. EXIT in the callee ends just that inner walk; the
// caller goes on with its next statement.
int ScriptWalker::WalkCallee(const TSecondStringList2& callee) {
  Restore<TVariableList*> locals(CurrentLocals);
  Restore<int> depth(CallDepth);
  CurrentLocals = callee.Locals.get();
  ++CallDepth;
  Walk(callee, 0);
  return kNextStatement;
}

std::string_view ScriptLine::BalancedInner() const {
  if (PreparedStatement* prepared = Walker.PreparedFor(Text)) {
    // The same offsets in the text being executed, which equals the prepared text.
    const std::string_view inner = prepared->BalancedInner();
    return Text.substr(static_cast<std::size_t>(inner.data() - prepared->Text().data()), inner.size());
  }
  const std::size_t open = Text.find('(');
  if (open == std::string_view::npos) return {};
  const auto close = MatchingBracket(Text, open);
  if (!close) return {};
  return Text.substr(open + 1, *close - open - 1);
}

float ScriptWalker::EvaluateBalancedInner(std::string_view statement) {
  // Through the prepared part while the statement is the one prepared, unchanged under way.
  if (PreparedStatement* prepared = PreparedFor(statement); prepared && CurrentUnchanged())
    return EvaluatePart(*prepared, prepared->BalancedInnerPart());
  return Evaluate(ScriptLine(*this, statement).BalancedInner());
}

std::string_view ScriptLine::Argument(std::size_t k) const {
  if (PreparedStatement* prepared = Walker.PreparedFor(Text); prepared && Walker.CurrentUnchanged()) {
    // The fields were split once; the same offsets in the text being executed.
    const std::vector<std::string_view>& fields = prepared->ArgumentFields();
    if (k >= fields.size()) return {};
    const std::string_view field = fields[k];
    // A view without data has no position in the prepared text, so no offset can be computed from
    // it.
    if (!field.data()) return field;
    return Text.substr(static_cast<std::size_t>(field.data() - prepared->Text().data()), field.size());
  }
  const auto arguments = Arguments();
  return k < arguments.size() ? arguments[k] : std::string_view();
}

std::int32_t ScriptLine::IntegerArgument(std::size_t k) const {
  const auto value = ReadIntegerLiteral(Argument(k));
  // The message counts from one: k = 0 is reported as argument 1.
  if (!value) Fail("integer argument " + std::to_string(k + 1) + " is not an integer");
  return *value;
}

// Unlike IntegerArgument, this takes names and arithmetic, because the text is evaluated first. A
// value of 2.5 gives 2, and 3.5 gives 4.
std::int32_t ScriptLine::RoundedArgument(std::size_t k) const {
  return RoundToInteger(EvaluateArgument(k));
}
