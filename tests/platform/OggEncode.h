// Makes Ogg Vorbis files for the music tests with libvorbisenc (linked into the tests only).
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <string>
#include <vector>

namespace soundtest {

// A piece holding a sine of the given frequency and amplitude (0–1), seconds long, at any rate
// and channel count; channelGains (one per channel, default all 1) places it in the channels.
// Links of a chained file need serial numbers of their own.
inline std::string EncodeSine(double seconds, double frequency, double amplitude, int rate = 44100,
                              int channels = 2, const std::vector<double>& channelGains = {},
                              int serial = 1234) {
  std::string out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) return {};
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);
  ogg_page page;
  ogg_packet packet;
  auto writePage = [&] {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
  };
  {
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();
  }
  const long total = long(std::lround(seconds * rate));
  long done = 0;
  bool ended = false;
  while (!ended) {
    const long chunk = std::min<long>(4096, total - done);
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, int(chunk));
      for (long i = 0; i < chunk; ++i) {
        const float v = float(amplitude * std::sin(2 * M_PI * frequency * double(done + i) / rate));
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = size_t(c) < channelGains.size() ? float(v * channelGains[size_t(c)]) : v;
      }
      vorbis_analysis_wrote(&dsp, int(chunk));
      done += chunk;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          writePage();
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace soundtest
