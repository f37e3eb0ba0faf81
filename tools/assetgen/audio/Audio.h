// The audio half of the data generator: synthesises the game's sound effects and music.
#pragma once

#include <filesystem>

// Writes data/Music/effect/0.wav … 20.wav, data/Music/BGM/1.ogg … 10.ogg and data/Music/BGM/0.wav
// under `dataDir`, creating the folders. Output is byte-identical from run to run. Throws
// std::runtime_error when a file cannot be written or encoded.
void WriteAudio(const std::filesystem::path& dataDir);
