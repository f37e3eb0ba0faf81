/*
 * Computes script expressions by rewriting their text: bracket groups and operators are replaced
 * by their formatted results until one value is left. Evaluate goes to the Shortcut when one is
 * set, otherwise through EvaluateByRewriting to EvaluateText, which clears the brackets with
 * ReplaceGroups and hands flat text to EvaluateFlat and OperatorPasses. Group contents come back
 * in through Evaluate, and Depth, shared by these calls, tells the outermost from the nested ones
 * and limits the nesting.
 */
#include "lang/Evaluate.h"

#include <cstddef>
#include <string>

#include "lang/ScriptArithmetic.h"
#include "lang/ScriptErrors.h"
#include "lang/ScriptNumbers.h"
#include "lang/ScriptText.h"

namespace {

class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : Depth(depth) {
    if (++Depth > kMaxExpressionNesting) {
      // The destructor does not run when a constructor throws, so the count is put back here.
      --Depth;
      throw ScriptError("brackets nested too deeply");
    }
  }
  ~DepthGuard() { --Depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& Depth;
};

// "--" where the first "-" is a sign (first in the text or right after an operator) negates
// twice: "-(0-3)" becomes "--3" once the group is replaced, and reads as 3.
void CollapseDoubleSigns(std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size();) {
    // In "5--3" the first "-" follows an operand and is kept, giving 5 minus -3. After an erase
    // the same position is looked at again, so "----3" becomes "3".
    if (text[i] == '-' && text[i + 1] == '-' && (i == 0 || IsScriptOperatorChar(text[i - 1]))) {
      text.erase(i, 2);
      continue;
    }
    ++i;
  }
}

// Leftmost "+" or minus operator; a "-" is a sign when it is the first character or follows "+".
std::size_t FindAdditiveOperator(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') return i;
    // In "-5-3" the "-" at 0 is passed over and the one at 2 is returned.
    if (text[i] == '-' && i > 0 && text[i - 1] != '+') return i;
  }
  return std::string::npos;
}

}  // namespace

float ScriptEvaluator::Evaluate(std::string_view expression) {
  if (Shortcut) return Shortcut->Evaluate(*this, expression);
  return EvaluateByRewriting(expression);
}

float ScriptEvaluator::EvaluateByRewriting(std::string_view expression) {
  // A nested call lets WholeExpressionIsZero pass to the outermost one, so under that rule
  // "5+F(1)" with an unknown F gives 0, not 5.
  if (Depth > 0) return EvaluateText(expression);
  try {
    return EvaluateText(expression);
  } catch (const WholeExpressionIsZero&) {
    return 0.0f;
  }
}

bool ScriptEvaluator::CheckCondition(std::string_view condition) {
  // Two-character operators come first: looking for "=" earlier would split "A<=3" into "A<" and
  // "3".
  static constexpr std::string_view kComparisons[] = {"<>", "<=", ">=", "=", "<", ">"};
  for (std::string_view op : kComparisons) {
    const std::size_t at = condition.find(op);
    if (at == std::string_view::npos) continue;
    const float left = Evaluate(condition.substr(0, at));
    const float right = Evaluate(condition.substr(at + op.size()));
    if (op == "<>") return left != right;
    if (op == "<=") return left <= right;
    if (op == ">=") return left >= right;
    if (op == "=") return left == right;
    if (op == "<") return left < right;
    return left > right;
  }
  return false;
}

float ScriptEvaluator::EvaluateText(std::string_view text) {
  if (text.size() > kMaxExpressionLength) throw ScriptError("expression too long");
  DepthGuard guard(Depth);
  if (text.find('(') == std::string_view::npos) return EvaluateFlat(text);
  std::string rewritten(text);
  ReplaceGroups(rewritten);
  return EvaluateFlat(rewritten);
}

float ScriptEvaluator::EvaluateFlat(std::string_view text) {
  if (const auto number = ReadScriptNumber(text)) return *number;
  float value = 0.0f;
  if (Names.GetValue(text, value)) return value;
  std::string rewritten(text);
  return OperatorPasses(rewritten);
}

void ScriptEvaluator::ReplaceGroups(std::string& text) {
  // Each round removes one bracket pair, so the loop ends.
  for (std::size_t open; (open = text.find('(')) != std::string::npos;) {
    // The name is whatever stands between the last operator and the bracket. It is replaced
    // together with the group, so in "2*SIN(X)" just "2*" stays before the result.
    std::size_t nameStart = open;
    while (nameStart > 0 && !IsScriptOperatorChar(text[nameStart - 1])) --nameStart;
    const auto close = MatchingBracket(text, open);
    if (!close) throw ScriptError("unbalanced brackets");
    const std::string name = text.substr(nameStart, open - nameStart);
    const std::string inside = text.substr(open + 1, *close - open - 1);
    const float value = name.empty() ? Evaluate(inside) : CallBuiltinOrDialect(name, inside);
    text.replace(nameStart, *close + 1 - nameStart, FormatScriptNumber(value));
  }
}

// Built-in names are tested first, so a dialect cannot replace them. CallFunction gets the
// argument text unevaluated, with the evaluator to work it out.
float ScriptEvaluator::CallBuiltinOrDialect(std::string_view name, std::string_view inside) {
  if (name == "RANDOM") {
    return ScriptRandom(Evaluate(inside));
  }
  if (name == "SIN" || name == "COS" || name == "TAN") {
    const ScriptAngleFunction function = name == "SIN"   ? ScriptAngleFunction::Sin
                                         : name == "COS" ? ScriptAngleFunction::Cos
                                                         : ScriptAngleFunction::Tan;
    return ScriptAngle(function, Evaluate(inside));
  }
  float value = 0.0f;
  if (Names.CallFunction(name, inside, *this, value)) return CheckedScriptValue(value);
  if (Rules.UnknownFunction == UnknownFunctionRule::WholeExpressionZero) throw WholeExpressionIsZero{};
  return Evaluate(inside);  // an unknown name before "(" acts as a plain bracket group
}

float ScriptEvaluator::OperatorPasses(std::string& text) {
  CollapseDoubleSigns(text);
  // Taken before the products run, as a negative product can bring in a "-" that is no operator:
  // "X*2" with X at -3 leaves -6.
  const bool hadAdditive = text.find_first_of("+-") != std::string::npos;
  float value = 0.0f;
  bool stepped = false;
  // Each multiplicative step removes its operator and writes a result without one.
  for (std::size_t at; (at = text.find_first_of("*/|%")) != std::string::npos;) {
    // The four operators rank equally and go from left to right: "8/4*2" is 4.
    value = ApplyOperator(text, at);
    stepped = true;
  }
  if (hadAdditive) {
    std::size_t stepsLeft = text.size() + 1;  // every step removes an operator; this only guards
    for (std::size_t at; (at = FindAdditiveOperator(text)) != std::string::npos;) {
      if (stepsLeft-- == 0) throw ScriptError("malformed expression");
      value = ApplyOperator(text, at);
      stepped = true;
    }
  }
  // Nothing to compute: a signed name such as "-X", or an unknown name (0).
  return stepped ? value : OperandValue(text);
}

float ScriptEvaluator::ApplyOperator(std::string& text, std::size_t at) {
  const char op = text[at];
  std::size_t leftStart = at;
  while (leftStart > 0 && !IsScriptOperatorChar(text[leftStart - 1])) --leftStart;
  // A "-" before the left operand is its sign when it is first in the text or follows an operator.
  if (leftStart < at && leftStart > 0 && text[leftStart - 1] == '-' &&
      (leftStart == 1 || IsScriptOperatorChar(text[leftStart - 2]))) {
    // In "-2*3" the left operand is -2, but in "5-2*3" the "-" follows an operand, so the product
    // is 6 and 5-6 remains for the additive pass.
    --leftStart;
  }
  const std::size_t rightStart = at + 1;
  std::size_t rightEnd = rightStart;
  if (rightEnd < text.size() && text[rightEnd] == '-') ++rightEnd;  // the right operand's sign
  const std::size_t rightBody = rightEnd;
  while (rightEnd < text.size() && !IsScriptOperatorChar(text[rightEnd])) ++rightEnd;
  // rightBody lies after the sign, so "3*-" is refused as well as "3*".
  if (rightEnd == rightBody) throw ScriptError("operator without a right operand");

  const std::string_view view = text;
  const float left = OperandValue(view.substr(leftStart, at - leftStart));
  const float right = OperandValue(view.substr(rightStart, rightEnd - rightStart));
  const float result = ApplyScriptOperator(op, left, right, Rules.Division);
  text.replace(leftStart, rightEnd - leftStart, FormatScriptNumber(result));
  // The unformatted result goes back, so OperatorPasses returns the last step's value without a
  // round trip through text.
  return result;
}

float ScriptEvaluator::OperandValue(std::string_view operand) {
  if (const auto number = ReadScriptNumber(operand)) return *number;
  // The names are asked for "X", not "-X", and the sign is applied to the value they give.
  const bool negative = !operand.empty() && operand[0] == '-';
  float value = 0.0f;
  if (!Names.GetValue(negative ? operand.substr(1) : operand, value)) return 0.0f;  // unknown name: 0
  return negative ? -value : value;
}
