// The browser toolchain's C++ library predates std::bit_cast; the game's code uses it to read
// and write the bits of floats in files. Included before every source of the browser build.
#pragma once

#ifdef __cplusplus
#include <cstring>
#include <type_traits>
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
