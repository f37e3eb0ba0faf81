// The portable maths' table in the browser build (run under node): the same digest as the native
// test suite's, or a failure naming both.
#include <cinttypes>
#include <cstdio>

#include "core/PortableMathTable.h"

int main() {
  constexpr uint64_t kWant = portable_math_table::kExpectedDigest;
  const uint64_t got = portable_math_table::Digest(portable_math_table::kCount);
  if (got != kWant) {
    std::printf("portable maths: digest %016" PRIx64 ", the native build's is %016" PRIx64 "\n", got, kWant);
    std::printf("0 passed, 1 failed\n");
    return 1;
  }
  std::printf("portable maths: %d arguments, the native build's bits\n1 passed, 0 failed\n",
              portable_math_table::kCount);
  return 0;
}
