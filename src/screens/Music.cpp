// Background music: the Ogg Vorbis stream on channel 0 and the adventure pages' WAVE music.
#include "screens/Music.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

TMusicPlayer::TMusicPlayer(TSoundKit& kit, const TOggVorbis& decoder) : kit_(kit), decoder_(decoder) {
  kit_.SetPrimaryFormat(SoundOutputRate, 16, SoundOutputChannels);
  staging_.assign(MusicStreamBytes / sizeof(int16_t), 0);
  stream_ = kit_.CreateStreamWave(MusicStreamBytes, [this](int offset, int length) { Fill(offset, length); });
  kit_.Channels[MusicChannel].SetWave(stream_.get());
}

TMusicPlayer::~TMusicPlayer() {
  // The kit may already be gone; releasing the stream wave needs only the kit's shared core and
  // guarantees that no refill runs on this player any more.
  stream_.reset();
  decoder_.Close();
}

bool TMusicPlayer::DecoderOpen() const {
  return decoder_.IsOpen();
}

void TMusicPlayer::SetStageFolder(const std::string& folder) {
  // A stage's own folder goes before the game's, and goes again when the stage is left.
  if (!stageFolder_.empty() && !Folders.empty() && Folders.front() == stageFolder_)
    Folders.erase(Folders.begin());
  stageFolder_ = folder;
  if (!folder.empty()) Folders.insert(Folders.begin(), folder);
}

std::string TMusicPlayer::FindFile(const std::string& name) const {
  for (const std::string& folder : Folders) {
    std::error_code ec;
    const std::string path = folder + name;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

void TMusicPlayer::ReportOnce(const std::string& file, const std::string& line) {
  std::lock_guard held(reportLock_);
  if (reported_.insert(file).second) std::fprintf(stderr, "music: %s\n", line.c_str());
}

bool TMusicPlayer::Reported(const std::string& file) {
  std::lock_guard held(reportLock_);
  return reported_.contains(file);
}

void TMusicPlayer::MarkReported(const std::string& file) {
  std::lock_guard held(reportLock_);
  reported_.insert(file);
}

void TMusicPlayer::PlayMusic(int n) {
  TSoundChannel& channel = kit_.Channels[MusicChannel];
  channel.Stop();  // from here no refill runs until PlayLooped below
  if (!WhetherMusic) return;
  const std::string name = std::to_string(n) + ".ogg";
  const std::string path = FindFile(name);
  if (path.empty()) {
    const std::string first = Folders.empty() ? name : Folders.front() + name;
    ReportOnce(first, first + " is missing");
    return;
  }

  decoder_.Close();
  current_ = path;
  ++filesOpened_;
  halvesThisPass_ = 0;
  silentHalfNext_ = false;
  // A file that cannot be decoded leaves the decoder unopened: every refill then reads nothing
  // and the channel plays silence.
  if (!decoder_.Open(path)) {
    ReportOnce(path, decoder_.Error());
  } else if (decoder_.CutShort()) {
    ReportOnce(path, path + " is cut short; it plays up to the cut");
  } else {
    std::lock_guard held(reportLock_);
    reported_.erase(path);  // playable again: a later fault is worth a line again
  }
  if (stream_) {
    // The ring still holds up to a second of the previous piece; silence it so that the old
    // piece stops at once instead of replaying its last second before the new one starts.
    std::fill(staging_.begin(), staging_.end(), int16_t(0));
    stream_->WriteWave(0, staging_.data(), MusicStreamBytes);
  }
  // Not filled beforehand: the first refill comes when playback reaches the second half.
  channel.PlayLooped();
}

void TMusicPlayer::ReleaseStream() {
  kit_.Channels[MusicChannel].Stop();
  decoder_.Close();
}

void TMusicPlayer::PlayWaveMusic() {
  TSoundChannel& channel = kit_.Channels[MusicChannel];
  channel.Stop();
  stream_.reset();  // for the rest of the run channel 0 plays WAVE music
  const std::string path = FindFile(WaveMusicFile);
  std::unique_ptr<TSoundWave> wave;
  if (path.empty()) {
    const std::string first = Folders.empty() ? WaveMusicFile : Folders.front() + WaveMusicFile;
    ReportOnce(first, first + " is missing");
  } else if (!Reported(path)) {
    // The loader names a file it cannot read; every later scene would only name it again.
    wave = TSoundWave::FromFile(path);
    if (!wave) MarkReported(path);
  }
  channel.SetWave(wave.get());  // none when missing or unreadable: silence
  waveMusic_ = std::move(wave);
  channel.SetVolume(MusicVolumeLevel());
  channel.PlayLooped();
}

void TMusicPlayer::SilenceRing() {
  std::fill(staging_.begin(), staging_.end(), int16_t(0));
  stream_->WriteWave(0, staging_.data(), MusicStreamBytes);
}

void TMusicPlayer::Fill(int offset, int length) {
  if (!stream_) return;
  length = std::clamp(length, 0, MusicStreamBytes) / SoundBytesPerFrame * SoundBytesPerFrame;
  if (!decoder_.IsOpen()) return;  // nothing to play: the ring stays silent
  if (silentHalfNext_) {
    silentHalfNext_ = false;
    std::fill_n(staging_.begin(), length / 2, int16_t(0));
    stream_->WriteWave(offset, staging_.data(), length);
    return;
  }
  const int frames = length / SoundBytesPerFrame;
  const int got = decoder_.Failed() ? 0 : decoder_.Read(staging_.data(), frames);
  if (got == frames) {
    stream_->WriteWave(offset, staging_.data(), length);
    ++halvesThisPass_;
    return;
  }
  if (decoder_.Failed()) {
    // Damaged past what can be skipped: the piece stops here rather than restarting at the
    // damage every time.
    ReportOnce(current_, decoder_.Error() + "; the piece stops");
    SilenceRing();
    decoder_.Close();
    return;
  }
  EndOfPass(offset, length, got);
}

void TMusicPlayer::EndOfPass(int offset, int length, int got) {
  if (halvesThisPass_ >= 2) {
    // The whole ring goes silent, the half now playing included, and the piece starts again
    // from the top; what this call read is dropped. So a piece loops with a gap of half a
    // second to a second.
    SilenceRing();
  } else {
    // A piece shorter than about a second would never be heard that way: the half now playing
    // is all it has. It keeps what it gave, the rest of this half is silence and so is the
    // next one, so that short pieces loop with a gap of half a second to a second too.
    std::fill(staging_.begin() + got * 2, staging_.begin() + length / 2, int16_t(0));
    stream_->WriteWave(offset, staging_.data(), length);
    silentHalfNext_ = true;
  }
  halvesThisPass_ = 0;
  if (!decoder_.Rewind()) {
    ReportOnce(current_, decoder_.Error() + "; the piece stops");
    decoder_.Close();
  }
}
