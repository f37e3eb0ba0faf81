// The composition root: the managers made in order and linked, the play session's start and end,
// the stage flow the title and the play state ask for, and the play frame.
#include "shell/GameRoot.h"

#include <new>
#include <utility>

#include "core/Random.h"
#include "shell/StageSeek.h"

namespace {

static_assert(SessionStart{}.Lives == TPlayer::StartLives, "a session's new ship is the title's new ship");

bool RunStartUp(const GameRoot::Options& options, const GameRoot::Tables& tables) {
  if (options.StartUp) options.StartUp(tables);
  return true;
}

}  // namespace

GameRoot::GameRoot(TAppState& app, TPlayField& field, TGraphicsDevice& device, TInputKit& input,
                   TSoundKit& sound, Options options)
    : App(app),
      Field(field),
      Device(device),
      Input(input),
      Sound(sound),
      Textures(options.PictureRoot),
      Music(std::move(options.Music)),
      Background(device, &Textures, field),
      startedUp_(RunStartUp(options, Tables{Textures, Sounds, Background, Settings})),
      ScriptRun(ScriptRunParts{.Device = device,
                               .Field = field,
                               .Session = Session,
                               .Overlays = Overlays,
                               .Objects = StageObjects,
                               .Background = Background,
                               .Textures = Textures,
                               .Sound = sound,
                               .Sounds = Sounds,
                               .Input = input,
                               .Settings = Settings,
                               .Exit = *this,
                               .Music = Music.get(),
                               .Root = options.ScriptRoot,
                               .Records = std::move(options.Records)}),
      Objects{.Field = field,
              .App = app,
              .Textures = Textures,
              .Background = Background,
              .Sound = sound,
              .Sounds = Sounds,
              .Input = input,
              .Session = Session,
              .Overlays = Overlays,
              .Settings = Settings,
              .Runner = ScriptRun,
              .Enemies = Enemies,
              .Makers = Factory,
              .Players = nullptr},
      State(PlayStateParts{.App = app,
                           .Field = field,
                           .Session = Session,
                           .Overlays = Overlays,
                           .RunnerMode = ScriptRun.Mode,
                           .Ship = Players.Player,
                           .Textures = Textures,
                           .Background = Background,
                           .Input = input,
                           .Flow = *this}),
      TitleScreen(TitleParts{.Device = device,
                             .App = app,
                             .Settings = Settings,
                             .Textures = Textures,
                             .Background = Background,
                             .Input = input,
                             .Sound = sound,
                             .Flow = *this,
                             .Music = Music.get()}),
      OpeningScreen(app, TitleScreen, Textures, Background, input, options.LogoFile) {
  // The ship joins the context and the enemy lists once the player control, made with the
  // context, exists.
  Objects.Players = &Players;
  Enemies.Player = &Players;
}

GameRoot::~GameRoot() = default;

// ---- Play sessions

void GameRoot::StartSession(const SessionStart& start) {
  // A session still running leaves nothing behind: no enemy of it explodes into the new one.
  ScriptRun.Unload();
  ScriptRun.StageFile = start.StageFile;
  stageFileSession_.reset();
  if (!start.StageFile.empty()) stageFileSession_ = start;
  ReloadPanel.Clear();
  if (start.Seed) SeedGameRandom(*start.Seed);
  App.AppMode = Playing;
  if (start.NewShip) {
    Players.Respawn();
    TPlayer& ship = Players.Player;
    ship.Lives = start.Lives;
    if (start.Bombs) ship.Bombs = *start.Bombs;
    if (start.Power) ship.Power = *start.Power;
  }
  Session.Difficulty = start.Difficulty;
  GameStart(start.GameType);
  // A stage file with errors does not start: its errors show, and F6 tries it again.
  if (stageFileSession_ && !ScriptRun.LoadErrors.empty()) {
    ScriptRun.Unload();
    ScriptRun.StopScripts();
    ReloadPanel.Show(ScriptRun.LoadErrors);
    return;
  }
  if (start.AtTime > 0) {
    const int32_t at = start.AtTime;
    (void)SeekStage(*this, [at](const GameRoot& game) { return game.ScriptRun.MainCount >= at; });
  }
}

void GameRoot::ReloadStage() {
  if (!stageFileSession_ || App.AppMode != Playing) return;
  // The same mistakes are worth saying again: the file was edited since.
  ForgetReportedScriptErrors();
  const SessionStart start = *stageFileSession_;
  StartSession(start);
}

void GameRoot::GameStart(int32_t gameType) {
  // The special script tells a story: it plays at Normal whatever difficulty was chosen last.
  ScriptRun.Rank = gameType == TTitle::SpecialScriptType ? int32_t(RankNormal) : Session.Difficulty;
  ScriptRun.LoadStage(gameType);
  Background.PrepareForGameType(gameType);
  State.Reset();
  Session.BeginGame(gameType);
}

void GameRoot::LeaveForTitle(int titleCooldown) {
  ScriptRun.Unload();
  ReloadPanel.Clear();
  App.AppMode = Title;
  TitleScreen.ShowMainMenu(titleCooldown);
}

void GameRoot::StageClearConfirmed() {
  const int32_t type = Session.GameType;
  if (stageFileSession_) {
    // A modder's stage is played unranked, and alone.
    LeaveForTitle(0);
    App.InputCooldown = 30;
    return;
  }
  Session.RecordScore();
  ScriptRun.Unload();
  if (type < 4) {
    // The next main stage; the score starts again at 0.
    GameStart(type + 1);
    return;
  }
  // Main stage 4, the extra stage or a later type: back to the title.
  Settings.WhetherExtraOpen = true;
  LeaveForTitle(0);
  App.InputCooldown = 30;
}

void GameRoot::GameOverConfirmed() {
  if (!stageFileSession_) Session.RecordScore();
  LeaveForTitle(30);
}

// ---- The frame

void GameRoot::RunPlayFrame() {
  if (ScriptRun.Mode == ModeAdv) {
    UpdateAdventure();
    return;
  }
  try {
    UpdatePlay();
  } catch (const std::bad_alloc&) {
    // Out of memory inside a play update: the rest of it is skipped, the frame still renders.
  }
  if (Background.Scene) ReloadPanel.Draw(*Background.Scene);
}

void GameRoot::UpdatePlay() {
  // A paused frame shows the play field as it stood: layers, objects and overlays are drawn,
  // nothing moves or acts.
  if (ScriptRun.Mode == ModePause)
    Background.DrawLayersStill();
  else
    Background.UpdateAndDrawLayers(false);
  ScriptRun.RunFrame();
  Players.Update();
  Enemies.Process();
  State.Update();
  Players.DrawSlowMarker();
}

void GameRoot::UpdateAdventure() {
  Background.UpdateAndDrawLayers(true);
  ScriptRun.RunFrame();
  State.Update();
}

void GameRoot::DiscardFrame() {
  Background.Scene->DiscardQueued();
}
