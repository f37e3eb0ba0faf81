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

#include "script/PreparedExpression.h"
#include "script/ScriptValues.h"

// A statement number read from the text: the number, or the script error reading it gives.
struct PreparedJump {
  std::int32_t Target = 0;
  const char* Error = nullptr;
};

// A variable name and the variable it named in the list last asked. Exact: names are only added
// to a list while its procedure is prepared, and lists are told apart by serial and size.
struct PreparedVariable {
  std::string_view Name;
  std::uint64_t ListSerial = 0;
  std::size_t ListSize = 0;
  bool Asked = false;
  TSecondSingle* Variable = nullptr;

  [[nodiscard]] TSecondSingle* Find(TVariableList* list);
};

class PreparedStatement {
 public:
  explicit PreparedStatement(std::string text) : Text_(std::move(text)) {}
  // Views into the text it owns: never copied or moved.
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  [[nodiscard]] const std::string& Text() const { return Text_; }

  // Bit r is set when row r of the table claims the statement by its keyword (`claims`(r)),
  // worked out once per table. Tables are static arrays of at most 64 rows, told apart by address.
  template <class Claims>
  [[nodiscard]] std::uint64_t Rows(const void* table, std::size_t count, Claims claims) {
    for (const auto& [key, rows] : RowSets)
      if (key == table) return rows;
    std::uint64_t rows = 0;
    for (std::size_t r = 0; r < count; ++r)
      if (claims(r)) rows |= std::uint64_t{1} << r;
    RowSets.emplace_back(table, rows);
    return rows;
  }

  // The prepared expression of a part of the statement, given as a view into `base` (the text
  // being executed, equal to Text()); null when the view lies outside it.
  [[nodiscard]] const PreparedExpression* ExpressionAt(std::string_view part, const char* base);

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
  [[nodiscard]] Parts& Control();

  // The text inside the first balanced bracket group, as ScriptLine::BalancedInner reads it.
  [[nodiscard]] std::string_view BalancedInner();

 private:
  struct Part {
    std::size_t Offset;
    std::size_t Length;
    std::unique_ptr<PreparedExpression> Expression;
  };

  std::string Text_;
  std::vector<std::pair<const void*, std::uint64_t>> RowSets;
  std::vector<Part> Parts_;
  std::unique_ptr<Parts> Control_;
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

// A procedure's prepared statements, by index.
class PreparedProcedure {
 public:
  // The entry for statement `index` as its text stands now.
  [[nodiscard]] PreparedStatement& At(std::size_t index, const std::string& text) {
    if (index < Statements.size() && Statements[index] && SameText(Statements[index]->Text(), text))
      return *Statements[index];
    return Renew(index, text);
  }

 private:
  PreparedStatement& Renew(std::size_t index, const std::string& text);

  std::vector<std::unique_ptr<PreparedStatement>> Statements;
  // Entries of texts rewritten since: a walk further up may still be executing one of them.
  std::vector<std::unique_ptr<PreparedStatement>> Replaced;
};

[[nodiscard]] PreparedStatement& PrepareStatement(const TSecondStringList2& procedure, std::size_t index);

// CommaField as a view into the text (the same fields, the same quirk past the last one).
[[nodiscard]] std::string_view CommaFieldView(std::string_view text, int n);
