// Float to shortest text and text to float for a C++ library without the floating-point
// <charconv> (the browser toolchain's): the same text as std::to_chars gives, the digits being
// the fewest that read back as the same float, nearest the value when several are as short.
// Used through web/compat/charconv_float.h, and tested against the native library's <charconv>.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace float_chars {

// The shortest decimal significand (digits, no point) and exponent of the first digit, of a
// positive value. At each length the correctly rounded digits are tried, then one unit either
// side of them: at a power of two the float below is nearer than the one above, so a digit
// string of that length may read back as the value without being the nearest.
inline void Shortest(float value, std::string& digits, int& exponent) {
  char text[48];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, double(value));
    const char* e = std::strchr(text, 'e');
    long long m = 0;
    for (const char* p = text; p < e; ++p)
      if (*p != '.') m = m * 10 + (*p - '0');
    const int exp10 = std::atoi(e + 1) - (precision - 1);
    long long best = -1;
    double bestDistance = 0;
    for (const long long candidate : {m, m - 1, m + 1}) {
      if (candidate <= 0) continue;
      char c[48];
      std::snprintf(c, sizeof c, "%llde%d", candidate, exp10);
      if (std::strtof(c, nullptr) != value) continue;
      const double distance = std::fabs(std::strtod(c, nullptr) - double(value));
      if (best < 0 || distance < bestDistance) best = candidate, bestDistance = distance;
      if (candidate == m) break;  // the nearest string of this length (ties to even) reads back
    }
    if (best < 0 && precision < 9) continue;
    if (best < 0) best = m;
    digits = std::to_string(best);
    exponent = exp10 + int(digits.size()) - 1;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return;
  }
}

inline std::string Fixed(const std::string& digits, int exponent) {
  const int n = int(digits.size());
  if (exponent < 0) return "0." + std::string(size_t(-exponent - 1), '0') + digits;
  if (n <= exponent + 1) return digits + std::string(size_t(exponent + 1 - n), '0');
  return digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
}

inline std::string Scientific(const std::string& digits, int exponent) {
  std::string s = digits.substr(0, 1);
  if (digits.size() > 1) s += "." + digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return s + e;
}

// The text of a finite value; `fixed` false lets the shorter of fixed and scientific win,
// fixed on a tie.
inline std::string Format(float value, bool fixed) {
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const bool negative = value < 0;
  std::string digits;
  int exponent = 0;
  Shortest(negative ? -value : value, digits, exponent);
  // A whole number in fixed notation is written exactly, as the library does, not padded with
  // zeros after its shortest digits.
  std::string text = Fixed(digits, exponent);
  if (exponent + 1 >= int(digits.size())) {
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", double(negative ? -value : value));
    text = whole;
  }
  if (!fixed) {
    const std::string scientific = Scientific(digits, exponent);
    if (scientific.size() < text.size()) text = scientific;
  }
  return negative ? "-" + text : text;
}

// Reads [first, last) as strtof does, within the range: 0 when it is no number, ERANGE when the
// value is beyond float (or too small for it).
inline int Read(const char* first, const char* last, float& value, const char*& end) {
  const std::string copy(first, last);
  char* stop = nullptr;
  errno = 0;
  const float v = std::strtof(copy.c_str(), &stop);
  end = first + (stop - copy.c_str());
  if (stop == copy.c_str()) return EINVAL;
  if (errno == ERANGE) return ERANGE;
  value = v;
  return 0;
}

}  // namespace float_chars
