// libFuzzer's entry for one reader, chosen at build time (OW_FUZZ_READER, see CMakeLists.txt).
#include "LoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return loaderfuzz::OW_FUZZ_READER(data, size);
}
