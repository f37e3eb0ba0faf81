// The arithmetic of script expressions, one definition for both interpreters: the rewriting
// evaluator (Evaluate.cpp) and prepared expressions (PreparedExpression.cpp). Every result is a
// finite single-precision float; anything else is a script error. The two interpreters differ
// only in how they find the operands, never in what an operator or a built-in function gives.
#pragma once

#include <cmath>
#include <cstdint>

#include "lang/Evaluate.h"
#include "lang/ScriptErrors.h"

// The characters that stand between operands.
constexpr bool IsScriptOperatorChar(char c) {
  return c == '%' || c == '*' || c == '+' || c == '-' || c == '/' || c == '|';
}

// The operators are the inner loop of every expression: they are defined here, to be inlined.

// A result as the expression text keeps it: single precision, never "-0"; a value that is not
// finite in single precision throws ScriptError("number out of range").
[[nodiscard]] inline float CheckedScriptValue(double value) {
  const auto single = static_cast<float>(value);
  if (!std::isfinite(single)) throw ScriptError("number out of range");
  return single == 0.0f ? 0.0f : single;  // no "-0" in the text
}

// "|" (integer quotient) and "%" (remainder) work on the operands rounded to whole numbers, halves
// to even; the quotient truncates and the remainder takes the left operand's sign.
[[nodiscard]] inline float ScriptIntegerOperation(char op, float left, float right) {
  const double a = std::nearbyint(static_cast<double>(left));
  const double b = std::nearbyint(static_cast<double>(right));
  if (b == 0.0) throw ScriptError("division by zero");
  constexpr double kInt64Safe = 9.2e18;
  if (std::fabs(a) < kInt64Safe && std::fabs(b) < kInt64Safe) {
    const auto ia = static_cast<std::int64_t>(a);
    const auto ib = static_cast<std::int64_t>(b);
    return CheckedScriptValue(static_cast<double>(op == '|' ? ia / ib : ia % ib));
  }
  return CheckedScriptValue(op == '|' ? std::trunc(a / b) : std::fmod(a, b));
}

// One of "*", "/", "|", "%", "+", "-" applied to two operands. "/" gives the real quotient or the
// quotient rounded to the nearest integer (halves to even), as the dialect's rule says.
[[nodiscard]] inline float ApplyScriptOperator(char op, float left, float right, DivisionRule division) {
  switch (op) {
    case '*':
      return CheckedScriptValue(left * right);
    case '/': {
      if (right == 0.0f) throw ScriptError("division by zero");
      const float quotient = CheckedScriptValue(left / right);
      return division == DivisionRule::Real ? quotient : CheckedScriptValue(std::nearbyint(quotient));
    }
    case '|':
    case '%':
      return ScriptIntegerOperation(op, left, right);
    case '+':
      return CheckedScriptValue(left + right);
    default:
      return CheckedScriptValue(left - right);
  }
}

// RANDOM(n): a whole number from 0 to n - 1 (n rounded, halves to even) drawn from the game's
// random generator; a negative n or one above 2147483647 is a script error.
[[nodiscard]] float ScriptRandom(float argument);

// SIN, COS and TAN of an angle in degrees: the conversion and the function run in extended
// precision, the result is single.
enum class ScriptAngleFunction { Sin, Cos, Tan };
[[nodiscard]] float ScriptAngle(ScriptAngleFunction function, float degrees);
