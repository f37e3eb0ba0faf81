// The seek: play frames run and thrown away, the ship kept out of them.
#include "shell/StageSeek.h"

#include <algorithm>

#include "platform/Input.h"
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

// The input of a seek frame: nothing held, except the OK button while a dialogue scene waits
// for its next page.
InputState SeekKeys(const GameRoot& game) {
  InputState keys;
  const uint8_t mode = game.ScriptRun.Mode;
  if (mode == ModeNovel || mode == ModeAdv) keys.padButtons.set(0);
  return keys;
}

[[nodiscard]] bool LeftTheStage(const GameRoot& game) {
  return game.App.AppMode != Playing || !game.ScriptRun.Loaded || game.Session.ClearActive ||
         game.Session.GameOver;
}

}  // namespace

bool SeekStage(GameRoot& game, const std::function<bool(const GameRoot&)>& reached,
               const std::function<void(int32_t frames)>& progress) {
  TInputKit& input = game.Input;
  const bool wasInjecting = input.Injecting();
  const InputState injected = input.Injected();
  const ShipSnapshot before(game);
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
    input.Inject(SeekKeys(game));
    input.Poll();
    game.RunPlayFrame();
    game.DiscardFrame();
  }

  before.Restore(game);
  if (wasInjecting)
    input.Inject(injected);
  else
    input.StopInjecting();
  // The next frame polls the devices (or the injected keys) again; until then nothing seems held.
  input.Poll();
  return found;
}

bool SeekStage(TForm1& form, const std::function<bool(const GameRoot&)>& reached,
               const std::function<void(int32_t frames)>& progress) {
  GameRoot* game = form.Root();
  if (!game) return false;
  return SeekStage(*game, reached, progress);
}
