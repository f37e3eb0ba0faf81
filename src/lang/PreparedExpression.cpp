#include "lang/PreparedExpression.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "lang/Restore.h"
#include "lang/ScriptArithmetic.h"
#include "lang/ScriptErrors.h"
#include "lang/ScriptNumbers.h"
#include "lang/ScriptText.h"
#include "lang/ScriptValues.h"

// The operators and built-in functions are the rewriting evaluator's own (ScriptArithmetic.h):
// the differential test compares how the two find the operands, passes and errors.
namespace {

// Texts kept by LooseExpressions before it stops keeping new ones.
constexpr std::size_t kMaxLooseExpressions = 4096;

// A value no script can produce (results are finite), put into a variable for a moment to see
// whether the dialect's GetValue answers a name with that variable.
constexpr std::uint32_t kProbeBits = 0x7FE5C3E1u;  // a quiet NaN with a payload of our own

constexpr bool IsMultiplicative(char c) {
  return c == '*' || c == '/' || c == '|' || c == '%';
}

// A result written into the text and read back as the next operand. Exact for every normal
// value (shortest round-trip text); subnormal ones take the text's road itself.
float Reread(float value) {
  if (value == 0.0f || std::fabs(value) >= FLT_MIN) return value;
  return *ReadScriptNumber(FormatScriptNumber(value));
}

}  // namespace

PreparedExpression::PreparedExpression(std::string text) : Text_(std::move(text)) {
  if (Text_.size() > kMaxExpressionLength) return;
  std::uint32_t top = 0;
  bool parsed = false;
  try {
    parsed = Parse(Text_, 1, top);
  } catch (const ScriptError&) {
    parsed = false;  // a number out of range: the rewriting evaluator says so when it meets it
  }
  if (!parsed) {
    Levels.clear();
    Names.clear();
    return;
  }
  const std::vector<Term>& terms = Levels[0].Terms;
  if (terms.size() == 1 && terms[0].What == Kind::Number) {
    Single = Shape::Number;
    SingleNumber = terms[0].Number;
    try {
      Plain = ReadScriptNumber(Text_).has_value();
    } catch (const ScriptError&) {
      Plain = false;
    }
  } else if (terms.size() == 1 && terms[0].What == Kind::Name) {
    Single = Shape::Name;  // its slot is Names[0]
    SingleNegative = terms[0].Negative;
  }
}

// One bracket level: [signs] operand, then (operator [signs] operand)*, where an operand is a
// number, a name, a bracket group or NAME(...). Anything else is not modelled.
bool PreparedExpression::Parse(std::string_view text, int nesting, std::uint32_t& levelIndex) {
  if (nesting > kMaxExpressionNesting) return false;
  levelIndex = static_cast<std::uint32_t>(Levels.size());
  Levels.emplace_back();
  Level level;
  std::size_t i = 0;
  for (;;) {
    Term term;
    std::size_t signs = 0;
    while (i < text.size() && text[i] == '-') ++signs, ++i;
    term.Negative = signs % 2 == 1;
    if (i >= text.size()) return false;
    const std::size_t start = i;
    while (i < text.size() && !IsScriptOperatorChar(text[i]) && text[i] != '(' && text[i] != ')') ++i;
    if (i < text.size() && text[i] == ')') return false;
    const std::string_view atom = text.substr(start, i - start);
    if (i < text.size() && text[i] == '(') {
      const auto close = MatchingBracket(text, i);
      if (!close) return false;
      const std::string_view inside = text.substr(i + 1, *close - i - 1);
      term.What = atom.empty() ? Kind::Group : Kind::Call;
      term.Name = atom;
      term.Inside = inside;
      if (atom == "RANDOM") term.Function = Builtin::Random;
      if (atom == "SIN") term.Function = Builtin::Sin;
      if (atom == "COS") term.Function = Builtin::Cos;
      if (atom == "TAN") term.Function = Builtin::Tan;
      std::uint32_t inner = 0;
      if (!Parse(inside, nesting + 1, inner)) return false;
      term.Index = inner;
      i = *close + 1;
    } else {
      if (atom.empty()) return false;  // an operator where an operand belongs
      if (const auto number = ReadScriptNumber(atom)) {
        term.What = Kind::Number;
        term.Number = term.Negative ? *ReadScriptNumber("-" + std::string(atom)) : *number;
      } else {
        term.What = Kind::Name;
        term.Index = static_cast<std::uint32_t>(Names.size());
        Names.push_back(NameSlot{atom});
      }
    }
    level.Terms.push_back(term);
    if (term.What == Kind::Group || term.What == Kind::Call) level.Brackets = true;
    if (i == text.size()) break;
    if (!IsScriptOperatorChar(text[i])) return false;  // something glued to a group, as in "(1)2"
    level.Operators += text[i];
    ++i;
  }
  Levels[levelIndex] = std::move(level);
  return true;
}

float PreparedExpression::EvaluateOther(ScriptEvaluator& evaluator, const ExpressionScope& scope) const {
  const Run run{evaluator, scope.Variables, scope.OperatorNames};
  if (Single != Shape::Other && !scope.OperatorNames) {
    // A number or a name alone, the most common expression: the level's one operand, no passes.
    if (evaluator.Depth + 1 > kMaxExpressionNesting) throw ScriptError("brackets nested too deeply");
    return TermValue(run, Levels[0].Terms[0], 0.0f);
  }
  if (evaluator.Depth > 0) return EvaluateTop(run);
  try {
    return EvaluateTop(run);
  } catch (const ScriptEvaluator::WholeExpressionIsZero&) {
    return 0.0f;
  }
}

float PreparedExpression::EvaluateTop(const Run& run) const {
  // With a variable named like "A+B" somewhere, a whole level's text can be a name: rewrite.
  if (!Modelled() || run.OperatorNames) return run.Evaluator.EvaluateText(Text_);
  return EvaluateLevel(run, 0, run.Evaluator.Depth + 1);
}

float PreparedExpression::EvaluateLevel(const Run& run, std::uint32_t levelIndex, int depth) const {
  if (depth > kMaxExpressionNesting) throw ScriptError("brackets nested too deeply");
  const Level& level = Levels[levelIndex];
  const std::size_t count = level.Terms.size();
  if (count == 1) {  // a number, a name, a group or a call alone: no operator pass
    const Term& term = level.Terms[0];
    const float inner = term.What == Kind::Group  ? EvaluateLevel(run, term.Index, depth + 1)
                        : term.What == Kind::Call ? EvaluateCall(run, term, depth)
                                                  : 0.0f;
    return TermValue(run, term, inner);
  }
  constexpr std::size_t kInline = 8;
  float inlineValues[kInline];
  std::unique_ptr<float[]> heapValues;
  float* values = inlineValues;
  if (count > kInline) {
    heapValues = std::make_unique<float[]>(count);
    values = heapValues.get();
  }
  if (level.Brackets) {
    // Groups and calls are replaced first, left to right, before any operator is applied.
    for (std::size_t t = 0; t < count; ++t) {
      const Term& term = level.Terms[t];
      values[t] = term.What == Kind::Group  ? EvaluateLevel(run, term.Index, depth + 1)
                  : term.What == Kind::Call ? EvaluateCall(run, term, depth)
                                            : 0.0f;
    }
    for (std::size_t t = 0; t < count; ++t) values[t] = TermValue(run, level.Terms[t], values[t]);
  } else {
    for (std::size_t t = 0; t < count; ++t) {
      const Term& term = level.Terms[t];
      values[t] = term.What == Kind::Number ? term.Number : TermValue(run, term, 0.0f);
    }
  }

  const DivisionRule division = run.Evaluator.Rules.Division;
  // Multiplicative pass: leftmost first, which is left to right through every chain. The sums'
  // operands are gathered in place.
  std::size_t sums = 0;
  std::string_view additive = level.Operators;
  char inlineAdditive[kInline];
  std::unique_ptr<char[]> heapAdditive;
  char* additiveOperators = inlineAdditive;
  if (count > kInline) {
    heapAdditive = std::make_unique<char[]>(count);
    additiveOperators = heapAdditive.get();
  }
  float last = 0.0f;
  float current = values[0];
  for (std::size_t k = 0; k < additive.size(); ++k) {
    const char op = additive[k];
    if (IsMultiplicative(op)) {
      last = ApplyScriptOperator(op, current, values[k + 1], division);
      current = Reread(last);
    } else {
      values[sums] = current;
      additiveOperators[sums] = op;
      ++sums;
      current = values[k + 1];
    }
  }
  values[sums] = current;
  // Additive pass, left to right.
  float sum = values[0];
  for (std::size_t k = 0; k < sums; ++k) {
    last = ApplyScriptOperator(additiveOperators[k], sum, values[k + 1], division);
    sum = Reread(last);
  }
  return last;
}

float PreparedExpression::EvaluateCall(const Run& run, const Term& term, int depth) const {
  ScriptEvaluator& evaluator = run.Evaluator;
  switch (term.Function) {
    case Builtin::Random: {
      return ScriptRandom(EvaluateLevel(run, term.Index, depth + 1));
    }
    case Builtin::Sin:
    case Builtin::Cos:
    case Builtin::Tan: {
      const ScriptAngleFunction function = term.Function == Builtin::Sin   ? ScriptAngleFunction::Sin
                                           : term.Function == Builtin::Cos ? ScriptAngleFunction::Cos
                                                                           : ScriptAngleFunction::Tan;
      return ScriptAngle(function, EvaluateLevel(run, term.Index, depth + 1));
    }
    case Builtin::None:
      break;
  }
  float value = 0.0f;
  bool known = false;
  {
    const Restore<int> savedDepth(evaluator.Depth);  // the function evaluates its parts from here
    evaluator.Depth = depth;
    known = evaluator.Names.CallFunction(term.Name, term.Inside, evaluator, value);
  }
  if (known) return CheckedScriptValue(value);
  if (evaluator.Rules.UnknownFunction == UnknownFunctionRule::WholeExpressionZero)
    throw ScriptEvaluator::WholeExpressionIsZero{};
  return EvaluateLevel(run, term.Index, depth + 1);
}

// An operand's value as the rewritten text reads it: a group's value is written in (a negative
// one with its "-"), the signs in front collapse in pairs, and the text is read back.
float PreparedExpression::TermValue(const Run& run, const Term& term, float groupValue) const {
  switch (term.What) {
    case Kind::Number:
      return term.Number;
    case Kind::Name: {
      float value = 0.0f;
      if (!ReadName(run.Evaluator.Names, run.Variables, Names[term.Index], value))
        return 0.0f;  // unknown, with or without "-"
      return term.Negative ? -value : value;
    }
    case Kind::Group:
    case Kind::Call:
      break;
  }
  if (!std::isfinite(groupValue)) {
    // A name's value can be infinite (a bullet flown off at an absurd speed). The text then holds
    // "inf", "-inf", "nan" or "-nan": no number, so it is read as a name, which is 0 when unknown.
    float value = 0.0f;
    if (!run.Evaluator.Names.GetValue(std::isnan(groupValue) ? "nan" : "inf", value)) return 0.0f;
    return term.Negative != std::signbit(groupValue) ? -value : value;
  }
  const bool written = groupValue < 0.0f;  // "-0" is written "0"
  float magnitude = written ? -groupValue : groupValue;
  if (magnitude == 0.0f) magnitude = 0.0f;
  magnitude = Reread(magnitude);
  return term.Negative != written ? -magnitude : magnitude;
}

void PreparedExpression::Learn(ScriptValueSource& names, TVariableList* list, const NameSlot& slot) {
  slot.Dialect = &typeid(names);
  slot.ListSerial = list ? list->Serial() : 0;
  slot.Variable = nullptr;
  // Whether the dialect, in its own search order, answers this name with the variable.
  if (TSecondSingle* variable = list ? list->Find(slot.Name) : nullptr) {
    const float saved = variable->Value;
    variable->Value = std::bit_cast<float>(kProbeBits);
    float seen = 0.0f;
    const bool found = names.GetValue(slot.Name, seen);
    variable->Value = saved;
    if (found && std::bit_cast<std::uint32_t>(seen) == kProbeBits) slot.Variable = variable;
  }
  slot.Named = slot.Variable ? -1 : names.NamedValueIndex(slot.Name);
}

namespace {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

struct LooseExpressions::Kept {
  std::unordered_map<std::string, std::unique_ptr<PreparedExpression>, TextHash, std::equal_to<>> ByText;
};

LooseExpressions::LooseExpressions() : Texts(std::make_unique<Kept>()) {}
LooseExpressions::~LooseExpressions() = default;

void LooseExpressions::Clear() {
  Texts->ByText.clear();
}

float LooseExpressions::Evaluate(ScriptEvaluator& evaluator, std::string_view text,
                                 const ExpressionScope& scope) {
  auto& kept = Texts->ByText;
  if (const auto found = kept.find(text); found != kept.end())
    return found->second->Evaluate(evaluator, scope);
  auto prepared = std::make_unique<PreparedExpression>(std::string(text));
  if (kept.size() >= kMaxLooseExpressions) return prepared->Evaluate(evaluator, scope);
  // Kept before it runs: a dialect function evaluating inside it may add more texts.
  const PreparedExpression& entry = *kept.emplace(std::string(text), std::move(prepared)).first->second;
  return entry.Evaluate(evaluator, scope);
}
