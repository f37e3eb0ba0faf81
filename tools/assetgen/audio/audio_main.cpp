// assetgen_audio_only: writes only the audio half of the game's data, for working on the sounds alone.
// Usage: assetgen_audio_only [DATA_DIR]   (default: ./data)
#include <chrono>
#include <cstdio>
#include <exception>

#include "Audio.h"

int main(int argc, char** argv) {
  const std::filesystem::path dataDir = argc > 1 ? argv[1] : "data";
  const auto start = std::chrono::steady_clock::now();
  try {
    WriteAudio(dataDir);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "assetgen_audio_only: %s\n", error.what());
    return 1;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("assetgen_audio_only: wrote %s/Music in %.2f s\n", dataDir.string().c_str(), took.count());
  return 0;
}
