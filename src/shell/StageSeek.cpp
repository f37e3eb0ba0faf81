// The seek: play frames run and thrown away, the ship kept out of them.
#include "shell/StageSeek.h"

#include <algorithm>
#include <array>

#include "platform/Sound.h"
#include "screens/PracticeScreen.h"
#include "shell/GAME.h"
#include "shell/GameRoot.h"

namespace {

// What the ship and the score are before a seek; put back when it ends, so a seek gains nothing
// and loses nothing.
struct ShipSnapshot {
  explicit ShipSnapshot(const GameRoot& game)
      : Score(game.Session.Score),
        X(game.Players.Player.X),
        Y(game.Players.Player.Y),
        Lives(game.Players.Player.Lives),
        Bombs(game.Players.Player.Bombs),
        Shield(game.Players.Player.Shield),
        Power(game.Players.Player.Power),
        PowerLevel(game.Players.Player.PowerLevel),
        Graze(game.Players.Player.GrazeCount),
        Invincible(game.Players.Player.InvincibleTimer),
        Alive(game.Players.Player.Alive),
        Active(game.Players.Player.Active) {}

  void Restore(GameRoot& game) const {
    game.Session.Score = Score;
    TPlayer& p = game.Players.Player;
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
FrameInput SeekKeys(const GameRoot& game) {
  FrameInput keys;
  const uint8_t mode = game.ScriptRun.Mode;
  if (mode == ModeNovel || mode == ModeAdv) keys.Press(Button::Shot);
  return keys;
}

[[nodiscard]] bool LeftTheStage(const GameRoot& game) {
  return game.App.AppMode != Playing || !game.ScriptRun.Loaded || game.Session.ClearActive ||
         game.Session.GameOver;
}

}  // namespace

bool SeekStage(GameRoot& game, const std::function<bool(const GameRoot&)>& reached,
               const std::function<void(int32_t frames)>& progress) {
  const FrameInput frameInput = game.PlayInput;
  const ShipSnapshot before(game);
  SilencedEffects quiet(game.Sound);
  // A paused stage would never move on.
  if (game.ScriptRun.Mode == ModePause) game.ScriptRun.Mode = ModeGame;

  TPlayer& ship = game.Players.Player;
  bool found = false;
  for (int32_t frames = 0;; ++frames) {
    if (reached(game)) {
      found = true;
      break;
    }
    if (LeftTheStage(game) || frames >= SeekFrameLimit) break;
    if (frames > 0 && frames % SeekProgressEvery == 0 && progress) progress(frames);
    // Out of play: the ship's own step does nothing, and a bullet that touches it finds it
    // invincible.
    ship.Active = false;
    ship.InvincibleTimer = std::max(ship.InvincibleTimer, int32_t(1));
    game.RunPlayFrame(SeekKeys(game));
    game.DiscardFrame();
    quiet.AfterFrame();
  }

  before.Restore(game);
  // Whatever runs after the seek in this frame sees the frame's own keys, not the seek's.
  game.PlayInput = frameInput;
  return found;
}

void PresentSeekProgress(TForm1& form, int32_t frames) {
  GameRoot* game = form.Root();
  if (!game) return;
  const double expected = std::max(1, game->Practice.ExpectedSeekFrames);
  // Never quite full before the card is there.
  const double fraction = std::min(0.97, double(frames) / expected);
  DrawSeekProgress(game->Textures, game->Background, fraction);
  game->Background.PresentFrame(form.ProcessMessages);
}

bool SeekStage(TForm1& form, const std::function<bool(const GameRoot&)>& reached,
               const std::function<void(int32_t frames)>& progress) {
  GameRoot* game = form.Root();
  if (!game) return false;
  return SeekStage(*game, reached, progress);
}
