// Run-time binding of libogg, libvorbis and libvorbisfile, and the music stream decoding through
// them.
#include "platform/SoundOgg.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "platform/Sound.h"
#include "platform/SoundConvert.h"

struct OggCalls {
  int (*ov_open_callbacks)(void* datasource, OggVorbis_File* vf, const char* initial, long ibytes,
                           ov_callbacks callbacks) = nullptr;
  long (*ov_read)(OggVorbis_File* vf, char* buffer, int length, int bigendianp, int word, int sgned,
                  int* bitstream) = nullptr;
  int (*ov_time_seek)(OggVorbis_File* vf, double seconds) = nullptr;
  vorbis_info* (*ov_info)(OggVorbis_File* vf, int link) = nullptr;
  int (*ov_clear)(OggVorbis_File* vf) = nullptr;
};

const OggLibraryNames& DefaultOggLibraryNames() {
  static const OggLibraryNames names{"libogg.so.0", "libvorbis.so.0", "libvorbisfile.so.3"};
  return names;
}

TOggVorbis::TOggVorbis() = default;

TOggVorbis::~TOggVorbis() {
  Unload();
}

bool TOggVorbis::Loaded() const {
  return calls_ != nullptr;
}

void TOggVorbis::Unload() {
  calls_.reset();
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
#if defined(__EMSCRIPTEN__)
  // The browser build has no shared libraries: the decoder is linked in.
  (void)names;
  auto linked = std::make_unique<OggCalls>();
  linked->ov_open_callbacks = &::ov_open_callbacks;
  linked->ov_read = &::ov_read;
  linked->ov_time_seek = &::ov_time_seek;
  linked->ov_info = &::ov_info;
  linked->ov_clear = &::ov_clear;
  calls_ = std::move(linked);
  return true;
#endif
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
  auto calls = std::make_unique<OggCalls>();
  if (!Bind(file, "ov_open_callbacks", calls->ov_open_callbacks) || !Bind(file, "ov_read", calls->ov_read) ||
      !Bind(file, "ov_time_seek", calls->ov_time_seek) || !Bind(file, "ov_info", calls->ov_info) ||
      !Bind(file, "ov_clear", calls->ov_clear)) {
    Unload();
    return false;
  }
  calls_ = std::move(calls);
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

// ---------------------------------------------------------------------------------------------
// The stream

namespace {

// Source frames asked of the library per call; it gives at most what one packet decodes.
constexpr int DecodeFrames = 4096;
// Holes (pages lost to damage) in a row without a sample between them: past this the piece is
// taken as damaged beyond skipping.
constexpr int MaxHolesInARow = 64;

// The file is read through these, over a plain C stream that the library owns once the file is
// open (its clear closes it).
size_t ReadFile(void* buffer, size_t size, size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<std::FILE*>(file));
}
int SeekFile(void* file, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<std::FILE*>(file), off_t(offset), whence);
}
int CloseFile(void* file) {
  return std::fclose(static_cast<std::FILE*>(file));
}
long TellFile(void* file) {
  return long(ftello(static_cast<std::FILE*>(file)));
}
constexpr ov_callbacks FileCallbacks{ReadFile, SeekFile, CloseFile, TellFile};

struct MemorySource {
  std::string bytes;
  size_t at = 0;
};
size_t ReadMemory(void* buffer, size_t size, size_t count, void* source) {
  auto* m = static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (m->bytes.size() - m->at) / size);
  std::memcpy(buffer, m->bytes.data() + m->at, n * size);
  m->at += n * size;
  return n;
}
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemorySource*>(source);
  const auto size = ogg_int64_t(m->bytes.size());
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->at) : size;
  if (offset < -size || offset > size || base + offset < 0 || base + offset > size) return -1;
  m->at = size_t(base + offset);
  return 0;
}
int CloseMemory(void*) {
  return 0;
}
long TellMemory(void* source) {
  return long(static_cast<MemorySource*>(source)->at);
}
constexpr ov_callbacks MemoryCallbacks{ReadMemory, SeekMemory, CloseMemory, TellMemory};

const char* Reason(long code) {
  switch (code) {
    case OV_EREAD:
      return "cannot be read";
    case OV_ENOTVORBIS:
      return "is not Ogg Vorbis";
    case OV_EVERSION:
      return "has an unknown Vorbis version";
    case OV_EBADHEADER:
      return "has damaged Vorbis headers";
    case OV_EBADLINK:
      return "is damaged";
    case OV_ENOSEEK:
      return "cannot seek";
    case OV_HOLE:
      return "has too many damaged pages in a row";
    default:
      return "cannot be decoded";
  }
}

// The tail of an open file, restoring the read position: what OggEndsCleanly looks at.
std::string FileTail(std::FILE* file) {
  std::string tail;
  const off_t start = ftello(file);
  if (fseeko(file, 0, SEEK_END) != 0) return tail;
  const off_t size = ftello(file);
  const off_t from = size > off_t(MaxOggPageBytes) ? size - off_t(MaxOggPageBytes) : 0;
  if (size > 0 && fseeko(file, from, SEEK_SET) == 0) {
    tail.resize(size_t(size - from));
    tail.resize(std::fread(tail.data(), 1, tail.size(), file));
  }
  fseeko(file, start, SEEK_SET);
  return tail;
}

}  // namespace

bool OggEndsCleanly(std::string_view tail) {
  constexpr size_t HeaderBytes = 27;
  constexpr uint8_t EndOfStream = 0x04;
  // The last page is the one that starts with the capture pattern and whose declared length
  // reaches exactly the end; looking from the end finds it first.
  for (size_t at = tail.size() >= HeaderBytes ? tail.size() - HeaderBytes + 1 : 0; at-- > 0;) {
    // Pattern and version 0, a byte at a time: this runs at every byte of the tail.
    if (tail[at] != 'O' || tail[at + 1] != 'g' || tail[at + 2] != 'g' || tail[at + 3] != 'S' ||
        tail[at + 4] != 0)
      continue;
    const size_t segments = uint8_t(tail[at + 26]);
    if (at + HeaderBytes + segments > tail.size()) continue;
    size_t length = HeaderBytes + segments;
    for (size_t i = 0; i < segments; ++i) length += uint8_t(tail[at + HeaderBytes + i]);
    if (at + length == tail.size()) return (uint8_t(tail[at + 5]) & EndOfStream) != 0;
  }
  return false;
}

struct TOggStream::State {
  explicit State(const OggCalls* calls) : ov(calls) {}
  const OggCalls* ov;
  OggVorbis_File file{};
  bool open = false;
  MemorySource memory;
  std::string name;
  std::string error;
  bool failed = false;
  bool ended = false;  // the library has no more; what the resampler holds is still to come
  bool cutShort = false;
  int holes = 0;
  int64_t framesRead = 0;

  int rate = 0, channels = 0;             // of the current link
  std::unique_ptr<TResampler> resampler;  // when the rate is not the output rate
  std::vector<int16_t> raw;               // decoded, interleaved in the link's layout
  std::vector<float> wide, stereo, resampled;
  std::vector<int16_t> ready;  // output not yet read
  size_t readyAt = 0;

  void Fail(const std::string& why) {
    failed = true;
    error = name + " " + why;
  }
  // After the library's open: false (and the reason) when it failed or the layout cannot play.
  bool Begin(int openResult);
  // Lets go of the file and everything decoded from it; the error stays.
  void Release();
  bool SetLayout(long newRate, int newChannels);
  void FlushResampler();
  void Convert(int frames);
  bool DecodeMore();
};

TOggStream::TOggStream(const TOggVorbis& library) : state_(std::make_unique<State>(library.calls_.get())) {}

TOggStream::~TOggStream() {
  Close();
}

void TOggStream::Close() {
  state_->Release();
  state_->failed = false;
  state_->error.clear();
}

void TOggStream::State::Release() {
  if (open && ov) ov->ov_clear(&file);  // closes the file too
  file = OggVorbis_File{};
  open = false;
  memory = MemorySource{};
  ended = false;
  cutShort = false;
  holes = 0;
  framesRead = 0;
  rate = channels = 0;
  resampler.reset();
  ready.clear();
  readyAt = 0;
}

bool TOggStream::IsOpen() const {
  return state_->open;
}

bool TOggStream::Open(const std::string& path) {
  Close();
  State& s = *state_;
  s.name = path;
  if (!s.ov) return s.Begin(OV_EFAULT);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    s.Fail(std::string("cannot be opened: ") + std::strerror(errno));
    return false;
  }
  s.cutShort = !OggEndsCleanly(FileTail(f));
  const int result = s.ov->ov_open_callbacks(f, &s.file, nullptr, 0, FileCallbacks);
  if (result != 0) std::fclose(f);  // a file the library refused stays ours
  if (s.Begin(result)) return true;
  s.Release();
  return false;
}

bool TOggStream::OpenBytes(std::string bytes, const std::string& name) {
  Close();
  State& s = *state_;
  s.name = name;
  if (!s.ov) return s.Begin(OV_EFAULT);
  s.memory.bytes = std::move(bytes);
  const std::string_view all = s.memory.bytes;
  s.cutShort = !OggEndsCleanly(all.substr(all.size() - std::min(all.size(), MaxOggPageBytes)));
  if (s.Begin(s.ov->ov_open_callbacks(&s.memory, &s.file, nullptr, 0, MemoryCallbacks))) return true;
  s.Release();
  return false;
}

bool TOggStream::State::Begin(int openResult) {
  if (openResult != 0) {
    file = OggVorbis_File{};
    Fail(Reason(openResult));
    return false;
  }
  open = true;
  const vorbis_info* info = ov->ov_info(&file, -1);
  if (!info) {
    Fail(Reason(OV_EBADHEADER));
    return false;
  }
  return SetLayout(info->rate, info->channels);
}

bool TOggStream::State::SetLayout(long newRate, int newChannels) {
  if (newChannels < 1 || newChannels > VorbisMaxChannels) {
    Fail("has " + std::to_string(newChannels) + " channels; 1 to 8 can be played");
    return false;
  }
  if (newRate < OggMinRate || newRate > OggMaxRate) {
    Fail("has a sample rate of " + std::to_string(newRate) + " Hz; 1000 to 384000 can be played");
    return false;
  }
  if (newRate == rate && newChannels == channels) return true;
  FlushResampler();  // what the last link left in the filter comes before the new link
  rate = int(newRate);
  channels = newChannels;
  if (rate == SoundOutputRate) {
    resampler.reset();
  } else {
    resampler = std::make_unique<TResampler>(rate);
  }
  return true;
}

void TOggStream::State::FlushResampler() {
  if (!resampler) return;
  resampler->End();
  for (;;) {
    resampled.resize(size_t(DecodeFrames) * 2);
    const int got = resampler->Take(resampled.data(), DecodeFrames);
    if (got <= 0) break;
    const size_t at = ready.size();
    ready.resize(at + size_t(got) * 2);
    FloatToPcm16(resampled.data(), got * 2, ready.data() + at);
  }
  resampler->Reset();
}

void TOggStream::State::Convert(int frames) {
  if (rate == SoundOutputRate && channels == 2) {
    // The output format already: the library's samples, unchanged.
    ready.insert(ready.end(), raw.begin(), raw.begin() + ptrdiff_t(frames) * 2);
    return;
  }
  wide.resize(size_t(frames) * size_t(channels));
  for (size_t i = 0; i < wide.size(); ++i) wide[i] = float(raw[i]);
  stereo.resize(size_t(frames) * 2);
  DownmixVorbis(wide.data(), channels, frames, stereo.data());
  const float* out = stereo.data();
  int outFrames = frames;
  if (resampler) {
    resampler->Put(stereo.data(), frames);
    // Low source rates give up to 44 output frames per source frame.
    resampled.resize((size_t(frames) * SoundOutputRate / size_t(rate) + 2) * 2);
    outFrames = resampler->Take(resampled.data(), int(resampled.size() / 2));
    out = resampled.data();
  }
  const size_t at = ready.size();
  ready.resize(at + size_t(outFrames) * 2);
  FloatToPcm16(out, outFrames * 2, ready.data() + at);
}

bool TOggStream::State::DecodeMore() {
  raw.resize(size_t(DecodeFrames) * VorbisMaxChannels);
  int link = 0;
  // Little-endian, 16-bit words, signed: the output format's own samples.
  const long got = ov->ov_read(&file, reinterpret_cast<char*>(raw.data()), int(raw.size() * sizeof(int16_t)),
                               0, 2, 1, &link);
  if (got == OV_HOLE && ++holes <= MaxHolesInARow) return true;  // a damaged page: step over it
  if (got < 0) {
    Fail(Reason(got));
    return false;
  }
  if (got == 0) {
    FlushResampler();
    ended = true;
    return false;
  }
  holes = 0;
  const vorbis_info* info = ov->ov_info(&file, link);
  if (!info || !SetLayout(info->rate, info->channels)) return false;
  Convert(int(got / long(sizeof(int16_t)) / channels));
  return true;
}

int TOggStream::Read(int16_t* out, int frames) {
  State& s = *state_;
  int made = 0;
  while (made < frames) {
    const size_t waiting = (s.ready.size() - s.readyAt) / 2;
    if (waiting > 0) {
      const size_t n = std::min(waiting, size_t(frames - made));
      std::copy_n(s.ready.begin() + ptrdiff_t(s.readyAt), n * 2, out + size_t(made) * 2);
      s.readyAt += n * 2;
      made += int(n);
      continue;
    }
    s.ready.clear();
    s.readyAt = 0;
    if (!s.open || s.failed || s.ended || !s.DecodeMore()) {
      if (s.ready.empty()) break;  // the flush at the end may still have left some
    }
  }
  s.framesRead += made;
  return made;
}

bool TOggStream::Rewind() {
  State& s = *state_;
  if (!s.open) return false;
  s.ready.clear();
  s.readyAt = 0;
  if (s.resampler) s.resampler->Reset();
  s.ended = false;
  s.holes = 0;
  s.framesRead = 0;
  const int result = s.ov->ov_time_seek(&s.file, 0.0);
  if (result != 0) {
    s.Fail(std::string("cannot go back to its start: ") + Reason(result));
    return false;
  }
  return true;
}

bool TOggStream::Failed() const {
  return state_->failed;
}

bool TOggStream::CutShort() const {
  return state_->open && state_->cutShort;
}

const std::string& TOggStream::Error() const {
  return state_->error;
}

int TOggStream::SourceRate() const {
  return state_->rate;
}

int TOggStream::SourceChannels() const {
  return state_->channels;
}

int64_t TOggStream::FramesRead() const {
  return state_->framesRead;
}
