// File formats: PCM WAVE for the sound effects and the adventure music, Ogg Vorbis for the rest.
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "AudioParts.h"

namespace assetgen::audio {

namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 44100 (0xAC44) goes out as 44
// AC. Bits above the low sixteen are dropped.
void PutU16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// The array reference accepts only four-character literals plus their terminator, which is not
// written. "fmt " therefore needs its trailing space.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::int16_t ToPcm16(float value) {
  // ±32767: no sample ever sits at full scale, even one rounded from a peak of exactly 1.
  return static_cast<std::int16_t>(std::clamp(std::lround(value * 32767.0f), -32767L, 32767L));
}

// The page only points into memory held by the ogg stream, so its bytes must be copied before the
// next page is requested.
void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// vorbisfile reading from memory.
struct MemoryStream {
  // Borrowed: the vector must outlive the decoder and stay unchanged while it reads.
  const std::vector<std::uint8_t>* bytes;
  std::size_t position = 0;
};

// Follows fread's contract: the result counts whole items, and 0 tells vorbisfile the data has
// ended. position never passes the vector's size, so the subtraction cannot wrap.
std::size_t ReadMemory(void* target, std::size_t size, std::size_t count, void* source) {
  auto* stream = static_cast<MemoryStream*>(source);
  const std::size_t wanted = size * count;
  const std::size_t available = stream->bytes->size() - stream->position;
  const std::size_t taken = std::min(wanted, available);
  std::copy_n(stream->bytes->data() + stream->position, taken, static_cast<std::uint8_t*>(target));
  stream->position += taken;
  return size == 0 ? 0 : taken / size;
}

}  // namespace

// Lossy coding shifts sample values, so the peak after decoding can differ from the source's and
// even exceed 1; float output keeps such overshoots visible. A stream without audio frames gives
// 0.
float DecodedPeak(const std::vector<std::uint8_t>& ogg) {
  MemoryStream stream{&ogg};
  const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};  // not seekable: read straight through
  OggVorbis_File file;
  if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
    throw std::runtime_error("the Vorbis stream just encoded does not decode");
  float peak = 0.0f;
  float** channels = nullptr;
  int section = 0;
  // 4096 is an upper limit per call; the decoder may return fewer frames, and only 0 means the
  // end.
  for (long frames; (frames = ov_read_float(&file, &channels, 4096, &section)) != 0;) {
    if (frames < 0) continue;  // a hole in the data: not expected in our own stream
    for (int c = 0; c < ov_info(&file, -1)->channels; ++c)
      for (long i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(channels[c][i]));
  }
  ov_clear(&file);
  return peak;
}

// A 44-byte header, then interleaved frames of four bytes. One second at 44100 Hz makes 176400
// data bytes and a 176444-byte file.
std::vector<std::uint8_t> EncodeWave(const StereoBuffer& sound) {
  constexpr unsigned kChannels = 2, kBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(sound.Frames() * kChannels * kBytesPerSample);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own eight-byte chunk header: 4 for "WAVE", 24 for the format
  // chunk and 8 for the data chunk's header make 36.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, kChannels);
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate * kChannels * kBytesPerSample);
  PutU16(out, kChannels * kBytesPerSample);
  PutU16(out, 8 * kBytesPerSample);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  // Left comes before right in each frame. The unsigned cast keeps the two's complement bits, so
  // -1 is stored as FF FF.
  for (std::size_t i = 0; i < sound.Frames(); ++i) {
    PutU16(out, static_cast<std::uint16_t>(ToPcm16(sound.left[i])));
    PutU16(out, static_cast<std::uint16_t>(ToPcm16(sound.right[i])));
  }
  return out;
}

std::vector<std::uint8_t> EncodeOgg(const StereoBuffer& sound, std::uint32_t serial, std::string_view title) {
  vorbis_info info;
  vorbis_info_init(&info);
  // Only info exists at this point, so it is all the failure path has to release.
  if (vorbis_encode_init_vbr(&info, 2, kSampleRate, kVorbisQuality) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("the Vorbis encoder refused 44100 Hz stereo");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  // A string_view need not end in a null character, but the comment call takes a C string, hence
  // the copy.
  const std::string titleText(title);
  if (!titleText.empty()) vorbis_comment_add_tag(&comment, "TITLE", titleText.c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, static_cast<int>(serial));

  std::vector<std::uint8_t> out;
  ogg_page page;
  ogg_packet header, commentHeader, codeHeader;
  // A decoder needs these three packets first and in this order: identification, comments,
  // codebooks.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);  // audio starts on a fresh page

  // Moves all finished blocks through analysis and bitrate management into packets, then pages.
  // pageout yields a page only once enough data has gathered; the remainder waits for a later call
  // or the final flush.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
      }
    }
  };
  constexpr std::size_t kChunk = 4096;
  // The last chunk may be short: 10000 frames are submitted as 4096, 4096 and 1808.
  for (std::size_t at = 0; at < sound.Frames(); at += kChunk) {
    const std::size_t count = std::min(kChunk, sound.Frames() - at);
    // The library may move its buffer between calls, so the pointers are fetched anew for each
    // chunk.
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    std::copy_n(sound.left.begin() + at, count, buffer[0]);
    std::copy_n(sound.right.begin() + at, count, buffer[1]);
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    drain();
  }
  // A count of zero releases the blocks the encoder still holds back and marks the last packet as
  // the end, so one more drain must follow.
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // Teardown runs against setup: the block refers to dsp and dsp to info, so info goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace assetgen::audio
