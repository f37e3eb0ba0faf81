// The walk of a walker whose dialect bound its command table (ScriptWalker::BindCommands): each
// procedure's statements are compiled once per table into what runs them (the rows that claim
// each statement, an IF's condition and jumps, a GOTO's target), and the walk runs that. Every
// statement does exactly what the command table does with its prepared form, in the same order,
// with the same script errors; anything unusual (an unreadable jump, a block without an end) is
// left to the table itself.
#include <algorithm>

#include "lang/Walker.h"

namespace {

constexpr std::uint8_t kNeverHolds = 6;

bool Compare(std::uint8_t comparison, float left, float right) {
  // "<>", "<=", ">=", "=", "<", ">"
  switch (comparison) {
    case 0:
      return left != right;
    case 1:
      return left <= right;
    case 2:
      return left >= right;
    case 3:
      return left == right;
    case 4:
      return left < right;
    case 5:
      return left > right;
    default:
      return false;
  }
}

CompiledOperand OperandOf(const PreparedExpression& expression) {
  CompiledOperand operand;
  operand.Expression = &expression;
  if (expression.NumberAlone()) {
    operand.What = CompiledOperand::Form::Number;
    operand.Number = expression.Number();
  } else if (expression.NameAlone()) {
    operand.What = CompiledOperand::Form::Name;
  }
  return operand;
}

}  // namespace

CompiledStatement ScriptWalker::CompileStatement(PreparedStatement& entry, const TStatementList& statements,
                                                 std::size_t index) const {
  CompiledStatement compiled;
  compiled.Entry = &entry;
  const std::string_view text = statements[index];
  const BoundTable& bound = Bound;
  compiled.Rows =
      entry.Rows(bound.Rows, bound.Count, [&](std::size_t r) { return bound.Claims(bound.Rows, r, text); });
  if (compiled.Rows == 0) {
    compiled.What = CompiledStatement::Code::Call;
    compiled.Parts = &entry.Control();
    return compiled;
  }
  const Control first = bound.Builtin(bound.Rows, static_cast<std::size_t>(std::countr_zero(compiled.Rows)));
  // What WalkPrepared runs itself for a dialect that tests its jumps first must be what the
  // table's first claiming row is; otherwise the general road keeps WalkPrepared's order.
  const PreparedStatement::JumpKind jump = JumpsFirst ? entry.Jump() : PreparedStatement::JumpKind::None;
  const bool jumpFirst = jump != PreparedStatement::JumpKind::None;
  if (jumpFirst && !(jump == PreparedStatement::JumpKind::If && first == Control::If) &&
      !(jump == PreparedStatement::JumpKind::Goto && first == Control::Goto))
    return compiled;  // General

  PreparedStatement::Parts& parts = entry.Control();
  const auto here = static_cast<std::int32_t>(index);
  if (first == Control::Goto) {
    if (parts.Group2.Error) return compiled;
    compiled.What = CompiledStatement::Code::Goto;
    compiled.Target = parts.Group2.Target;
    return compiled;
  }
  if (first == Control::If) {
    if (parts.Group2.Error || parts.Group2.Target <= here) return compiled;
    if (Rules.IfTrueTakesFirstGroup && parts.Group1.Error) return compiled;
    compiled.Target = parts.Group2.Target;
    compiled.TrueTarget = Rules.IfTrueTakesFirstGroup ? parts.Group1.Target : here + 1;
    if (parts.Comparison >= 0) {
      const char* base = entry.Text().data();
      for (PreparedStatement::ExpressionPart* part : {&parts.Left, &parts.Right})
        if (!part->Expression) part->Expression = entry.ExpressionAt(part->Text, base, true);
      if (!parts.Left.Expression || !parts.Right.Expression) return compiled;
      compiled.Comparison = static_cast<std::uint8_t>(parts.Comparison);
      compiled.Left = OperandOf(*parts.Left.Expression);
      compiled.Right = OperandOf(*parts.Right.Expression);
      compiled.Plain = compiled.Left.What != CompiledOperand::Form::Expression &&
                       compiled.Right.What != CompiledOperand::Form::Expression;
    } else {
      compiled.Comparison = kNeverHolds;
    }
    compiled.What = CompiledStatement::Code::If;
    if (compiled.Comparison != kNeverHolds && compiled.Left.What == CompiledOperand::Form::Name &&
        compiled.Right.What == CompiledOperand::Form::Number)
      compiled.What = static_cast<CompiledStatement::Code>(
          static_cast<std::uint8_t>(CompiledStatement::Code::IfNameNotEqual) + compiled.Comparison);
    return compiled;
  }
  // A command of the dialect's own that no other row claims.
  compiled.What = first == Control::None && std::has_single_bit(compiled.Rows)
                      ? CompiledStatement::Code::Command
                      : CompiledStatement::Code::Rows;
  return compiled;
}

const CompiledProgram& ScriptWalker::ProgramFor(PreparedProcedure& entries,
                                                const TStatementList& statements) {
  entries.Follow(statements);
  if (const CompiledProgram* program = entries.Program(Bound.Rows, Rules.IfTrueTakesFirstGroup))
    return *program;
  auto program = std::make_unique<CompiledProgram>();
  program->Table = Bound.Rows;
  program->IfTrueTakesFirstGroup = Rules.IfTrueTakesFirstGroup;
  program->Statements.reserve(statements.size());
  for (std::size_t i = 0; i < statements.size(); ++i)
    program->Statements.push_back(CompileStatement(entries.At(i), statements, i));
  return entries.Keep(std::move(program));
}

int ScriptWalker::RunRows(const CompiledStatement& statement, std::string_view text) {
  for (std::uint64_t rows = statement.Rows; rows != 0; rows &= rows - 1) {
    const auto row = static_cast<std::size_t>(std::countr_zero(rows));
    const Control control = Bound.Builtin(Bound.Rows, row);
    const int result = control != Control::None ? ExecutePreparedControl(control, *statement.Entry)
                                                : Bound.Run(Host, Bound.Rows, row, ScriptLine(*this, text));
    if (result != kNotThisCommand) return result;
  }
  return CallProcedure(text);
}

void ScriptWalker::WalkCompiled(const TSecondStringList2& procedure, int firstIndex) {
  const TStatementList& statements = *procedure.Statements;
  PreparedProcedure& entries = PreparedStatementsOf(procedure);
  const CompiledStatement* program = ProgramFor(entries, statements).Statements.data();
  std::uint64_t revision = statements.Revision();
  const auto count = static_cast<long>(statements.size());
  ExpressionScope scope = Scope();
  long i = firstIndex;
  CurrentList = &statements;  // nested walks put it back when they end
  // The statement count is kept here and handed back before anything that may walk or fail.
  long run = StatementsRun;
  const long limit = StatementLimit;
  // What a command, a call and the general road see of the statement being executed.
  const auto enter = [&](const CompiledStatement& statement, long index) {
    StatementsRun = run;
    CurrentIndex = static_cast<int>(index);
    Current = statement.Entry;
    CurrentText = statements[static_cast<std::size_t>(index)].data();
    CurrentRevision = revision;
  };
  // The statement after a dialect's command: a jump, the next one, or none (leaving).
  const auto after = [&](int result, long index) -> long {
    if (result == kLeaveProcedure) return -1;
    return result >= 0 ? result : index + 1;
  };
  // After a command, a call or the general road: what ran may have walked (the count), called
  // (the scope) or rewritten a statement of the list (a boss's opening block), which needs the
  // list compiled afresh.
  const auto resume = [&] {
    run = StatementsRun;
    scope = Scope();
    if (statements.Revision() != revision) {
      program = ProgramFor(entries, statements).Statements.data();
      revision = statements.Revision();
    }
  };
  if (i >= count) return;
  for (;;) {
    long next = 0;  // where the walk goes on; -1: it leaves the procedure
    try {
      if (++run > limit) {
        StatementsRun = run;
        CurrentIndex = static_cast<int>(i);
        FailStatementLimit();
      }
      const CompiledStatement& statement = program[i];
      switch (statement.What) {
        case CompiledStatement::Code::If: {
          // Its expressions may reach the prepared forms of the statement being executed.
          if (!statement.Plain) enter(statement, i);
          bool holds = false;
          if (statement.Comparison != kNeverHolds) {
            const float left = Operand(statement.Left, scope);
            const float right = Operand(statement.Right, scope);
            holds = Compare(statement.Comparison, left, right);
          }
          next = holds ? statement.TrueTarget : statement.Target;
          break;
        }
        case CompiledStatement::Code::IfNameNotEqual:
          next = NameIf(statement, scope, [](float a, float b) { return a != b; });
          break;
        case CompiledStatement::Code::IfNameAtMost:
          next = NameIf(statement, scope, [](float a, float b) { return a <= b; });
          break;
        case CompiledStatement::Code::IfNameAtLeast:
          next = NameIf(statement, scope, [](float a, float b) { return a >= b; });
          break;
        case CompiledStatement::Code::IfNameEqual:
          next = NameIf(statement, scope, [](float a, float b) { return a == b; });
          break;
        case CompiledStatement::Code::IfNameBelow:
          next = NameIf(statement, scope, [](float a, float b) { return a < b; });
          break;
        case CompiledStatement::Code::IfNameAbove:
          next = NameIf(statement, scope, [](float a, float b) { return a > b; });
          break;
        case CompiledStatement::Code::Goto:
          next = statement.Target;
          break;
        case CompiledStatement::Code::Command: {
          enter(statement, i);
          const std::string_view text = statements[static_cast<std::size_t>(i)];
          int result = Bound.Run(Host, Bound.Rows, static_cast<std::size_t>(std::countr_zero(statement.Rows)),
                                 ScriptLine(*this, text));
          if (result == kNotThisCommand) result = CallProcedure(text);
          next = after(result, i);
          resume();
          break;
        }
        case CompiledStatement::Code::Call: {
          // "BEGIN;", "END;", ELSE and unknown names do nothing, and every walk meets two of them.
          const PreparedStatement::Parts& parts = *statement.Parts;
          if (!parts.Callee && parts.CallTable == &Procedures &&
              parts.CallRevision == Procedures.Revision()) {
            next = i + 1;
            break;
          }
          enter(statement, i);
          next = after(CallPrepared(*statement.Entry), i);
          resume();
          break;
        }
        case CompiledStatement::Code::Rows:
          enter(statement, i);
          next = after(RunRows(statement, statements[static_cast<std::size_t>(i)]), i);
          resume();
          break;
        case CompiledStatement::Code::General: {
          enter(statement, i);
          const PreparedStatement::JumpKind jump =
              JumpsFirst ? statement.Entry->Jump() : PreparedStatement::JumpKind::None;
          int result = 0;
          if (jump == PreparedStatement::JumpKind::If)
            result = ExecuteIf(*statement.Entry);
          else if (jump == PreparedStatement::JumpKind::Goto)
            result = Jump(statement.Entry->Control().Group2);
          else
            result = Host.ExecuteLine(statements[static_cast<std::size_t>(i)]);
          next = after(result, i);
          resume();
          break;
        }
      }
    } catch (ScriptError& error) {
      StatementsRun = std::max(StatementsRun, run);
      LocateError(error, procedure, static_cast<std::size_t>(i));
      throw;
    }
    if (next < 0) break;        // leaving the procedure
    if (i == count - 1) break;  // the walk ends after the last statement, whatever it returned
    if (next >= count) {        // a jump at or past the end
      StatementsRun = run;
      PastEnd(procedure, next, i);
      return;
    }
    i = next;
  }
  StatementsRun = run;
}
