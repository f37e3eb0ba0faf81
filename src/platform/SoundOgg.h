// The Ogg Vorbis decoder, opened at run time (dlopen) so that a machine without it gets the
// game's own message instead of a loader error. Only the four calls the music player needs are
// bound; the game never links the libraries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The library's types, declared as the library declares them; the full layout of
// OggVorbis_File comes from <vorbis/vorbisfile.h> in the one file that allocates it.
struct OggVorbis_File;
struct OggCallbacks {  // layout of the library's ov_callbacks
  size_t (*read_func)(void* ptr, size_t size, size_t nmemb, void* datasource);
  int (*seek_func)(void* datasource, int64_t offset, int whence);
  int (*close_func)(void* datasource);
  long (*tell_func)(void* datasource);
};

// Shared-object names tried, in load order: ogg, vorbis, vorbisfile.
using OggLibraryNames = std::array<std::string, 3>;
[[nodiscard]] const OggLibraryNames& DefaultOggLibraryNames();

class TOggVorbis {
 public:
  TOggVorbis() = default;
  ~TOggVorbis();
  TOggVorbis(const TOggVorbis&) = delete;
  TOggVorbis& operator=(const TOggVorbis&) = delete;

  // Opens the three libraries and binds the calls; false (reason on standard error) if any
  // library or call is missing, in which case nothing stays loaded.
  [[nodiscard]] bool Load(const OggLibraryNames& names = DefaultOggLibraryNames());
  [[nodiscard]] bool Loaded() const { return ov_clear != nullptr; }

  int (*ov_open_callbacks)(void* datasource, OggVorbis_File* vf, const char* initial, long ibytes,
                           OggCallbacks callbacks) = nullptr;
  long (*ov_read)(OggVorbis_File* vf, char* buffer, int length, int bigendianp, int word, int sgned,
                  int* bitstream) = nullptr;
  int (*ov_time_seek)(OggVorbis_File* vf, double seconds) = nullptr;
  int (*ov_clear)(OggVorbis_File* vf) = nullptr;

 private:
  void Unload();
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
