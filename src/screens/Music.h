// Background music: Ogg Vorbis pieces streamed into a one-second ring on sound channel 0, and
// the WAVE music of the adventure pages. The composition root owns one player; all its operations
// run on the main thread, the refill runs on the sound kit's notification thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/Sound.h"
#include "platform/SoundOgg.h"
#include "script/StageLinks.h"

// One second of 44100 Hz 16-bit stereo: the stream wave and the staging buffer.
constexpr int MusicStreamBytes = 176400;
constexpr int MusicHalfBytes = MusicStreamBytes / 2;
constexpr int MusicChannel = 0;
constexpr const char* WaveMusicFile = "0.wav";  // the adventure scenes' music, beside the pieces

class TMusicPlayer final : public TBackgroundMusic {
 public:
  // Sets the kit's output format, creates the stream wave with the refill as its callback and
  // binds it to channel 0. The decoder libraries must be loaded (RequireOggVorbis).
  TMusicPlayer(TSoundKit& kit, const TOggVorbis& decoder);
  ~TMusicPlayer() override;
  TMusicPlayer(const TMusicPlayer&) = delete;
  TMusicPlayer& operator=(const TMusicPlayer&) = delete;

  // Starts piece n (BGM/<n>.ogg) looped on channel 0; with music off only stops channel 0. A
  // piece that is missing or cannot be decoded is silence, and one line on standard error
  // naming the file (once per file, until it plays again); a piece cut short plays up to the
  // cut, and is named once.
  void PlayMusic(int n) override;
  // Stops channel 0 and releases the open piece (the music room, before another piece).
  void ReleaseStream() override;
  // Replaces the stream by BGM/0.wav, looped at MusicVolumeLevel; from then on PlayMusic
  // restarts that WAVE. A missing or unreadable file is silence, named once.
  void PlayWaveMusic() override;
  void SetStageFolder(const std::string& folder) override;
  // MusicVolume as hundredths of a decibel: 0 at 100, −5000 at 0.
  [[nodiscard]] int MusicVolumeLevel() const { return ::MusicVolumeLevel(MusicVolume); }

  // From the settings file.
  bool WhetherMusic = false;
  int MusicVolume = 0;  // 100 = full level

  // Folders searched for music files, in order, each ending in '/'. Only the game's own data (and
  // while a stage file plays, its own music folder first): a piece missing there is named, never
  // taken from some other copy of the game on the machine.
  std::vector<std::string> Folders{"data/Music/BGM/"};

  // For tests and diagnostics.
  [[nodiscard]] bool DecoderOpen() const;
  [[nodiscard]] int FilesOpened() const { return filesOpened_; }
  [[nodiscard]] const TSoundWave* StreamWave() const { return stream_.get(); }
  [[nodiscard]] const TSoundWave* WaveMusic() const { return waveMusic_.get(); }

 private:
  std::string stageFolder_;  // the stage file's own music folder at the front of Folders, if any
  // The refill: decodes one half-second into the staging buffer and writes it to the half just
  // played; at the end of the piece silences the ring and starts the piece again.
  void Fill(int offset, int length);
  // The end of a pass through the piece, met in a refill after `got` frames of this half.
  void EndOfPass(int offset, int length, int got);
  void SilenceRing();
  [[nodiscard]] std::string FindFile(const std::string& name) const;
  void ReportOnce(const std::string& file, const std::string& line);
  [[nodiscard]] bool Reported(const std::string& file);
  void MarkReported(const std::string& file);

  TSoundKit& kit_;
  TOggStream decoder_;
  std::string current_;           // the file the decoder has open
  std::vector<int16_t> staging_;  // MusicStreamBytes of samples
  int filesOpened_ = 0;
  // Whole halves written since the piece last started from the top; a pass that ends before
  // two is a short piece, which keeps what it wrote (see EndOfPass).
  int halvesThisPass_ = 0;
  bool silentHalfNext_ = false;     // the gap after a short piece: one silent half
  std::set<std::string> reported_;  // files already reported as unplayable
  std::mutex reportLock_;           // refills report from the notification thread
  std::unique_ptr<TSoundWave> waveMusic_;
  std::unique_ptr<TSoundWave> stream_;  // last: released first, which stops its refills
};
