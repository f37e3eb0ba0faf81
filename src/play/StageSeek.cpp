// The seek: play frames run and thrown away, the ship kept out of them.
#include "play/StageSeek.h"

#include <algorithm>
#include <array>

#include "backgrounds/Back.h"
#include "platform/Sound.h"
#include "play/PlayWorld.h"

namespace {

// What the ship and the score are before a seek; put back when it ends, so a seek gains nothing
// and loses nothing.
struct ShipSnapshot {
  explicit ShipSnapshot(const PlayWorld& world)
      : Score(world.Session.Score),
        X(world.Players.Player.X),
        Y(world.Players.Player.Y),
        Lives(world.Players.Player.Lives),
        Bombs(world.Players.Player.Bombs),
        Shield(world.Players.Player.Shield),
        Power(world.Players.Player.Power),
        PowerLevel(world.Players.Player.PowerLevel),
        Graze(world.Players.Player.GrazeCount),
        Invincible(world.Players.Player.InvincibleTimer),
        Alive(world.Players.Player.Alive),
        Active(world.Players.Player.Active) {}

  void Restore(PlayWorld& world) const {
    world.Session.Score = Score;
    TPlayer& p = world.Players.Player;
    p.X = X;
    p.Y = Y;
    p.Lives = Lives;
    p.Bombs = Bombs;
    p.Shield = Shield;
    p.Power = Power;
    p.PowerLevel = PowerLevel;
    p.GrazeCount = Graze;
    p.InvincibleTimer = Invincible;
    p.Alive = Alive;
    p.Active = Active;
  }

  int32_t Score;
  float X, Y;
  int32_t Lives, Bombs, Shield;
  float Power;
  int32_t PowerLevel, Graze, Invincible;
  bool Alive, Active;
};

// The sound effects of the frames run ahead are not heard: every channel but the music's (0) is
// silent while the seek runs, and stopped at its end with the level it should have then — its
// own, or the one a script gave it on the way.
class SilencedEffects {
 public:
  static constexpr int MusicChannel = 0;
  static constexpr int Silent = -10000;

  explicit SilencedEffects(TSoundKit& sound) : sound_(sound) {
    for (int c = MusicChannel + 1; c < SoundChannelCount; ++c) {
      levels_[size_t(c)] = sound_.Channels[size_t(c)].Volume();
      sound_.Channels[size_t(c)].SetVolume(Silent);
    }
  }
  // After a frame: a level a script set is kept for the end, and silenced again.
  void AfterFrame() {
    for (int c = MusicChannel + 1; c < SoundChannelCount; ++c) {
      TSoundChannel& channel = sound_.Channels[size_t(c)];
      if (channel.Volume() == Silent) continue;
      levels_[size_t(c)] = channel.Volume();
      channel.SetVolume(Silent);
    }
  }
  ~SilencedEffects() {
    for (int c = MusicChannel + 1; c < SoundChannelCount; ++c) {
      sound_.Channels[size_t(c)].Stop();
      sound_.Channels[size_t(c)].SetVolume(levels_[size_t(c)]);
    }
  }
  SilencedEffects(const SilencedEffects&) = delete;
  SilencedEffects& operator=(const SilencedEffects&) = delete;

 private:
  TSoundKit& sound_;
  std::array<int, SoundChannelCount> levels_{};
};

// The input of a seek frame: nothing held, except the OK button while a dialogue scene waits
// for its next page.
FrameInput SeekKeys(const PlayWorld& world) {
  FrameInput keys;
  const RunnerMode mode = world.ScriptRun.Mode;
  if (mode == RunnerMode::ModeNovel || mode == RunnerMode::ModeAdv) keys.Press(Button::Shot);
  return keys;
}

[[nodiscard]] bool LeftTheStage(const PlayWorld& world) {
  return world.App.AppMode != AppMode::Playing || !world.ScriptRun.Loaded || world.Session.ClearActive ||
         world.Session.GameOver;
}

}  // namespace

bool SeekStage(PlayWorld& world, const std::function<bool(const PlayWorld&)>& reached,
               const std::function<void(int32_t frames)>& progress) {
  const FrameInput frameInput = world.Input;
  const ShipSnapshot before(world);
  SilencedEffects quiet(world.Sound);
  // A paused stage would never move on.
  world.Resume();

  TPlayer& ship = world.Players.Player;
  bool found = false;
  for (int32_t frames = 0;; ++frames) {
    if (reached(world)) {
      found = true;
      break;
    }
    if (LeftTheStage(world) || frames >= SeekFrameLimit) break;
    if (frames > 0 && frames % SeekProgressEvery == 0 && progress) progress(frames);
    // Out of play: the ship's own step does nothing, and a bullet that touches it finds it
    // invincible.
    ship.Active = false;
    ship.InvincibleTimer = std::max(ship.InvincibleTimer, int32_t(1));
    (void)world.Step(SeekKeys(world));
    world.Background.Scene->DiscardQueued();
    quiet.AfterFrame();
  }

  before.Restore(world);
  // Whatever runs after the seek in this frame sees the frame's own keys, not the seek's.
  world.Input = frameInput;
  return found;
}
