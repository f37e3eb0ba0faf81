#include "lang/PreparedExpression.h"

#include <algorithm>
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
  Compile();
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
  // The compiled steps while no bracket level can pass the nesting limit; the tree says where.
  if (!Program.empty() && !scope.OperatorNames && evaluator.Depth + Nesting <= kMaxExpressionNesting)
    return RunProgram(run);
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
  return GroupTermValue(run.Evaluator.Names, term.Negative, groupValue);
}

namespace {

// A finite group value as the text it is written as reads back, signs in front applied.
float WrittenGroupValue(bool negative, float groupValue) {
  const bool written = groupValue < 0.0f;  // "-0" is written "0"
  float magnitude = written ? -groupValue : groupValue;
  if (magnitude == 0.0f) magnitude = 0.0f;
  magnitude = Reread(magnitude);
  return negative != written ? -magnitude : magnitude;
}

}  // namespace

float PreparedExpression::GroupTermValue(ScriptValueSource& names, bool negative, float groupValue) {
  if (!std::isfinite(groupValue)) {
    // A name's value can be infinite (a bullet flown off at an absurd speed). The text then holds
    // "inf", "-inf", "nan" or "-nan": no number, so it is read as a name, which is 0 when unknown.
    float value = 0.0f;
    if (!names.GetValue(std::isnan(groupValue) ? "nan" : "inf", value)) return 0.0f;
    return negative != std::signbit(groupValue) ? -value : value;
  }
  return WrittenGroupValue(negative, groupValue);
}

// ---- The compiled form

void PreparedExpression::Compile() {
  // Calls of the dialect's own functions (and of unknown names) keep the tree: what they do
  // depends on the dialect, and an unknown one can make the whole expression 0.
  for (const Level& level : Levels)
    for (const Term& term : level.Terms)
      if (term.What == Kind::Call && term.Function == Builtin::None) return;
  // The deepest bracket level, the whole text counting one.
  std::vector<int> depths(Levels.size(), 0);
  depths[0] = 1;
  Nesting = 1;
  for (std::size_t l = 0; l < Levels.size(); ++l)  // a level's inner levels come after it
    for (const Term& term : Levels[l].Terms)
      if (term.What == Kind::Group || term.What == Kind::Call) {
        depths[term.Index] = depths[l] + 1;
        Nesting = std::max(Nesting, depths[term.Index]);
      }
  std::vector<Register> registers;
  const std::uint16_t result = CompileLevel(0, registers);
  Result = Use(result, registers);
  if (registers.size() > 0xFFFF) {
    Program.clear();
    return;
  }
  Registers = static_cast<std::uint16_t>(registers.size());
}

// A register about to be read at run time: a value known at compile time is put there first.
std::uint16_t PreparedExpression::Use(std::uint16_t index, std::vector<Register>& registers) {
  Register& reg = registers[index];
  if (reg.Known && !reg.Loaded) {
    reg.Loaded = true;
    Step step;
    step.What = Step::Code::Number;
    step.Target = index;
    step.Number = reg.Value;
    Program.push_back(step);
  }
  return index;
}

std::uint16_t PreparedExpression::CompileLevel(std::uint32_t levelIndex, std::vector<Register>& registers) {
  const Level& level = Levels[levelIndex];
  const auto fresh = [&] {
    registers.emplace_back();
    return static_cast<std::uint16_t>(registers.size() - 1);
  };
  // The value of a group or call term before its signs: the inside, through the function.
  const auto inner = [&](const Term& term) {
    const std::uint16_t inside = CompileLevel(term.Index, registers);
    if (term.What == Kind::Group) return inside;
    const std::uint16_t target = fresh();
    if (term.Function == Builtin::Sin || term.Function == Builtin::Cos) {
      // A constant angle is folded; RANDOM and TAN are left to run time (a draw, a pole).
      if (registers[inside].Known) {
        registers[target].Known = true;
        registers[target].Value =
            ScriptAngle(term.Function == Builtin::Sin ? ScriptAngleFunction::Sin : ScriptAngleFunction::Cos,
                        registers[inside].Value);
        return target;
      }
    }
    Step step;
    step.What = term.Function == Builtin::Random ? Step::Code::Random
                : term.Function == Builtin::Sin  ? Step::Code::Sin
                : term.Function == Builtin::Cos  ? Step::Code::Cos
                                                 : Step::Code::Tan;
    step.Left = Use(inside, registers);
    step.Target = target;
    Program.push_back(step);
    return target;
  };
  // The operand a term gives: a number, a name, or a group's value as the text reads it back.
  const auto operand = [&](const Term& term, std::uint16_t groupValue) {
    const std::uint16_t target = fresh();
    switch (term.What) {
      case Kind::Number:
        registers[target].Known = true;
        registers[target].Value = term.Number;
        return target;
      case Kind::Name: {
        Step step;
        step.What = Step::Code::Name;
        step.Target = target;
        step.Slot = term.Index;
        step.Negative = term.Negative;
        Program.push_back(step);
        return target;
      }
      case Kind::Group:
      case Kind::Call:
        break;
    }
    if (registers[groupValue].Known && std::isfinite(registers[groupValue].Value)) {
      registers[target].Known = true;
      registers[target].Value = WrittenGroupValue(term.Negative, registers[groupValue].Value);
      return target;
    }
    Step step;
    step.What = Step::Code::Group;
    step.Target = target;
    step.Left = Use(groupValue, registers);
    step.Negative = term.Negative;
    Program.push_back(step);
    return target;
  };

  const std::size_t count = level.Terms.size();
  std::vector<std::uint16_t> values(count, 0);
  for (std::size_t t = 0; t < count; ++t) {
    const Term& term = level.Terms[t];
    if (term.What == Kind::Group || term.What == Kind::Call) values[t] = inner(term);
  }
  for (std::size_t t = 0; t < count; ++t) values[t] = operand(level.Terms[t], values[t]);
  if (count == 1) return values[0];

  // The passes as the tree makes them: the multiplicative operators left to right, the sums'
  // operands gathered, then the additive ones left to right. Every result but the last is read
  // back as its text; the last is the level's value.
  struct Pending {
    char Operator;
    std::uint16_t Left, Right;
  };
  std::vector<Pending> order;
  std::vector<std::pair<std::uint16_t, char>> sums;
  std::uint16_t current = values[0];
  std::vector<std::uint16_t> targets;
  // The multiplicative pass chains through registers made as it goes.
  for (std::size_t k = 0; k < level.Operators.size(); ++k) {
    const char op = level.Operators[k];
    if (IsMultiplicative(op)) {
      const std::uint16_t target = fresh();
      order.push_back({op, current, values[k + 1]});
      targets.push_back(target);
      current = target;
    } else {
      sums.emplace_back(current, op);
      current = values[k + 1];
    }
  }
  std::uint16_t sum = sums.empty() ? current : sums[0].first;
  for (std::size_t k = 0; k < sums.size(); ++k) {
    const std::uint16_t right = k + 1 < sums.size() ? sums[k + 1].first : current;
    const std::uint16_t target = fresh();
    order.push_back({sums[k].second, sum, right});
    targets.push_back(target);
    sum = target;
  }
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Pending& pending = order[k];
    const bool last = k + 1 == order.size();
    Register& target = registers[targets[k]];
    const Register& left = registers[pending.Left];
    const Register& right = registers[pending.Right];
    // Folded when both sides are known and the operator cannot depend on the dialect ("/") or
    // fail; a failure stays where it happens at run time.
    if (left.Known && right.Known && pending.Operator != '/') {
      try {
        const float value =
            ApplyScriptOperator(pending.Operator, left.Value, right.Value, DivisionRule::Real);
        registers[targets[k]].Known = true;
        registers[targets[k]].Value = last ? value : Reread(value);
        continue;
      } catch (const ScriptError&) {
      }
    }
    Step step;
    const Step::Code code = pending.Operator == '*'   ? Step::Code::Multiply
                            : pending.Operator == '+' ? Step::Code::Add
                            : pending.Operator == '-' ? Step::Code::Subtract
                                                      : Step::Code::Operator;
    step.What = last ? static_cast<Step::Code>(static_cast<std::uint8_t>(code) + 4) : code;
    step.Operator = pending.Operator;
    step.Left = Use(pending.Left, registers);
    step.Right = Use(pending.Right, registers);
    step.Target = targets[k];
    (void)target;
    Program.push_back(step);
  }
  return targets.back();
}

float PreparedExpression::RunProgram(const Run& run) const {
  constexpr std::size_t kInline = 16;
  float inlineRegisters[kInline] = {};
  std::unique_ptr<float[]> heapRegisters;
  float* r = inlineRegisters;
  if (Registers > kInline) {
    heapRegisters = std::make_unique<float[]>(Registers);
    r = heapRegisters.get();
  }
  const DivisionRule division = run.Evaluator.Rules.Division;
  ScriptValueSource& names = run.Evaluator.Names;
  for (const Step& step : Program) {
    switch (step.What) {
      case Step::Code::Number:
        r[step.Target] = step.Number;
        break;
      case Step::Code::Name: {
        float value = 0.0f;
        if (!ReadName(names, run.Variables, Names[step.Slot], value))
          r[step.Target] = 0.0f;
        else
          r[step.Target] = step.Negative ? -value : value;
        break;
      }
      case Step::Code::Group:
        r[step.Target] = GroupTermValue(names, step.Negative, r[step.Left]);
        break;
      case Step::Code::Random:
        r[step.Target] = ScriptRandom(r[step.Left]);
        break;
      case Step::Code::Sin:
        r[step.Target] = ScriptAngle(ScriptAngleFunction::Sin, r[step.Left]);
        break;
      case Step::Code::Cos:
        r[step.Target] = ScriptAngle(ScriptAngleFunction::Cos, r[step.Left]);
        break;
      case Step::Code::Tan:
        r[step.Target] = ScriptAngle(ScriptAngleFunction::Tan, r[step.Left]);
        break;
      // The operators as ApplyScriptOperator computes them, the common three here at once.
      case Step::Code::Multiply:
        r[step.Target] = Reread(CheckedScriptValue(r[step.Left] * r[step.Right]));
        break;
      case Step::Code::Add:
        r[step.Target] = Reread(CheckedScriptValue(r[step.Left] + r[step.Right]));
        break;
      case Step::Code::Subtract:
        r[step.Target] = Reread(CheckedScriptValue(r[step.Left] - r[step.Right]));
        break;
      case Step::Code::Operator:
        r[step.Target] = Reread(ApplyScriptOperator(step.Operator, r[step.Left], r[step.Right], division));
        break;
      case Step::Code::LastMultiply:
        r[step.Target] = CheckedScriptValue(r[step.Left] * r[step.Right]);
        break;
      case Step::Code::LastAdd:
        r[step.Target] = CheckedScriptValue(r[step.Left] + r[step.Right]);
        break;
      case Step::Code::LastSubtract:
        r[step.Target] = CheckedScriptValue(r[step.Left] - r[step.Right]);
        break;
      case Step::Code::LastOperator:
        r[step.Target] = ApplyScriptOperator(step.Operator, r[step.Left], r[step.Right], division);
        break;
    }
  }
  return r[Result];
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
  slot.Field = FieldKind::None;
  if (slot.Named >= 0) {
    const ScriptValueSource::NamedField field = names.NamedValueField(slot.Named);
    if (field.Address) {
      slot.FieldOffset = static_cast<const char*>(field.Address) - reinterpret_cast<const char*>(&names);
      slot.Field = field.Integer ? FieldKind::Integer : FieldKind::Float;
    }
  }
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
