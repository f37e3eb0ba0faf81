// The play world: its managers made in order and linked, a session's start, the play frame.
#include "play/PlayWorld.h"

#include <new>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "core/Random.h"
#include "play/PlayHash.h"

PlayWorld::PlayWorld(PlayWorldParts parts)
    : App(parts.App),
      Field(parts.Field),
      Background(parts.Background),
      Sound(parts.Sound),
      Session(parts.Settings),
      ScriptRun(ScriptRunParts{.Device = parts.Device,
                               .Field = parts.Field,
                               .Session = Session,
                               .Overlays = Overlays,
                               .Objects = StageObjects,
                               .Background = parts.Background,
                               .Textures = parts.Textures,
                               .Sound = parts.Sound,
                               .Sounds = parts.Sounds,
                               .Input = Input,
                               .Settings = parts.Settings,
                               .Exit = parts.Exit,
                               .Music = parts.Music,
                               .Root = parts.ScriptRoot}),
      Objects{.Field = parts.Field,
              .App = parts.App,
              .Textures = parts.Textures,
              .Background = parts.Background,
              .Sound = parts.Sound,
              .Sounds = parts.Sounds,
              .Input = Input,
              .Session = Session,
              .Overlays = Overlays,
              .Settings = parts.Settings,
              .Stage = RunnerLink,
              .Enemies = Enemies,
              .Makers = Factory,
              .Players = nullptr} {
  // The ship joins the context and the enemy lists once the player control, made with the
  // context, exists.
  Objects.Players = &Players;
  Enemies.Player = &Players;
  Players.Player.HitWatch = [this](const char* cause) { return Training.Hit(*this, cause); };
}

void PlayWorld::Start(const SessionStart& start, const std::function<void()>& starting) {
  // A session still running leaves nothing behind: no enemy of it explodes into the new one,
  // and no item or explosion the last game left on the field (the unload keeps them from one
  // stage to the next) shows in this one.
  ScriptRun.Unload();
  Enemies.RemoveItemsAndEffects();
  ScriptRun.StageFile = start.StageFile;
  if (start.Seed) SeedGameRandom(*start.Seed);
  // Nothing of the last game reaches this one, however it ended (a game left through the pause
  // ranks nothing and keeps its score): the score starts at 0, and a new ship's grazes too. The
  // stages of one game share their ship's grazes through LoadStage, not through here. A replay
  // played back puts in what its recording inherited right after.
  Session.Score = 0;
  if (start.NewShip) Players.Player.GrazeCount = 0;
  if (starting) starting();
  if (start.Carried) PutCarry(*start.Carried);
  if (start.RandomState) SetGameRandomState(*start.RandomState);
  App.AppMode = AppMode::Playing;
  if (start.NewShip) {
    Players.Respawn();
    TPlayer& ship = Players.Player;
    ship.Lives = start.Lives;
    if (start.Bombs) ship.Bombs = *start.Bombs;
    if (start.Power) ship.Power = *start.Power;
  }
  Session.Difficulty = start.Difficulty;
  Training.SessionStarted(TrainerOptions{}, *this, 0);
  LoadStage(start.GameType);
}

void PlayWorld::LoadStage(int32_t gameType) {
  Objects.Textures.DropGpuCopies();  // the last stage's pictures; this one's are read as they are drawn
  // The special script tells a story: it plays at Normal whatever difficulty was chosen last.
  ScriptRun.Rank = gameType == SpecialScriptGameType ? int32_t(RankNormal) : Session.Difficulty;
  ScriptRun.LoadStage(gameType);
  Background.PrepareForGameType(gameType);
  Overlays.Reset();
  Session.ResetStage();
  Session.BeginGame(gameType);
}

FrameOutcome PlayWorld::Step(const FrameInput& input) {
  Input = input;
  if (Training.Options.Any()) Training.BeforeFrame(*this);
  Players.HitCircleShown = Training.Options.HitCircles;
  Rules = PlayRulesFrame{};
  const bool wasCleared = Session.ClearActive;
  const bool wasOver = Session.GameOver;
  if (ScriptRun.Mode == RunnerMode::ModeAdv) {
    UpdateAdventure();
  } else {
    try {
      UpdatePlay();
    } catch (const std::bad_alloc&) {
      // Out of memory inside a play update: the rest of it is skipped, the frame still renders.
    }
  }
  Training.AfterFrame();
  if (Rules.ClearConfirmed) return FrameOutcome::ClearConfirmed;
  if (Rules.GameOverConfirmed) return FrameOutcome::GameOverConfirmed;
  if (App.AppMode != AppMode::Playing) return FrameOutcome::LeftPlay;
  if (Session.GameOver && !wasOver) return FrameOutcome::GameOver;
  if (Session.ClearActive && !wasCleared) return FrameOutcome::StageCleared;
  return FrameOutcome::None;
}

void PlayWorld::UpdatePlay() {
  // A paused frame shows the play field as it stood: layers, objects and overlays are drawn,
  // nothing moves or acts.
  if (ScriptRun.Mode == RunnerMode::ModePause)
    Background.DrawLayersStill();
  else
    Background.UpdateAndDrawLayers(false);
  ScriptRun.RunFrame();
  Players.Update();
  Enemies.Process();
  (void)RunRules();
  Players.DrawSlowMarker();
}

void PlayWorld::UpdateAdventure() {
  Background.UpdateAndDrawLayers(true);
  ScriptRun.RunFrame();
  (void)RunRules();
}

FrameOutcome PlayWorld::RunRules() {
  const bool shotHeld = Input.Held(App.ShotButton) || Input.Held(Button::Shot);
  Rules =
      StepPlayRules(Session, ScriptRun.Mode == RunnerMode::ModePause, Players.Player.GrazeCount, shotHeld);
  if (DrawHud) DrawHud(Rules);
  if (Rules.ClearConfirmed) return FrameOutcome::ClearConfirmed;
  if (Rules.GameOverConfirmed) return FrameOutcome::GameOverConfirmed;
  return FrameOutcome::None;
}

void PlayWorld::Pause() {
  if (ScriptRun.Mode == RunnerMode::ModeGame) ScriptRun.Mode = RunnerMode::ModePause;
}

void PlayWorld::Resume() {
  if (ScriptRun.Mode == RunnerMode::ModePause) ScriptRun.Mode = RunnerMode::ModeGame;
}

SessionCarry PlayWorld::Carry() const {
  const TPlayer& p = Players.Player;
  return SessionCarry{.Score = Session.Score,
                      .PlayFrames = Session.PlayFrames,
                      .InputCooldown = App.InputCooldown,
                      .Graze = p.GrazeCount,
                      .BankFrames = p.BankFrames,
                      .ShotCooldown = p.ShotCooldown,
                      .Picture = p.Picture,
                      .ShotMode = uint8_t(Field.ShotMode)};
}

void PlayWorld::PutCarry(const SessionCarry& c) {
  TPlayer& p = Players.Player;
  Session.Score = c.Score;
  Session.PlayFrames = c.PlayFrames;
  App.InputCooldown = c.InputCooldown;
  p.GrazeCount = c.Graze;
  p.BankFrames = c.BankFrames;
  p.ShotCooldown = c.ShotCooldown;
  p.Picture = c.Picture;
  Field.ShotMode = ::ShotMode(c.ShotMode);
}

ReplayStateHash PlayWorld::Hash(uint32_t frame) const {
  return HashPlayState(*this, frame);
}
