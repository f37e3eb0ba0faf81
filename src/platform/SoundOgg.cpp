// Run-time binding of libogg, libvorbis and libvorbisfile.
#include "platform/SoundOgg.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

// Our declaration of the callbacks must match the library's, member for member.
static_assert(sizeof(OggCallbacks) == sizeof(ov_callbacks));
static_assert(offsetof(OggCallbacks, tell_func) == offsetof(ov_callbacks, tell_func));

const OggLibraryNames& DefaultOggLibraryNames() {
  static const OggLibraryNames names{"libogg.so.0", "libvorbis.so.0", "libvorbisfile.so.3"};
  return names;
}

TOggVorbis::~TOggVorbis() {
  Unload();
}

void TOggVorbis::Unload() {
  ov_open_callbacks = nullptr;
  ov_read = nullptr;
  ov_time_seek = nullptr;
  ov_clear = nullptr;
  for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) {
    if (*it) dlclose(*it);
    *it = nullptr;
  }
}

namespace {

template <typename F>
bool Bind(void* library, const char* name, F& target) {
  target = reinterpret_cast<F>(dlsym(library, name));
  if (!target) std::fprintf(stderr, "music: %s missing from the Ogg Vorbis library\n", name);
  return target != nullptr;
}

}  // namespace

bool TOggVorbis::Load(const OggLibraryNames& names) {
  if (Loaded()) return true;
  for (size_t i = 0; i < names.size(); ++i) {
    // Global, so that vorbisfile finds ogg and vorbis symbols in the copies loaded here.
    handles_[i] = dlopen(names[i].c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handles_[i]) {
      const char* reason = dlerror();
      std::fprintf(stderr, "music: cannot load %s: %s\n", names[i].c_str(),
                   reason ? reason : "unknown error");
      Unload();
      return false;
    }
  }
  void* file = handles_[2];
  // ov_clear is bound last: Loaded() tests it.
  if (!Bind(file, "ov_open_callbacks", ov_open_callbacks) || !Bind(file, "ov_read", ov_read) ||
      !Bind(file, "ov_time_seek", ov_time_seek) || !Bind(file, "ov_clear", ov_clear)) {
    Unload();
    return false;
  }
  return true;
}

void ShowFatalMessageBox(const char* utf8Message) {
  std::fprintf(stderr, "%s\n", utf8Message);
  // Without a display the box cannot appear; the line above is then all the user gets.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "orbweave", utf8Message, nullptr);
}

const TOggVorbis& RequireOggVorbis(const OggLibraryNames& names, FatalMessageFunction show) {
  static TOggVorbis decoder;
  if (!decoder.Loaded() && !decoder.Load(names)) {
    if (show) show(OggMissingMessage);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  return decoder;
}
