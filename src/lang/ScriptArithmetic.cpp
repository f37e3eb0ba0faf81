/*
 * Holds the two script functions that need more than an operator: a random draw and trigonometry
 * in degrees.
 */
#include "lang/ScriptArithmetic.h"

#include <cmath>
#include <cstdint>

#include "core/ObjectMath.h"
#include "core/PortableMath.h"
#include "core/Random.h"

float ScriptRandom(float argument) {
  // Rounding comes before the range tests, so -0.4 becomes zero and passes, while -0.6 becomes -1
  // and throws.
  const double n = std::nearbyint(static_cast<double>(argument));
  if (n < 0.0) throw ScriptError("RANDOM of a negative number");
  if (n > 2147483647.0) throw ScriptError("RANDOM of a number too large");
  return static_cast<float>(GameRandomBelow(static_cast<std::uint32_t>(n)));
}

float ScriptAngle(ScriptAngleFunction function, float degrees) {
  const ExtendedTrig trig = function == ScriptAngleFunction::Sin   ? ExtendedTrig::Sin
                            : function == ScriptAngleFunction::Cos ? ExtendedTrig::Cos
                                                                   : ExtendedTrig::Tan;
  return CheckedScriptValue(ExtendedDegreesTrig(trig, degrees, 53));
}
