// The arithmetic of script expressions, one definition for both interpreters: the rewriting
// evaluator (Evaluate.cpp) and prepared expressions (PreparedExpression.cpp). Every result is a
// finite single-precision float; anything else is a script error. The two interpreters differ
// only in how they find the operands, never in what an operator or a built-in function gives.
#pragma once

#include "lang/Evaluate.h"

// The characters that stand between operands.
constexpr bool IsScriptOperatorChar(char c) {
  return c == '%' || c == '*' || c == '+' || c == '-' || c == '/' || c == '|';
}

// A result as the expression text keeps it: single precision, never "-0"; a value that is not
// finite in single precision throws ScriptError("number out of range").
[[nodiscard]] float CheckedScriptValue(double value);

// "|" (integer quotient) and "%" (remainder) work on the operands rounded to whole numbers, halves
// to even; the quotient truncates and the remainder takes the left operand's sign.
[[nodiscard]] float ScriptIntegerOperation(char op, float left, float right);

// One of "*", "/", "|", "%", "+", "-" applied to two operands. "/" gives the real quotient or the
// quotient rounded to the nearest integer (halves to even), as the dialect's rule says.
[[nodiscard]] float ApplyScriptOperator(char op, float left, float right, DivisionRule division);

// RANDOM(n): a whole number from 0 to n - 1 (n rounded, halves to even) drawn from the game's
// random generator; a negative n or one above 2147483647 is a script error.
[[nodiscard]] float ScriptRandom(float argument);

// SIN, COS and TAN of an angle in degrees: the conversion and the function run in extended
// precision, the result is single.
enum class ScriptAngleFunction { Sin, Cos, Tan };
[[nodiscard]] float ScriptAngle(ScriptAngleFunction function, float degrees);
