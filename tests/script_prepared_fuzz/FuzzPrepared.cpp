// Fuzz target: the prepared statements must agree with the text evaluator on every input, in the
// stage, enemy and bullet dialects (script/PreparedDifferential.h). The first byte chooses a
// generated script or the raw bytes as a script file. A difference aborts with both results.
#include <cstdio>
#include <cstdlib>

#include "script/PreparedDifferential.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string difference = differential::CheckInput(data, size);
  if (!difference.empty()) {
    std::fprintf(stderr, "prepared statements differ: %s\n", difference.c_str());
    std::abort();
  }
  return 0;
}
