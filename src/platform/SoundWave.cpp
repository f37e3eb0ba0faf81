// Waves of the sound kit: loading and converting WAVE files, writing, and releasing streams.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/SoundConvert.h"
#include "platform/SoundCore.h"

namespace {

// A sound longer than this once converted is refused: it would only be a damaged or foreign
// file, and taking it would cost gigabytes (10 minutes of output is about 106 MB).
constexpr int64_t MaxWaveFrames = int64_t(SoundOutputRate) * 600;
// Files bigger than this are not even opened; the game's sound effects and its WAVE music are
// a few megabytes at most.
constexpr uintmax_t MaxWaveFileBytes = 256u << 20;

// Walks the RIFF chunks up to the data chunk before SDL does: SDL allocates a chunk's declared
// length before reading it, so a damaged length field in a file of a few bytes could ask for
// gigabytes. A chunk longer than what follows it in the file is a damaged file, which SDL
// would refuse anyway once it found the data missing. SDL also takes a file that starts at
// "WAVE" without the RIFF header; other files are left to SDL to report. Returns "" if
// acceptable.
std::string CheckWaveChunks(SDL_RWops* file) {
  const Sint64 size = SDL_RWsize(file);
  uint8_t header[12] = {};
  const size_t headerRead = SDL_RWread(file, header, 1, sizeof header);
  Sint64 first = -1;  // where the first chunk after the signature starts
  if (headerRead == 12 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0) {
    first = 12;
  } else if (headerRead >= 4 && std::memcmp(header, "WAVE", 4) == 0) {
    first = 4;
  }
  std::string problem;
  for (Sint64 at = first; first >= 0 && at + 8 <= size;) {
    uint8_t chunk[8];
    SDL_RWseek(file, at, RW_SEEK_SET);
    if (SDL_RWread(file, chunk, 1, sizeof chunk) != sizeof chunk) break;
    const Sint64 length =
        Sint64(chunk[4]) | (Sint64(chunk[5]) << 8) | (Sint64(chunk[6]) << 16) | (Sint64(chunk[7]) << 24);
    if (length > size - at - 8) {
      problem =
          "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' is longer than the file";
      break;
    }
    if (std::memcmp(chunk, "data", 4) == 0) break;  // SDL reads no further
    at += 8 + length + (length & 1);                // chunks are padded to even lengths
  }
  SDL_RWseek(file, 0, RW_SEEK_SET);
  return problem;
}

void ReportBadWave(const std::string& path, const char* reason) {
  std::fprintf(stderr, "sound: cannot load WAVE file %s: %s\n", path.c_str(), reason);
}

// Runs SDL's decoded buffer through an SDL audio stream to the given format and channel count,
// keeping the rate (SDL's layouts for 3 to 8 channels are the WAVE file's own order).
bool ConvertLayout(const SDL_AudioSpec& format, const Uint8* data, Uint32 length, SDL_AudioFormat outFormat,
                   std::vector<Uint8>& out, std::string& error) {
  SDL_AudioStream* stream = SDL_NewAudioStream(format.format, format.channels, format.freq, outFormat,
                                               SoundOutputChannels, format.freq);
  if (!stream) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_AudioStreamPut(stream, data, int(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    const int available = SDL_AudioStreamAvailable(stream);
    out.resize(size_t(available));
    const int got = SDL_AudioStreamGet(stream, out.data(), available);
    ok = got >= 0;
    if (ok) out.resize(size_t(got));
  }
  if (!ok) error = SDL_GetError();
  SDL_FreeAudioStream(stream);
  return ok;
}

// An empty data chunk comes back as a null buffer of length 0, and copying zero bytes from null
// is still undefined for memcpy.
void CopyBytes(void* to, const void* from, size_t count) {
  if (count > 0) std::memcpy(to, from, count);
}

// Converts SDL's decoded buffer to interleaved 16-bit stereo at the output rate. At the output
// rate SDL converts the layout alone; at any other rate it only brings the layout to stereo
// floats, and the kit's resampler (the one the music uses) takes them to the output rate:
// SDL's own resampling drops the last few milliseconds of a sound, more at low rates.
bool ConvertToOutput(const SDL_AudioSpec& format, const Uint8* data, Uint32 length, std::vector<int16_t>& out,
                     std::string& error) {
  if (length == 0 || !data) {
    out.clear();  // an empty sound: silence that ends at once
    return true;
  }
  if (format.format == AUDIO_S16SYS && format.channels == 2 && format.freq == SoundOutputRate) {
    out.resize(length / 4 * 2);
    CopyBytes(out.data(), data, out.size() * sizeof(int16_t));
    return true;
  }
  std::vector<Uint8> converted;
  if (format.freq == SoundOutputRate) {
    if (!ConvertLayout(format, data, length, AUDIO_S16SYS, converted, error)) return false;
    out.resize(converted.size() / 4 * 2);
    CopyBytes(out.data(), converted.data(), out.size() * sizeof(int16_t));
    return true;
  }
  if (!ConvertLayout(format, data, length, AUDIO_F32SYS, converted, error)) return false;
  const int frames = int(converted.size() / (2 * sizeof(float)));
  std::vector<float> stereo(size_t(frames) * 2);
  CopyBytes(stereo.data(), converted.data(), stereo.size() * sizeof(float));
  for (float& v : stereo) v *= 32768.0f;  // the resampler works at the scale of 16-bit samples
  TResampler resampler(format.freq);
  resampler.Put(stereo.data(), frames);
  resampler.End();
  std::vector<float> resampled((size_t(frames) * SoundOutputRate / size_t(format.freq) + 2) * 2);
  const int made = resampler.Take(resampled.data(), int(resampled.size() / 2));
  out.resize(size_t(made) * 2);
  FloatToPcm16(resampled.data(), made * 2, out.data());
  return true;
}

}  // namespace

std::unique_ptr<TSoundWave> TSoundWave::FromFile(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    ReportBadWave(path, ec.message().c_str());
    return nullptr;
  }
  if (size == 0) {
    ReportBadWave(path, "empty file");
    return nullptr;
  }
  if (size > MaxWaveFileBytes) {
    ReportBadWave(path, "file too large");
    return nullptr;
  }
  // A data chunk cut short is a damaged file, not a shorter sound.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    ReportBadWave(path, SDL_GetError());
    return nullptr;
  }
  if (const std::string problem = CheckWaveChunks(file); !problem.empty()) {
    ReportBadWave(path, problem.c_str());
    SDL_RWclose(file);
    return nullptr;
  }
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(file, 1, &format, &data, &length)) {
    ReportBadWave(path, SDL_GetError());
    return nullptr;
  }
  const int bytesPerFrame = int(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
  const int64_t sourceFrames = bytesPerFrame > 0 ? int64_t(length) / bytesPerFrame : 0;
  if (bytesPerFrame <= 0 || format.freq <= 0 ||
      sourceFrames * SoundOutputRate / format.freq > MaxWaveFrames) {
    SDL_FreeWAV(data);
    ReportBadWave(path, "sound too long or format unusable");
    return nullptr;
  }
  std::vector<int16_t> pcm;
  std::string error;
  const bool converted = ConvertToOutput(format, data, length, pcm, error);
  SDL_FreeWAV(data);
  if (!converted) {
    ReportBadWave(path, error.c_str());
    return nullptr;
  }
  return FromSamples(std::move(pcm));
}

std::unique_ptr<TSoundWave> TSoundWave::FromSamples(std::vector<int16_t> stereo) {
  if (stereo.size() % 2) stereo.pop_back();
  std::unique_ptr<TSoundWave> wave(new TSoundWave());
  wave->pcm_ = std::make_shared<std::vector<int16_t>>(std::move(stereo));
  return wave;
}

TSoundWave::~TSoundWave() {
  if (!stream_) return;
  // Unbind the ring from every channel playing it and make sure no refill of it runs any more:
  // the refill's context usually dies with this wave.
  std::unique_lock held(core_->lock);
  for (ChannelState& ch : core_->channels) {
    if (ch.stream == stream_) {
      ch.stream.reset();
      ch.status = 0;
      ch.position = 0;
    }
  }
  stream_->detached = true;
  core_->CancelFills(held, stream_.get());
}

int TSoundWave::Bytes() const {
  if (stream_) return int(stream_->samples.size() * sizeof(int16_t));
  return pcm_ ? int(pcm_->size() * sizeof(int16_t)) : 0;
}

int16_t TSoundWave::Sample(int i) const {
  if (!pcm_ || i < 0 || size_t(i) >= pcm_->size()) return 0;
  return (*pcm_)[size_t(i)];
}

void TSoundWave::WriteWave(int offset, const void* data, int length) {
  const int total = Bytes();
  if (!data || offset < 0 || length <= 0 || offset >= total) return;
  const size_t count = size_t(std::min(length, total - offset));
  // Samples are kept in the machine's order; the game's PCM is little-endian, as are the
  // machines we build for.
  if (stream_) {
    std::lock_guard held(core_->lock);
    std::memcpy(reinterpret_cast<uint8_t*>(stream_->samples.data()) + offset, data, count);
    return;
  }
  // Channels hold the old buffer: replace rather than change it under them.
  if (pcm_.use_count() > 1) pcm_ = std::make_shared<std::vector<int16_t>>(*pcm_);
  std::memcpy(reinterpret_cast<uint8_t*>(pcm_->data()) + offset, data, count);
}
