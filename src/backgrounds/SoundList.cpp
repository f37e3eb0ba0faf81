// The sound-effect table and the start-up channel table.
#include "backgrounds/SoundList.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/FolderCheck.h"

void TSoundList::Load(const std::string& root) {
  Sounds.clear();
  Sounds.reserve(SoundListCount);
  const std::string missing = FirstMissingFolder(root + "/data/Music/effect/0.wav");
  if (!missing.empty())
    std::fprintf(stderr, "sounds: folder %s is missing; the sound effects stay silent\n", missing.c_str());
  for (int n = 0; n < SoundListCount; ++n) {
    const std::string path = root + "/data/Music/effect/" + std::to_string(n) + ".wav";
    std::error_code ec;
    Sounds.push_back(std::filesystem::exists(path, ec) ? TSoundWave::FromFile(path) : nullptr);
  }
}

TSoundWave* TSoundList::Sound(int n) const {
  if (n < 0 || size_t(n) >= Sounds.size()) return nullptr;
  return Sounds[size_t(n)].get();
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
