// Helpers of the sound tests: a scratch folder per test and WAVE files of any PCM layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"

namespace soundtest {

using ScratchFolder = testsupport::ScratchFolder;

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A RIFF WAVE file: format tag 1 (PCM) or 3 (float), the given layout, and the raw data bytes.
inline std::string WaveBytes(int formatTag, int channels, int rate, int bits, const std::string& data) {
  std::string out = "RIFF";
  PutLe(out, uint32_t(36 + data.size()), 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, uint32_t(formatTag), 2);
  PutLe(out, uint32_t(channels), 2);
  PutLe(out, uint32_t(rate), 4);
  PutLe(out, uint32_t(rate * channels * bits / 8), 4);
  PutLe(out, uint32_t(channels * bits / 8), 2);
  PutLe(out, uint32_t(bits), 2);
  out += "data";
  PutLe(out, uint32_t(data.size()), 4);
  out += data;
  return out;
}

// 16-bit PCM data bytes from samples.
inline std::string Pcm16(const std::vector<int16_t>& samples) {
  std::string out;
  for (int16_t s : samples) PutLe(out, uint16_t(s), 2);
  return out;
}

// A 16-bit stereo 44100 Hz WAVE file where every sample is value.
inline std::string ConstantWave(int16_t value, int frames) {
  return WaveBytes(1, 2, 44100, 16, Pcm16(std::vector<int16_t>(size_t(frames) * 2, value)));
}

}  // namespace soundtest
