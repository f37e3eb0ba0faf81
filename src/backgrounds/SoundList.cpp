// The sound-effect table and the start-up channel table.
#include "backgrounds/SoundList.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/FolderCheck.h"

void TSoundList::Load(const std::string& root) {
  Sounds.clear();
  Sounds.reserve(SoundListCount);
  folder_ = root + "/data/Music/effect/";
  absentUnreported_.assign(SoundListCount, false);
  const std::string missing = FirstMissingFolder(folder_ + "0.wav");
  if (!missing.empty())
    std::fprintf(stderr, "sounds: folder %s is missing; the sound effects stay silent\n", missing.c_str());
  for (int n = 0; n < SoundListCount; ++n) {
    const std::string path = folder_ + std::to_string(n) + ".wav";
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    // An unreadable file is named by the loader; a missing one only if the game asks for it.
    Sounds.push_back(exists ? TSoundWave::FromFile(path) : nullptr);
    absentUnreported_[size_t(n)] = !exists && missing.empty();
  }
}

TSoundWave* TSoundList::Sound(int n) const {
  if (n < 0 || size_t(n) >= Sounds.size()) return nullptr;
  TSoundWave* wave = Sounds[size_t(n)].get();
  if (!wave && size_t(n) < absentUnreported_.size() && absentUnreported_[size_t(n)]) {
    absentUnreported_[size_t(n)] = false;
    std::fprintf(stderr, "sounds: %s%d.wav is missing; it stays silent\n", folder_.c_str(), n);
  }
  return wave;
}

void BindFixedChannels(TSoundKit& kit, const TSoundList& sounds) {
  struct Binding {
    int channel, sound, volume;
  };
  // Bullets are frequent and sit lowest; the rest are lowered by 10 dB against the music.
  static constexpr Binding table[] = {
      {4, 2, -2300}, {6, 5, -1000}, {8, 11, -1000}, {10, 15, -1000}, {11, 16, -1000},
  };
  kit.Channels[0].SetVolume(-1000);
  for (const Binding& b : table) {
    kit.Channels[size_t(b.channel)].SetWave(sounds.Sound(b.sound));
    kit.Channels[size_t(b.channel)].SetVolume(b.volume);
  }
}
