// Statements as the walker meets them, each read once per text: the rows of a command table that
// claim it, the parts of its control statement or call, and the prepared expressions of its
// parts. An entry keeps its own copy of the text and serves that exact text only, so a statement
// rewritten at run time (a boss's opening block) simply gets a new entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lang/PreparedExpression.h"
#include "lang/ScriptText.h"
#include "lang/ScriptValues.h"

// A statement number read from the text: the number, or the script error reading it gives.
struct PreparedJump {
  std::int32_t Target = 0;
  const char* Error = nullptr;
};

// A variable name and the variable it named in the list last asked. Exact: lists, and the states
// of one list as names are added, are told apart by serial.
struct PreparedVariable {
  std::string_view Name;
  std::uint64_t ListSerial = 0;
  bool Asked = false;
  TSecondSingle* Variable = nullptr;

  [[nodiscard]] TSecondSingle* Find(TVariableList* list);
};

class PreparedStatement {
 public:
  explicit PreparedStatement(std::string text);
  // Views into the text it owns: never copied or moved.
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  [[nodiscard]] const std::string& Text() const { return Text_; }

  // The jump the statement begins with, as the jump rows of a command table read it ("GOTO",
  // else "IF "): what a dialect that tests them first (ScriptWalker::RunJumpsFirst) does with it.
  enum class JumpKind : std::uint8_t { None, Goto, If };
  [[nodiscard]] JumpKind Jump() const { return Jump_; }

  // Bit r is set when row r of the table claims the statement by its keyword (`claims`(r)),
  // worked out once per table. Tables are static arrays of at most 64 rows, told apart by address.
  template <class Claims>
  [[nodiscard]] std::uint64_t Rows(const void* table, std::size_t count, Claims claims) {
    if (table == FirstTable) return FirstRows;  // a statement is nearly always walked by one dialect
    for (const auto& [key, rows] : RowSets)
      if (key == table) return rows;
    std::uint64_t rows = 0;
    for (std::size_t r = 0; r < count; ++r)
      if (claims(r)) rows |= std::uint64_t{1} << r;
    if (!FirstTable) {
      FirstTable = table;
      FirstRows = rows;
    } else {
      RowSets.emplace_back(table, rows);
    }
    return rows;
  }

  // The prepared expression of a part of the statement, given as a view into `base` (the text
  // being executed); null when the view lies outside it. `unchanged`: the text at `base` is known
  // to be Text() still (no statement was changed since it was handed out), so it is not compared.
  [[nodiscard]] const PreparedExpression* ExpressionAt(std::string_view part, const char* base,
                                                       bool unchanged);

  // An expression part of a control statement: its text, and its prepared form once asked for.
  struct ExpressionPart {
    std::string_view Text;
    const PreparedExpression* Expression = nullptr;
  };
  // The parts of the control statements and of a procedure call, read on first use. Views are
  // into Text().
  struct Parts {
    PreparedJump Group1, Group2;  // GOTO, IF and the END marker
    int Comparison = -1;          // IF: index of its operator in "<>", "<=", ">=", "=", "<", ">"
    ExpressionPart Left, Right;
    PreparedVariable LoopVariable;  // FOR
    ExpressionPart Start, Bound;
    PreparedJump First, After;
    bool Assigns = false;  // assignment
    PreparedVariable Target;
    ExpressionPart Value;
    std::string_view CallName;  // procedure call
    bool HasArguments = false;
    std::vector<ExpressionPart> Arguments;
    const void* CallTable = nullptr;  // the table and its revision the callee was looked up in
    std::size_t CallRevision = 0;
    TSecondStringList2* Callee = nullptr;
  };
  [[nodiscard]] Parts& Control() { return Control_ ? *Control_ : ReadControl(); }

  // The text inside the first balanced bracket group, as ScriptLine::BalancedInner reads it.
  [[nodiscard]] std::string_view BalancedInner();
  // The first group's fields split at every comma, as ScriptLine::Arguments reads them.
  [[nodiscard]] const std::vector<std::string_view>& ArgumentFields() {
    if (!FieldsRead) {
      FieldsRead = true;
      Fields = SplitFields(FieldBetweenView(Text_, "(", ")", 1), ',');
    }
    return Fields;
  }
  // The same as an expression part: a command's argument.
  [[nodiscard]] ExpressionPart& BalancedInnerPart() {
    if (!InnerPart.Expression) InnerPart.Text = BalancedInner();
    return InnerPart;
  }

 private:
  struct Part {
    std::size_t Offset;
    std::size_t Length;
    std::unique_ptr<PreparedExpression> Expression;
  };

  Parts& ReadControl();

  std::string Text_;
  JumpKind Jump_ = JumpKind::None;
  const void* FirstTable = nullptr;
  std::uint64_t FirstRows = 0;
  std::vector<std::pair<const void*, std::uint64_t>> RowSets;  // of any further tables
  std::vector<Part> Parts_;
  std::unique_ptr<Parts> Control_;
  ExpressionPart InnerPart;
  std::vector<std::string_view> Fields;
  bool FieldsRead = false;
  bool BalancedRead = false;
  std::size_t BalancedOffset = 0, BalancedLength = 0;
};

// Whether two statement texts are equal; inline and word by word, because every statement checks
// its entry this way each time it runs and statements are a few dozen bytes.
[[nodiscard]] inline bool SameText(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, q + i, 8);
    if (x != y) return false;
  }
  for (; i < size; ++i)
    if (p[i] != q[i]) return false;
  return true;
}

// An operand of a compiled IF: a number, a name alone, or any other expression.
struct CompiledOperand {
  enum class Form : std::uint8_t { Number, Name, Expression };
  Form What = Form::Expression;
  float Number = 0.0f;
  const PreparedExpression* Expression = nullptr;
};

// One statement compiled for one dialect's command table: what runs it, read once.
struct CompiledStatement {
  enum class Code : std::uint8_t {
    If,  // a condition fused with its jumps
    // The same for the timeline's shape, a name compared with a number, one code per operator.
    IfNameNotEqual,
    IfNameAtMost,
    IfNameAtLeast,
    IfNameEqual,
    IfNameBelow,
    IfNameAbove,
    Goto,     // a jump to a statement number read once
    Command,  // one row claims it, a command of the dialect's own: its handler, then the call
    Call,     // no row claims it: a procedure call (or nothing, for "BEGIN;", "END;", ...)
    Rows,     // the rows that claim it, in order, then the call
    General,  // everything else (and every script error), as the command table runs it
  };
  Code What = Code::General;
  std::uint8_t Comparison = 6;   // If: index in "<>", "<=", ">=", "=", "<", ">"; 6 never holds
  bool Plain = true;             // If: both operands read without Evaluate
  std::int32_t Target = 0;       // If: where a false condition goes; Goto: where it goes
  std::int32_t TrueTarget = -1;  // If: where a true one goes (the next statement, or group 1)
  std::uint64_t Rows = 0;        // Rows: the table's rows that claim it; Command: its one row
  CompiledOperand Left, Right;   // If
  PreparedStatement* Entry = nullptr;
  PreparedStatement::Parts* Parts = nullptr;  // Call
};

// A procedure's statements compiled for one command table, at one revision of the statements.
struct CompiledProgram {
  const void* Table = nullptr;
  bool IfTrueTakesFirstGroup = false;
  std::vector<CompiledStatement> Statements;
};

// A procedure's prepared statements, by index. They follow the statement list's revision: when
// a text was changed (TStatementList::Set), the entries whose text differs are renewed, and the
// rest are kept.
class PreparedProcedure {
 public:
  // Brings the entries in line with `statements` if they changed since the last look.
  void Follow(const TStatementList& statements) {
    if (&statements != Source || statements.Revision() != Revision) Renew(statements);
  }
  // One statement as the walk meets it: its entry and its text where the list holds it now.
  struct Slot {
    PreparedStatement* Entry;
    std::string_view Text;
  };
  // The statements in order (Follow first; valid until the list changes).
  [[nodiscard]] const Slot* Slots() const { return Slots_.data(); }
  [[nodiscard]] PreparedStatement& At(std::size_t index) const { return *Slots_[index].Entry; }
  // The indices of the statements that begin with "FOR(", in order (Follow first).
  [[nodiscard]] const std::vector<std::size_t>& Loops() const { return Loops_; }

  // The statements compiled for a command table (Follow first); null until Keep gives one.
  [[nodiscard]] const CompiledProgram* Program(const void* table, bool ifTrueTakesFirstGroup) const {
    for (const auto& program : Programs)
      if (program->Table == table && program->IfTrueTakesFirstGroup == ifTrueTakesFirstGroup)
        return program.get();
    return nullptr;
  }
  const CompiledProgram& Keep(std::unique_ptr<CompiledProgram> program) {
    Programs.push_back(std::move(program));
    return *Programs.back();
  }
  // Every statement read for every walker: its parts and their expressions compiled (a stage
  // being prepared does this once for all its procedures).
  void CompileAll();

 private:
  void Renew(const TStatementList& statements);

  const TStatementList* Source = nullptr;
  std::uint64_t Revision = 0;
  std::vector<std::unique_ptr<PreparedStatement>> Statements;
  std::vector<Slot> Slots_;
  // Entries of texts changed since: a walk further up may still be executing one of them.
  std::vector<std::unique_ptr<PreparedStatement>> Replaced;
  std::vector<std::size_t> Loops_;
  std::vector<std::unique_ptr<CompiledProgram>> Programs;
  // Programs of texts changed since: a walk further up may still be running one of them.
  std::vector<std::unique_ptr<CompiledProgram>> ReplacedPrograms;
};

// The prepared statements of a procedure, following its statements.
[[nodiscard]] inline PreparedProcedure& PreparedStatementsOf(const TSecondStringList2& procedure) {
  if (!procedure.Prepared) procedure.Prepared.reset(new PreparedProcedure);
  procedure.Prepared->Follow(*procedure.Statements);
  return *procedure.Prepared;
}

// Whether a statement begins a loop, as the FOR preset reads it.
[[nodiscard]] bool BeginsLoop(std::string_view statement);

// CommaField as a view into the text (the same fields, the same quirk past the last one).
[[nodiscard]] std::string_view CommaFieldView(std::string_view text, int n);
