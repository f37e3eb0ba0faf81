// Floating-point std::to_chars and std::from_chars for float, which the browser toolchain's C++
// library does not have: the script keeps numbers as text, and that text must be the same in
// every build (float_chars.h gives the native library's text exactly).
#pragma once

#ifdef __cplusplus
#include <charconv>
#include <cstring>
#include <system_error>

#include "float_chars.h"

#if !defined(__cpp_lib_to_chars)
namespace std {

inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  const std::string text = float_chars::Format(value, format == chars_format::fixed);
  if (last - first < std::ptrdiff_t(text.size())) return {last, errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), errc()};
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return to_chars(first, last, value, chars_format::general);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  const char* end = first;
  const int error = float_chars::Read(first, last, value, end);
  return {end, error == 0 ? errc() : error == ERANGE ? errc::result_out_of_range : errc::invalid_argument};
}

}  // namespace std
#endif
#endif
