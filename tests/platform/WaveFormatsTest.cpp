// Sound effects in WAVE files of unusual formats (many channels, 24-bit, float, ADPCM, other
// rates) play at their own pitch and for their own length once converted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SoundAnalysis.h"
#include "SoundTestFiles.h"
#include "platform/Sound.h"

using namespace soundtest;

namespace {

// A WAVE_FORMAT_EXTENSIBLE header with the channel mask of the count (front left and right,
// centre, LFE, back left and right, side left and right) and a PCM or float sub-format.
std::string ExtensibleWave(bool isFloat, int channels, int rate, int bits, const std::string& data) {
  // Indexed by the channel count, 1 to 8; each mask has as many bits set as there are channels,
  // such as 0x3F for six.
  static const uint32_t masks[9] = {0, 0x4, 0x3, 0x7, 0x33, 0x37, 0x3F, 0x13F, 0x63F};
  std::string fmt;
  PutLe(fmt, 0xFFFE, 2);
  PutLe(fmt, uint32_t(channels), 2);
  PutLe(fmt, uint32_t(rate), 4);
  PutLe(fmt, uint32_t(rate * channels * bits / 8), 4);
  PutLe(fmt, uint32_t(channels * bits / 8), 2);
  PutLe(fmt, uint32_t(bits), 2);
  // The extension's size: 2 bytes of valid bits, 4 of channel mask and 16 of sub-format, which
  // makes the whole chunk 40 bytes.
  PutLe(fmt, 22, 2);
  PutLe(fmt, uint32_t(bits), 2);
  PutLe(fmt, masks[channels], 4);
  PutLe(fmt, isFloat ? 3 : 1, 2);
  // The length is given because the bytes contain zeros; without it the string would end at the
  // first one. With the 2-byte tag above they make up the 16-byte sub-format.
  fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  std::string out = "RIFF";
  // The RIFF size counts all that follows it: "WAVE", then two chunk headers of 8 bytes with their
  // contents.
  PutLe(out, uint32_t(4 + 8 + fmt.size() + 8 + data.size()), 4);
  out += "WAVEfmt ";
  PutLe(out, uint32_t(fmt.size()), 4);
  out += fmt + "data";
  PutLe(out, uint32_t(data.size()), 4);
  return out + data;
}

// A 440 Hz tone that peaks at half of full scale; PitchOf and LevelOf are checked against these
// two figures below.
double Sine(int i, int rate) {
  return 0.5 * std::sin(2 * M_PI * 440.0 * i / rate);
}

// frames of the sine in every channel, as samples of the given kind.
std::string SineData(int frames, int channels, int rate, int bits, bool isFloat) {
  std::string out;
  for (int i = 0; i < frames; ++i) {
    const double v = Sine(i, rate);
    for (int c = 0; c < channels; ++c) {
      if (isFloat) {
        const float f = float(v);
        // The float's bits are copied unchanged into an integer so that PutLe can write them in
        // little-endian order.
        uint32_t u;
        std::memcpy(&u, &f, 4);
        PutLe(out, u, 4);
      } else if (bits == 8) {
        // 8-bit WAVE samples are unsigned with silence at 128, unlike the wider ones, which are
        // signed.
        out.push_back(char(uint8_t(std::lround(128 + 127 * v))));
      } else {
        // Full scale is 32767 for 16 bits and 8388607 for 24. PutLe keeps the low bytes, which is
        // right for negative values too: −1 in 24 bits becomes FF FF FF.
        PutLe(out, uint32_t(int32_t(std::lround(v * ((1 << (bits - 1)) - 1)))), bits / 8);
      }
    }
  }
  return out;
}

// IMA ADPCM, mono, 256-byte blocks of 505 samples each.
std::string ImaAdpcmWave(int blocks, int rate) {
  static const int steps[89] = {
      7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
      31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
      130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
      544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
      2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
      9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  static const int indexStep[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
  // 4 header bytes leave 252, which hold 504 four-bit codes; the header's own sample makes 505.
  constexpr int BlockAlign = 256, PerBlock = 505;
  std::string data;
  int predictor = 0, index = 0, n = 0;
  for (int b = 0; b < blocks; ++b) {
    // Each block starts from an exact sample, so coding errors end with the block. The step index
    // and the sine's position n run on across blocks.
    predictor = int(std::lround(Sine(n++, rate) * 32767));
    PutLe(data, uint16_t(int16_t(predictor)), 2);
    data.push_back(char(index));
    data.push_back(0);
    uint8_t pending = 0;
    for (int k = 1; k < PerBlock; ++k) {
      const int sample = int(std::lround(Sine(n++, rate) * 32767));
      const int step = steps[index];
      int diff = sample - predictor, nibble = 0;
      if (diff < 0) {
        nibble = 8;
        diff = -diff;
      }
      // Bits 4, 2 and 1 stand for a whole, a half and a quarter step. With step 16 and a
      // difference of 21, bit 4 takes 16, 8 does not fit into the remaining 5, and bit 1 takes 4:
      // code 5. The decoder then moves by 2 + 16 + 4 = 22.
      for (int mask = 4, part = step; mask > 0; mask >>= 1, part >>= 1) {
        if (diff >= part) {
          nibble |= mask;
          diff -= part;
        }
      }
      // Follow the decoder exactly, so that errors do not build up.
      int delta = step >> 3;
      if (nibble & 4) delta += step;
      if (nibble & 2) delta += step >> 1;
      if (nibble & 1) delta += step >> 2;
      predictor = std::clamp(predictor + ((nibble & 8) ? -delta : delta), -32768, 32767);
      // Large codes widen the step and small ones narrow it; the clamp keeps the index inside the
      // 89 entries.
      index = std::clamp(index + indexStep[nibble & 7], 0, 88);
      // The earlier sample goes in the low half of the byte. k ends at 504, an even number, so no
      // half byte is left over.
      if (k % 2 == 1) {
        pending = uint8_t(nibble);
      } else {
        data.push_back(char(pending | (nibble << 4)));
      }
    }
  }
  std::string fmt;
  PutLe(fmt, 0x11, 2);
  PutLe(fmt, 1, 2);
  PutLe(fmt, uint32_t(rate), 4);
  // An average, rounded down: 22050 × 256 / 505 gives 11177 bytes a second.
  PutLe(fmt, uint32_t(rate * BlockAlign / PerBlock), 4);
  PutLe(fmt, BlockAlign, 2);
  PutLe(fmt, 4, 2);
  // Two extension bytes follow, holding the samples per block, which a reader needs to work out
  // the length.
  PutLe(fmt, 2, 2);
  PutLe(fmt, PerBlock, 2);
  std::string out = "RIFF";
  PutLe(out, uint32_t(4 + 8 + fmt.size() + 8 + data.size()), 4);
  out += "WAVEfmt ";
  PutLe(out, uint32_t(fmt.size()), 4);
  out += fmt + "data";
  PutLe(out, uint32_t(data.size()), 4);
  return out + data;
}

}  // namespace

TEST(SoundWaveFormats, UnusualFormatsPlayAtTheirOwnPitchAndLength) {
  struct Case {
    const char* name;
    std::string bytes;
    int sourceFrames;
    int rate;
  };
  // The sources last one second, but for the ADPCM one: its 44 whole blocks give 22220 frames,
  // which become 44440 at 44100 Hz.
  const Case cases[] = {
      {"float_8ch_48000", ExtensibleWave(true, 8, 48000, 32, SineData(48000, 8, 48000, 32, true)), 48000,
       48000},
      {"s24_stereo_96000", ExtensibleWave(false, 2, 96000, 24, SineData(96000, 2, 96000, 24, false)), 96000,
       96000},
      {"s24_stereo_44100", ExtensibleWave(false, 2, 44100, 24, SineData(44100, 2, 44100, 24, false)), 44100,
       44100},
      {"s16_6ch_22050", ExtensibleWave(false, 6, 22050, 16, SineData(22050, 6, 22050, 16, false)), 22050,
       22050},
      {"u8_mono_8000", WaveBytes(1, 1, 8000, 8, SineData(8000, 1, 8000, 8, false)), 8000, 8000},
      {"ima_adpcm_mono_22050", ImaAdpcmWave(44, 22050), 44 * 505, 22050},
  };
  ScratchFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / (std::string(c.name) + ".wav");
    WriteBytes(path, c.bytes);
    const std::unique_ptr<TSoundWave> wave = TSoundWave::FromFile(path);
    ASSERT_NE(wave, nullptr);
    // Its own length, to the frame: no tail lost in the conversion.
    const int64_t expected = (int64_t(c.sourceFrames) * 44100 + c.rate - 1) / c.rate;
    EXPECT_NEAR(wave->Frames(), double(expected), 1.0);
    // The converted wave is read as interleaved stereo whatever the source had, so mono and
    // many-channel files are measured on both sides alike.
    std::vector<int16_t> samples(size_t(wave->Frames()) * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = wave->Sample(int(i));
    const size_t end = samples.size() / 2;
    for (int side : {0, 1}) {
      // The first and last tenth are left out, so that edge effects of the rate conversion do not
      // disturb the measurement.
      EXPECT_NEAR(PitchOf(samples, side, end / 10, end * 9 / 10), 440.0, 1.0) << "side " << side;
      // The RMS of a sine is its peak over √2, here about 11585; the margin of 800 is some 7
      // percent. A mix that added up the equal channels would be far louder and fail.
      EXPECT_NEAR(LevelOf(samples, side, end / 10, end * 9 / 10), 0.5 * 32768 / std::sqrt(2.0), 800)
          << "side " << side;
    }
  }
}
