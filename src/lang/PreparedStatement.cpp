/*
 * Reads a statement's text once and keeps what it found: jump numbers, the halves of a condition,
 * loop bounds, assignment and call parts, and a compiled expression for each part asked for.
 * PreparedProcedure::Renew lines the entries up with a statement list, and CompileAll can then
 * fill in their expressions ahead of the walk. The parts are views into the text an entry owns, so
 * entries live on the heap at a fixed address. Outdated entries and programs are set aside, not
 * deleted.
 */
#include "lang/PreparedStatement.h"

#include "lang/ScriptNumbers.h"
#include "lang/ScriptText.h"

namespace {

// Keeps a reading failure as text instead of throwing. ReadControl calls this on statements of any
// kind, so a statement that is no jump must be able to carry an error without harm.
PreparedJump ReadJump(std::string_view text) {
  const auto target = ReadIntegerLiteral(text);
  if (!target) return {0, "unreadable statement number"};
  if (*target < 0) return {0, "negative statement number"};
  return {*target, nullptr};
}

}  // namespace

PreparedStatement::PreparedStatement(std::string text) : Text_(std::move(text)) {
  if (StartsWithKeyword("GOTO", Text_))
    Jump_ = JumpKind::Goto;
  else if (StartsWithKeyword("IF ", Text_))
    Jump_ = JumpKind::If;
}

void PreparedProcedureDeleter::operator()(PreparedProcedure* prepared) const {
  delete prepared;
}

// Fields count from 1. Past the last one the answer is the last but one: for "a,b,c" and n = 5,
// count is 3 and fields[1], "b", comes back. A single field has no last but one and gives an empty
// view.
std::string_view CommaFieldView(std::string_view text, int n) {
  if (n < 1) return {};
  const auto fields = SplitFields(text, ',');
  const auto count = static_cast<int>(fields.size());
  if (n <= count) return fields[n - 1];
  if (count < 2) return {};
  return fields[count - 2];
}

TSecondSingle* PreparedVariable::Find(TVariableList* list) {
  const std::uint64_t serial = list ? list->Serial() : 0;
  // A null list has serial 0, the same as the initial ListSerial, so Asked is what makes the first
  // lookup happen. A failed lookup is remembered too, until the serial changes.
  if (!Asked || serial != ListSerial) {
    Asked = true;
    ListSerial = serial;
    Variable = list ? list->Find(Name) : nullptr;
  }
  return Variable;
}

const PreparedExpression* PreparedStatement::ExpressionAt(std::string_view part, const char* base,
                                                          bool unchanged) {
  if (part.data() < base || part.data() + part.size() > base + Text_.size()) return nullptr;
  const auto offset = static_cast<std::size_t>(part.data() - base);
  // A handler that changed the statement under way gets what the changed text says.
  if (!unchanged && !SameText(std::string_view(Text_).substr(offset, part.size()), part)) return nullptr;
  for (const Part& known : Parts_)
    if (known.Offset == offset && known.Length == part.size()) return known.Expression.get();
  // The expression sits behind a unique_ptr, so pointers handed out earlier stay good when Parts_
  // grows.
  Parts_.push_back({offset, part.size(), std::make_unique<PreparedExpression>(std::string(part))});
  return Parts_.back().Expression.get();
}

PreparedStatement::Parts& PreparedStatement::ReadControl() {
  Control_ = std::make_unique<Parts>();
  Parts& parts = *Control_;
  const std::string_view text = Text_;
  parts.Group1 = ReadJump(FieldBetweenView(text, "(", ")", 1));
  parts.Group2 = ReadJump(FieldBetweenView(text, "(", ")", 2));

  static constexpr std::string_view kComparisons[] = {"<>", "<=", ">=", "=", "<", ">"};
  const std::string_view condition = FieldBetweenView(text, "IF ", "(", 1);
  // Two-character operators come first, or "A<=5" would be cut at "=". Here "<=" is found at 1, so
  // Comparison is 1, Left is "A" and Right is "5". With no operator Comparison stays -1.
  for (int c = 0; c < 6; ++c) {
    const std::size_t at = condition.find(kComparisons[c]);
    if (at == std::string_view::npos) continue;
    parts.Comparison = c;
    parts.Left.Text = condition.substr(0, at);
    parts.Right.Text = condition.substr(at + kComparisons[c].size());
    break;
  }

  const std::string_view head = FieldBetweenView(text, "(", ")", 1);
  const std::string_view jumps = FieldBetweenView(text, "(", ")", 2);
  parts.LoopVariable.Name = CommaFieldView(head, 1);
  parts.Start.Text = CommaFieldView(head, 2);
  parts.Bound.Text = CommaFieldView(head, 3);
  parts.First = ReadJump(CommaFieldView(jumps, 1));
  parts.After = ReadJump(CommaFieldView(jumps, 2));

  if (const std::size_t at = text.find(":="); at != std::string_view::npos) {
    parts.Assigns = true;
    parts.Target.Name = text.substr(0, at);
    const std::string_view value = text.substr(at + 2);
    // Without a ";" find gives npos and the value runs to the end of the text; "X:=Y+1;" gives
    // "Y+1".
    parts.Value.Text = value.substr(0, value.find(';'));
  }

  const std::size_t open = text.find('(');
  parts.CallName = open != std::string_view::npos ? text.substr(0, open) : text.substr(0, text.find(';'));
  if (open != std::string_view::npos && !head.empty()) {
    parts.HasArguments = true;
    for (const std::string_view argument : SplitFields(head, ',')) parts.Arguments.push_back({argument});
  }
  return parts;
}

std::string_view PreparedStatement::BalancedInner() {
  if (!BalancedRead) {
    BalancedRead = true;
    const std::string_view text = Text_;
    const std::size_t open = text.find('(');
    if (open != std::string_view::npos) {
      // An unmatched bracket leaves offset and length at 0, so the result is an empty view, and
      // BalancedRead stops a second search.
      if (const auto close = MatchingBracket(text, open)) {
        BalancedOffset = open + 1;
        BalancedLength = *close - open - 1;
      }
    }
  }
  return std::string_view(Text_).substr(BalancedOffset, BalancedLength);
}

bool BeginsLoop(std::string_view statement) {
  // The first letter turns most statements away cheaply.
  if (statement.empty() || (statement[0] | 0x20) != 'f') return false;
  return StartsWithKeyword("FOR(", statement);
}

void PreparedProcedure::Renew(const TStatementList& statements) {
  // Changed or dropped entries must move to Replaced before the resize below, which would destroy
  // them while a walk may still hold them.
  for (std::size_t i = 0; i < Statements.size(); ++i) {
    std::unique_ptr<PreparedStatement>& entry = Statements[i];
    if (entry && (i >= statements.size() || !SameText(entry->Text(), statements[i])))
      Replaced.push_back(std::move(entry));
  }
  for (auto& program : Programs) ReplacedPrograms.push_back(std::move(program));
  Programs.clear();
  Statements.resize(statements.size());
  Slots_.clear();
  Loops_.clear();
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (!Statements[i]) Statements[i] = std::make_unique<PreparedStatement>(statements[i]);
    // The entry views its own copy of the text, while the slot's Text views the list's string and
    // is only good until the list changes.
    Slots_.push_back({Statements[i].get(), statements[i]});
    if (BeginsLoop(statements[i])) Loops_.push_back(i);
  }
  Source = &statements;
  Revision = statements.Revision();
}

void PreparedProcedure::CompileAll() {
  for (const Slot& slot : Slots_) {
    PreparedStatement& statement = *slot.Entry;
    PreparedStatement::Parts& parts = statement.Control();
    const char* base = statement.Text().data();
    const auto compile = [&](PreparedStatement::ExpressionPart& part) {
      if (!part.Expression) part.Expression = statement.ExpressionAt(part.Text, base, true);
    };
    if (statement.Jump() == PreparedStatement::JumpKind::If) {
      compile(parts.Left);
      compile(parts.Right);
      // The walk takes an IF as a condition with jumps, so its brackets hold statement numbers and
      // not arguments to compile.
      continue;
    }
    if (BeginsLoop(statement.Text())) {
      compile(parts.Start);
      compile(parts.Bound);
    }
    if (parts.Assigns) compile(parts.Value);
    for (PreparedStatement::ExpressionPart& argument : parts.Arguments) compile(argument);
    PreparedStatement::ExpressionPart& inner = statement.BalancedInnerPart();
    if (!inner.Expression) inner.Expression = statement.ExpressionAt(inner.Text, base, true);
  }
}
