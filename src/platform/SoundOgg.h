// The sound kit's Ogg Vorbis decoder: the libraries, opened at run time (dlopen) so that a
// machine without them gets the game's own message instead of a loader error, and the stream
// that decodes one piece to the kit's output format. No library type appears here; the game
// never links the libraries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Shared-object names tried, in load order: ogg, vorbis, vorbisfile.
using OggLibraryNames = std::array<std::string, 3>;
[[nodiscard]] const OggLibraryNames& DefaultOggLibraryNames();

struct OggCalls;  // the bound library calls, inside SoundOgg.cpp

class TOggVorbis {
 public:
  TOggVorbis();
  ~TOggVorbis();
  TOggVorbis(const TOggVorbis&) = delete;
  TOggVorbis& operator=(const TOggVorbis&) = delete;

  // Opens the three libraries and binds the calls; false (reason on standard error) if any
  // library or call is missing, in which case nothing stays loaded.
  [[nodiscard]] bool Load(const OggLibraryNames& names = DefaultOggLibraryNames());
  [[nodiscard]] bool Loaded() const;

 private:
  friend class TOggStream;
  void Unload();
  std::unique_ptr<OggCalls> calls_;  // null until loaded
  std::array<void*, 3> handles_{};
};

// The message of a missing decoder, UTF-8.
inline constexpr const char* OggMissingMessage = "OggVorbisのDLLをロードできません！";

// Shows a fatal message (message box and standard error).
using FatalMessageFunction = void (*)(const char* utf8Message);
void ShowFatalMessageBox(const char* utf8Message);

// The process-wide decoder. Loads it on the first call; if it cannot be loaded, shows
// OggMissingMessage through show and ends the process at once with status 1, running no exit
// handlers, so nothing is saved.
const TOggVorbis& RequireOggVorbis(const OggLibraryNames& names = DefaultOggLibraryNames(),
                                   FatalMessageFunction show = ShowFatalMessageBox);

// Sample rates a piece may have. Below, one second of source would swell into minutes of
// output per decoded block; above, half a second of output would cost seconds of decoding.
constexpr int OggMinRate = 1000;
constexpr int OggMaxRate = 384000;

// Whether the bytes at the end of an Ogg file (its last MaxOggPageBytes or fewer) end with a
// whole page that closes its stream (the end-of-stream flag).
constexpr size_t MaxOggPageBytes = 27 + 255 + 255 * 255;  // header, segment table, segments
[[nodiscard]] bool OggEndsCleanly(std::string_view tail);

// One piece of Ogg Vorbis music, decoded to the kit's output format: 44100 Hz, 16-bit, stereo.
// A piece of 44100 Hz stereo comes out exactly as the library decodes it; any other rate is
// resampled and 1 to 8 channels (in the Vorbis order) are mixed down. Chained files may change
// layout from link to link. Used by one thread at a time.
class TOggStream {
 public:
  explicit TOggStream(const TOggVorbis& library);
  ~TOggStream();
  TOggStream(const TOggStream&) = delete;
  TOggStream& operator=(const TOggStream&) = delete;

  // Opens a file (or a whole file's bytes, named for messages), closing what was open. False
  // when it cannot be read or is no Vorbis this stream plays; Error() says why.
  [[nodiscard]] bool Open(const std::string& path);
  [[nodiscard]] bool OpenBytes(std::string bytes, const std::string& name);
  void Close();
  [[nodiscard]] bool IsOpen() const;

  // Decodes up to frames sample frames (interleaved left, right) into out. Fewer only at the end
  // of the piece, or when it is damaged past what can be skipped (Failed(), Error() says how).
  // A damaged page that the library can step over is skipped, not an end.
  [[nodiscard]] int Read(int16_t* out, int frames);
  // Back to the start of the piece; false (and Failed()) when the file cannot go back.
  bool Rewind();

  [[nodiscard]] bool Failed() const;
  [[nodiscard]] const std::string& Error() const;
  // Whether the open file stops before the end of its stream (a copy or download cut short): it
  // ends inside a page, or its last page does not close the stream. It plays up to the cut.
  [[nodiscard]] bool CutShort() const;
  // Of the link being decoded: its own rate and channel count (0 when nothing is open).
  [[nodiscard]] int SourceRate() const;
  [[nodiscard]] int SourceChannels() const;
  // Output frames delivered since the open or the last rewind.
  [[nodiscard]] int64_t FramesRead() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
