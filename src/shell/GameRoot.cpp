// The composition root: the managers made in order and linked, the play session's start and end,
// the stage flow the title and the play state ask for, and the play frame.
#include "shell/GameRoot.h"

#include <algorithm>
#include <utility>

#include "core/Random.h"
#include "core/StageTexts.h"
#include "platform/Input.h"
#include "play/StageSeek.h"
#include "screens/TrainerHud.h"

namespace {

// Named, not read off SessionStart{}: its string member keeps it from being constant-evaluated
// with clang 14.
static_assert(SessionStart::NewShipLives == TPlayer::StartLives,
              "a session's new ship is the title's new ship");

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
      records_(std::move(options.Records)),
      settingsPath_(options.ScriptRoot / records_.Path),
      startedUp_(RunStartUp(options, Tables{Textures, Sounds, Background, Settings})),
      World(PlayWorldParts{.App = app,
                           .Field = field,
                           .Device = device,
                           .Textures = Textures,
                           .Sound = sound,
                           .Sounds = Sounds,
                           .Background = Background,
                           .Settings = Settings,
                           .Exit = *this,
                           .Music = Music ? &StageMusic : nullptr,
                           .ScriptRoot = options.ScriptRoot}),
      State(PlayStateParts{.Field = field,
                           .Session = Session,
                           .Overlays = Overlays,
                           .RunnerMode = ScriptRun.Mode,
                           .Ship = Players.Player,
                           .Textures = Textures,
                           .Background = Background}),
      TitleScreen(TitleParts{.Device = device,
                             .App = app,
                             .Settings = Settings,
                             .Textures = Textures,
                             .Background = Background,
                             .Input = input,
                             .Sound = sound,
                             .Flow = *this,
                             .Music = Music.get(),
                             .ScriptRoot = options.ScriptRoot,
                             .Replays = &Replays,
                             .OptionsHost = this}),
      OpeningScreen(app, TitleScreen, Textures, Background, input, options.LogoFile) {
  World.DrawHud = [this](const PlayRulesFrame& rules) {
    Overlays.ShowSpellName = Settings.Options.ShowSpellName;
    State.Update(rules);
  };
}

GameRoot::~GameRoot() = default;

// ---- Play sessions

void GameRoot::StartSession(const SessionStart& start) {
  stageFileSession_.reset();
  if (!start.StageFile.empty()) {
    stageFileSession_ = start;
    // F6 starts from the generator's state of this start, so that it starts exactly as this one
    // did, however much of it the play before the F6 drew.
    if (!start.Seed && !start.RandomState) stageFileSession_->RandomState = GameRandomState();
  }
  // A modder's stage may bring its own English beside it (MyStage.en.po) and its own pictures and
  // music in a folder beside it; both read at every start, so F6 picks up edits too.
  Device.Translation().SetStageCatalogue(StageCatalogue(start.StageFile, LanguageCode(Language::English)));
  if (start.StageFile.empty()) {
    StageOwn.Restore();
  } else {
    StageOwn.Apply(start.StageFile);
  }
  ReloadPanel.Clear();
  Practising.SessionStarting(start);
  if (!OverlayAllowed()) DebugOverlay.Shown = false;  // a ranked game never shows it
  // A retry starts from where this one began: what it took over, and the generator.
  SessionStart again = start;
  World.Start(start, [this, &start, &again] {
    if (!again.Carried) again.Carried = World.Carry();
    if (!again.RandomState) again.RandomState = GameRandomState();
    again.Seed.reset();
    Replays.SessionStarting(start);
  });
  retryStart_ = again;
  StageStarted();
  // A stage file with errors does not start: its errors show, and F6 tries it again.
  if (stageFileSession_ && !ScriptRun.LoadErrors.empty()) {
    ScriptRun.Unload();
    ScriptRun.StopScripts();
    ReloadPanel.Show(ScriptRun.LoadErrors);
    return;
  }
  if (start.Practice == PracticeCard) Practising.StartCard(SeekProgress);
  if (start.AtTime > 0) {
    // The frames before that TIME are not play: no card is met in them.
    const int32_t at = start.AtTime;
    (void)SeekStage(
        World, [at](const PlayWorld& world) { return world.ScriptRun.MainCount >= at; }, SeekProgress);
  }
  // The trainer helps a practice alone, from where it stands once the seek is done.
  if (start.Practice != PracticeNone && App.AppMode == AppMode::Playing) {
    World.TrainingStarts(start.Trainer, start.Section);
    Practising.StartSection();
  }
  PauseMenu.Close();
}

void GameRoot::Retry() {
  if (!CanRetry()) return;
  const SessionStart again = *retryStart_;
  // The attempt given up is not ranked and leaves the title's menus as they were.
  StageMusic.Carry(true);
  StartSession(again);
  StageMusic.Carry(false);
}

void GameRoot::TakePauseItem(TPauseMenu::Item item) {
  switch (item) {
    case TPauseMenu::ResumeItem:
      World.Resume();
      PauseMenu.Close();
      break;
    case TPauseMenu::RetryItem:
      Retry();
      break;
    case TPauseMenu::OptionsItem:
      // The game stays paused under the options screen; leaving it comes back here.
      App.AppMode = AppMode::Title;
      TitleScreen.ShowOptionsOverPause();
      break;
    case TPauseMenu::TitleItem:
      // As the pause key leaves.
      PauseMenu.Close();
      LeaveForTitle(0);
      App.InputCooldown = 30;
      break;
    case TPauseMenu::ItemCount:
      break;
  }
}

void GameRoot::BackToPause() {
  App.AppMode = AppMode::Playing;
  App.InputCooldown = 30;
}

bool GameRoot::OverlayAllowed() const {
  return stageFileSession_.has_value() || Practice.Kind != PracticeNone;
}

void GameRoot::ToggleOverlay() {
  if (App.AppMode != AppMode::Playing || !OverlayAllowed()) return;
  DebugOverlay.Shown = !DebugOverlay.Shown;
}

void GameRoot::ReloadStage() {
  if (!stageFileSession_ || App.AppMode != AppMode::Playing) return;
  // The same mistakes are worth saying again: the file was edited since.
  ForgetReportedScriptErrors();
  const SessionStart start = *stageFileSession_;
  StartSession(start);
}

void GameRoot::GameStart(int32_t gameType) {
  World.LoadStage(gameType);
  StageStarted();
}

void GameRoot::StageStarted() {
  Practising.StageStarted();
  Replays.StageLoaded();
}

void GameRoot::LeaveForTitle(int titleCooldown) {
  ScriptRun.Unload();
  StageOwn.Restore();
  retryStart_.reset();
  PauseMenu.Close();
  StageMusic.Forget();  // the title plays its own pieces
  ReloadPanel.Clear();
  App.AppMode = AppMode::Title;
  // A practice's menu waits a moment: a shot held through the end of the practice must not
  // start the next one at once.
  if (Practice.Kind != PracticeNone)
    TitleScreen.ShowPractice(Practice.Kind, std::max(titleCooldown, PracticeReturnCooldown));
  else
    TitleScreen.ShowMainMenu(titleCooldown);
  Practice = PracticeRun{};
}

void GameRoot::ReturnToReplays() {
  ScriptRun.Unload();
  retryStart_.reset();
  StageMusic.Forget();
  App.AppMode = AppMode::Title;
  TitleScreen.ShowReplays();
}

void GameRoot::StageClearConfirmed() {
  const int32_t type = Session.GameType;
  if (Practice.Kind != PracticeNone || stageFileSession_) {
    // A practice ends with its stage, and a modder's stage file is played alone: neither is ranked.
    if (Practice.Kind != PracticeNone) Session.Score = 0;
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
  if (Practice.Kind != PracticeNone)
    Session.Score = 0;          // never ranked
  else if (!stageFileSession_)  // a modder's stage file is played unranked
    Session.RecordScore();
  LeaveForTitle(30);
}

// ---- The frame

void GameRoot::RouteOutcome(FrameOutcome outcome) {
  if (outcome == FrameOutcome::ClearConfirmed) StageClearConfirmed();
  if (outcome == FrameOutcome::GameOverConfirmed) GameOverConfirmed();
}

void GameRoot::RunPlayFrame() {
  RunPlayFrame(Input.Frame());
}

void GameRoot::RunPlayFrame(const FrameInput& input) {
  if (DebugOverlay.Shown) DebugOverlay.UpdateStarting();
  RouteOutcome(World.Step(input));
  if (DebugOverlay.Shown) DebugOverlay.UpdateEnded();
  if (App.AppMode == AppMode::Playing) Practising.AfterPlayFrame();
  if (!Background.Scene) return;
  if (App.AppMode == AppMode::Playing) {
    if (DebugOverlay.Shown) DebugOverlay.Draw(*Background.Scene, World);
    const bool over = Session.GameOver || Session.ClearActive || Practice.SectionOver || Practice.CardOver;
    DrawTrainerHud(PlayCanvas, World.Training, TrainerHudFrame{.Keys = input, .AttemptOver = over});
    PauseMenu.Draw(PlayCanvas);
  }
  ReloadPanel.Draw(*Background.Scene);
}

void GameRoot::DiscardFrame() {
  Background.Scene->DiscardQueued();
}

void GameRoot::KeepUndrawnFrame() {
  TSXScene* scene = Background.Scene.get();
  if (scene && scene->ScreenQueue().size() + scene->WorldQueue().size() > FastForwardQueueBound)
    scene->DiscardQueued();
}
