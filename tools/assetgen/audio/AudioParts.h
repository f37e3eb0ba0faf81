// The audio half of the data generator, piece by piece: what WriteAudio is made of, open to the
// tests so that they can check single sounds and pieces without generating everything.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Dsp.h"

namespace assetgen::audio {

inline constexpr int kEffectCount = 21;    // data/Music/effect/0.wav … 20.wav
inline constexpr int kFirstPiece = 1;      // data/Music/BGM/1.ogg …
inline constexpr int kLastPiece = 10;      // … 10.ogg
inline constexpr int kAdventurePiece = 0;  // data/Music/BGM/0.wav
inline constexpr float kVorbisQuality = 0.35f;

[[nodiscard]] StereoBuffer RenderEffect(int number);
// Piece `number` (0 … 10), mixed and normalised.
[[nodiscard]] StereoBuffer RenderMusic(int number);

// 44100 Hz 16-bit stereo PCM WAVE file. Samples are rounded and kept within ±32767.
[[nodiscard]] std::vector<std::uint8_t> EncodeWave(const StereoBuffer& sound);
// 44100 Hz stereo Ogg Vorbis file; `serial` fixes the stream's serial number so that output is
// byte-identical from run to run.
[[nodiscard]] std::vector<std::uint8_t> EncodeOgg(const StereoBuffer& sound, std::uint32_t serial,
                                                  std::string_view title);

// The highest absolute sample value of an Ogg Vorbis stream once decoded (1.0 = full scale).
[[nodiscard]] float DecodedPeak(const std::vector<std::uint8_t>& ogg);

// The finished file of a piece, as WriteAudio writes it (0 is WAVE, the others Ogg Vorbis).
[[nodiscard]] std::vector<std::uint8_t> MusicFile(int number);

}  // namespace assetgen::audio
