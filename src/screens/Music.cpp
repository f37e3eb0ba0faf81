// Background music: the Ogg Vorbis stream on channel 0 and the adventure pages' WAVE music.
#include "screens/Music.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace {

// The decoder reads the music file through these, over a plain C file stream that it owns once
// opened (ov_clear closes it).
size_t ReadMusicFile(void* buffer, size_t size, size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<std::FILE*>(file));
}
int SeekMusicFile(void* file, int64_t offset, int whence) {
  return fseeko(static_cast<std::FILE*>(file), off_t(offset), whence);
}
int CloseMusicFile(void* file) {
  return std::fclose(static_cast<std::FILE*>(file));
}
long TellMusicFile(void* file) {
  return long(ftello(static_cast<std::FILE*>(file)));
}

constexpr OggCallbacks MusicFileCallbacks{ReadMusicFile, SeekMusicFile, CloseMusicFile, TellMusicFile};

void DeleteDecoderState(OggVorbis_File* state) {
  delete state;
}

}  // namespace

TMusicPlayer::TMusicPlayer(TSoundKit& kit, const TOggVorbis& decoder)
    : kit_(kit), decoder_(decoder), vorbis_(new OggVorbis_File{}, DeleteDecoderState) {
  kit_.SetPrimaryFormat(SoundOutputRate, 16, SoundOutputChannels);
  staging_.assign(MusicStreamBytes, 0);
  stream_ = kit_.CreateStreamWave(MusicStreamBytes, [this](int offset, int length) { Fill(offset, length); });
  kit_.Channels[MusicChannel].SetWave(stream_.get());
}

TMusicPlayer::~TMusicPlayer() {
  // The kit may already be gone; releasing the stream wave needs only the kit's shared core and
  // guarantees that no refill runs on this player any more.
  stream_.reset();
  ClearDecoder();
}

bool TMusicPlayer::DecoderOpen() const {
  return decoderOpen_;
}

void TMusicPlayer::ClearDecoder() {
  if (decoder_.Loaded()) decoder_.ov_clear(vorbis_.get());  // also closes the file
  decoderOpen_ = false;
}

std::string TMusicPlayer::FindFile(const std::string& name) const {
  for (const std::string& folder : Folders) {
    std::error_code ec;
    const std::string path = folder + name;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

void TMusicPlayer::PlayMusic(int n) {
  TSoundChannel& channel = kit_.Channels[MusicChannel];
  channel.Stop();  // from here no refill runs until PlayLooped below
  if (!WhetherMusic) return;
  const std::string path = FindFile(std::to_string(n) + ".ogg");
  if (path.empty()) return;

  ClearDecoder();
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    ++filesOpened_;
    // A file the library rejects leaves the decoder unopened: every refill then reads nothing
    // and the channel plays silence. The library leaves the file to us in that case.
    if (decoder_.ov_open_callbacks(file, vorbis_.get(), nullptr, 0, MusicFileCallbacks) == 0) {
      decoderOpen_ = true;
    } else {
      std::fclose(file);
    }
  }
  if (stream_) {
    // The ring still holds up to a second of the previous piece; silence it so that the old
    // piece stops at once instead of replaying its last second before the new one starts.
    std::fill(staging_.begin(), staging_.end(), 0);
    stream_->WriteWave(0, staging_.data(), MusicStreamBytes);
  }
  // Not filled beforehand: the first refill comes when playback reaches the second half.
  channel.PlayLooped();
}

void TMusicPlayer::ReleaseStream() {
  kit_.Channels[MusicChannel].Stop();
  ClearDecoder();
}

void TMusicPlayer::PlayWaveMusic() {
  TSoundChannel& channel = kit_.Channels[MusicChannel];
  channel.Stop();
  stream_.reset();  // for the rest of the run channel 0 plays WAVE music
  const std::string path = FindFile("0.wav");
  std::unique_ptr<TSoundWave> wave = path.empty() ? nullptr : TSoundWave::FromFile(path);
  channel.SetWave(wave.get());  // none when missing or unreadable: silence
  waveMusic_ = std::move(wave);
  channel.SetVolume(MusicVolumeLevel());
  channel.PlayLooped();
}

void TMusicPlayer::Fill(int offset, int length) {
  if (!stream_) return;
  length = std::clamp(length, 0, MusicStreamBytes);
  int total = 0;
  long got = 0;
  do {
    int bitstream = 0;
    // Little-endian, 16-bit words, signed: the ring's own format, copied unchanged.
    got = decoder_.ov_read(vorbis_.get(), staging_.data() + total, length - total, 0, 2, 1, &bitstream);
    if (got > 0) total += int(got);
  } while (got > 0 && total < length);

  if (total == length) {
    stream_->WriteWave(offset, staging_.data(), total);
    return;
  }
  // End of the piece (or a decoding error): the whole ring goes silent, the half now playing
  // included, and the piece starts again from the top; what this call read is dropped. So a
  // piece loops with a gap of half a second to a second.
  std::fill(staging_.begin(), staging_.end(), 0);
  stream_->WriteWave(0, staging_.data(), MusicStreamBytes);
  decoder_.ov_time_seek(vorbis_.get(), 0.0);
}
