// Sound effects: the WAVE reader of the sound kit and its conversion to the output format,
// then a little of the converted sound through the mixer.
#include <vector>

#include "LoaderFuzz.h"
#include "platform/Sound.h"

namespace loaderfuzz {

int FuzzWave(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteScratchFile("effect.wav", data, size);
  const std::unique_ptr<TSoundWave> wave = TSoundWave::FromFile(path);
  if (!wave) return 0;
  if (wave->Bytes() % SoundBytesPerFrame != 0) Broken("a wave holds whole stereo frames");
  if (wave->Frames() > SoundOutputRate * 600) Broken("a wave is at most ten minutes long");
  static TSoundKit kit;  // one kit (and notification thread) for the whole run
  TSoundChannel& channel = kit.Channels[1];
  channel.SetWave(wave.get());
  channel.Play();
  std::vector<int16_t> out(1024 * 2);
  kit.Pull(out.data(), 1024);
  channel.SetWave(nullptr);
  return 0;
}

}  // namespace loaderfuzz
