// Music: opening and decoding Ogg Vorbis through the sound kit's stream, rewinding as the loop
// does, with the promises the music player relies on.
#include <cstdio>
#include <vector>

#include "LoaderFuzz.h"
#include "platform/SoundOgg.h"

namespace loaderfuzz {

namespace {
// Enough output for four reads a pass: the stream's state carried from read to read, across
// the pages of a small input, and the resampler's tail. The readers under the stream are not
// instrumented, so decoding further reaches nothing new of ours; each output frame costs the
// resampler 32 taps, which was most of the target's time (perf): a second a pass, in reads of
// half a second as the music player makes, ran at 3,500 inputs a second, half a second in
// quarters at 5,500, with every edge of the longer one.
constexpr int MaxFrames = 22050;
constexpr int Block = MaxFrames / 4;
}  // namespace

int FuzzOgg(const std::uint8_t* data, std::size_t size) {
  static TOggVorbis library;
  if (!library.Loaded() && !library.Load()) Broken("the Ogg Vorbis libraries load");
  TOggStream stream(library);
  if (!stream.OpenBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.ogg")) {
    if (stream.IsOpen() || stream.Error().empty()) Broken("a refused piece is closed and says why");
    return 0;
  }
  if (stream.SourceChannels() < 1 || stream.SourceChannels() > 8 || stream.SourceRate() < OggMinRate ||
      stream.SourceRate() > OggMaxRate)
    Broken("an open piece has a layout the stream plays");
  std::vector<int16_t> out(size_t(Block) * 2);
  for (int pass = 0; pass < 2; ++pass) {
    int total = 0;
    while (total < MaxFrames) {
      const int got = stream.Read(out.data(), Block);
      if (got < 0 || got > Block) Broken("a read gives 0 to the frames asked");
      total += got;
      if (got < Block) break;  // the end, or damage
    }
    if (stream.FramesRead() != total) Broken("the frame count follows the reads");
    if (stream.Failed()) {
      if (stream.Error().empty()) Broken("a failure says why");
      return 0;
    }
    if (!stream.Rewind()) return 0;
  }
  return 0;
}

}  // namespace loaderfuzz
