#include "lang/ScriptNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "core/ObjectMath.h"
#include "lang/ScriptErrors.h"

namespace {

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool HasNumberSyntax(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    const std::size_t exponentStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == exponentStart) return false;
  }
  return i == text.size();
}

}  // namespace

std::optional<float> ReadScriptNumber(std::string_view text) {
  if (!HasNumberSyntax(text)) return std::nullopt;
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc()) return value;
  // Out of range: tiny numbers become 0 (or the nearest denormal), huge ones are an error.
  const std::string copy(text);
  const double wide = std::strtod(copy.c_str(), nullptr);
  if (std::isfinite(wide) && std::fabs(wide) < 1.0) return static_cast<float>(wide);
  throw ScriptError("number out of range: " + copy.substr(0, 40));
}

std::string FormatScriptNumber(float value) {
  if (value == 0.0f) return "0";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::optional<std::int32_t> ReadIntegerLiteral(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'X' || text[1] == 'x')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : text) {
    int digit;
    if (IsDigit(c)) {
      digit = c - '0';
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    magnitude = magnitude * base + digit;
    if (magnitude > 0xFFFFFFFFll) return std::nullopt;
  }
  // Hexadecimal without a sign is a 32-bit pattern, so colours read whole: $FFFFFFFF is -1.
  if (base == 16 && !negative && magnitude > INT32_MAX)
    return static_cast<std::int32_t>(magnitude - 0x100000000ll);
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int32_t RoundToInteger(float value) {
  // Exactly the floats that round into 32 bits (none lies within half of the limits but outside
  // them); beyond, or not a number, is an error here where the game's rounding would saturate.
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) throw ScriptError("value does not fit an integer");
  return RoundToInt32(value);
}
