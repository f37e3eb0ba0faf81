#include "lang/ScriptArithmetic.h"

#include <cmath>
#include <cstdint>

#include "core/ObjectMath.h"
#include "core/Random.h"
#include "lang/ScriptErrors.h"

float CheckedScriptValue(double value) {
  const auto single = static_cast<float>(value);
  if (!std::isfinite(single)) throw ScriptError("number out of range");
  return single == 0.0f ? 0.0f : single;  // no "-0" in the text
}

float ScriptIntegerOperation(char op, float left, float right) {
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

float ApplyScriptOperator(char op, float left, float right, DivisionRule division) {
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

float ScriptRandom(float argument) {
  const double n = std::nearbyint(static_cast<double>(argument));
  if (n < 0.0) throw ScriptError("RANDOM of a negative number");
  if (n > 2147483647.0) throw ScriptError("RANDOM of a number too large");
  return static_cast<float>(GameRandomBelow(static_cast<std::uint32_t>(n)));
}

float ScriptAngle(ScriptAngleFunction function, float degrees) {
  const long double radians = static_cast<long double>(degrees) * kDegreesToRadiansLong;
  const long double result = function == ScriptAngleFunction::Sin   ? std::sin(radians)
                             : function == ScriptAngleFunction::Cos ? std::cos(radians)
                                                                    : std::tan(radians);
  return CheckedScriptValue(static_cast<double>(result));
}
