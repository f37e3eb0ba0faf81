// Music: opening and decoding Ogg Vorbis through the sound kit's stream, rewinding as the loop
// does, with the promises the music player relies on.
#include <cstdio>
#include <vector>

#include "LoaderFuzz.h"
#include "platform/SoundOgg.h"

namespace loaderfuzz {

namespace {
// Enough output to cross several pages of a small input (16 KB holds a second or two) and the
// resampler's tail. Each output frame costs the resampler 32 taps: four seconds here took three
// quarters of the target's time (perf) and found nothing a second does not.
constexpr int MaxFrames = 44100;
constexpr int Block = 22050;  // half a second, as the music player reads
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
