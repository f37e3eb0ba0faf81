// Trigonometry of the game's own, giving the same bits with every compiler and C library, so that
// a replay recorded by one build of the game verifies in another (the browser's C library rounds
// sine and arctangent differently from glibc's, and has no 80-bit long double). Each function is
// computed in double-double precision (about 106 bits) and rounded once to its type, which is what
// glibc answers: these are drop-in replacements wherever play is decided.
#pragma once

#include <cstdint>

[[nodiscard]] double PortableSin(double x);
[[nodiscard]] double PortableCos(double x);
[[nodiscard]] double PortableAtan2(double y, double x);
[[nodiscard]] float PortableSinF(float x);
[[nodiscard]] float PortableCosF(float x);

// The script's trigonometry as an x87 build computes it: degrees times π/180 in 80-bit long double
// (a 64-bit significand), sine, cosine or tangent in long double, and the long double result
// rounded to `resultBits` significant bits (53: to double, as SIN/COS/TAN convert; 24: straight to
// float, as RSIN/RCOS do). `degrees` is any value a float or an int32 holds.
enum class ExtendedTrig { Sin, Cos, Tan };
[[nodiscard]] double ExtendedDegreesTrig(ExtendedTrig function, double degrees, int resultBits);
