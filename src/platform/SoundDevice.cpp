// The SDL audio device behind the sound kit: its callback only calls the mixer.
#include <SDL.h>

#include <cstdio>

#include "platform/SoundCore.h"

struct TSoundKit::Device {
  SDL_AudioDeviceID id = 0;
};

namespace {

// Samples per device period: about 23 ms at 44100 Hz, short enough for sound effects to follow
// the 60 Hz frames, long enough for the dummy driver and slow machines.
constexpr Uint16 DevicePeriodFrames = 1024;

void AudioCallback(void* userdata, Uint8* stream, int length) {
  auto* core = static_cast<SoundCore*>(userdata);
  std::lock_guard held(core->lock);
  core->MixLocked(reinterpret_cast<int16_t*>(stream), length / SoundBytesPerFrame);
}

}  // namespace

TSoundKit::TSoundKit() : core_(std::make_shared<SoundCore>()) {
  for (int i = 0; i < SoundChannelCount; ++i) {
    Channels[size_t(i)].core_ = core_.get();
    Channels[size_t(i)].index_ = i;
  }
  core_->StartNotifier();
}

TSoundKit::~TSoundKit() {
  Close();
  core_->StopNotifier();
  // Streaming waves may outlive the kit (they hold the core); they must not call into a
  // stopped thread, so mark every ring still bound as detached.
  std::lock_guard held(core_->lock);
  for (ChannelState& ch : core_->channels) {
    if (ch.stream) ch.stream->detached = true;
    ch.status = 0;
  }
}

bool TSoundKit::Open(bool withDevice) {
  if (!withDevice || device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "sound: no audio: %s\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = SoundOutputRate;
  want.format = AUDIO_S16SYS;
  want.channels = SoundOutputChannels;
  want.samples = DevicePeriodFrames;
  want.callback = AudioCallback;
  want.userdata = core_.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the card wants, the mixer always sees 44100
  // Hz 16-bit stereo.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    std::fprintf(stderr, "sound: cannot open the audio device: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = std::make_unique<Device>();
  device_->id = id;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void TSoundKit::Close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_->id);  // returns once the callback has finished
  device_.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool TSoundKit::HasDevice() const {
  return device_ != nullptr;
}
