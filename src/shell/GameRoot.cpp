// The composition root: the managers made in order and linked, the play session's start and end,
// the stage flow the title and the play state ask for, and the play frame.
#include "shell/GameRoot.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/Random.h"
#include "core/ReplayCheck.h"
#include "shell/StageSeek.h"

namespace {

// Named, not read off SessionStart{}: its string member keeps it from being constant-evaluated
// with clang 14.
static_assert(SessionStart::NewShipLives == TPlayer::StartLives, "a session's new ship is the title's new ship");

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
                             .Music = Music.get(),
                             .ScriptRoot = options.ScriptRoot,
                             .Replays = &Replays,
                             .OptionsHost = this}),
      OpeningScreen(app, TitleScreen, Textures, Background, input, options.LogoFile) {
  // The ship joins the context and the enemy lists once the player control, made with the
  // context, exists.
  Objects.Players = &Players;
  Enemies.Player = &Players;
}

GameRoot::~GameRoot() = default;

// ---- Play sessions

void GameRoot::StartSession(const SessionStart& start) {
  // A session still running leaves nothing behind: no enemy of it explodes into the new one,
  // and no item or explosion the last game left on the field (the unload keeps them from one
  // stage to the next) shows in this one.
  ScriptRun.Unload();
  Enemies.RemoveItemsAndEffects();
  ScriptRun.StageFile = start.StageFile;
  stageFileSession_.reset();
  if (!start.StageFile.empty()) stageFileSession_ = start;
  ReloadPanel.Clear();
  if (start.Seed) SeedGameRandom(*start.Seed);
  // Nothing of the last game reaches this one, however it ended (a game left through the pause
  // ranks nothing and keeps its score): the score starts at 0, and a new ship's grazes too. The
  // stages of one game share their ship's grazes through GameStart, not through here. A replay
  // played back puts in what its recording inherited right after.
  Session.Score = 0;
  if (start.NewShip) Players.Player.GrazeCount = 0;
  Replays.SessionStarting(start);
  App.AppMode = Playing;
  if (start.NewShip) {
    Players.Respawn();
    TPlayer& ship = Players.Player;
    ship.Lives = start.Lives;
    if (start.Bombs) ship.Bombs = *start.Bombs;
    if (start.Power) ship.Power = *start.Power;
  }
  Session.Difficulty = start.Difficulty;
  Practice = PracticeRun{.Kind = start.Practice, .Stage = start.GameType, .Card = start.Card};
  GameStart(start.GameType);
  // A stage file with errors does not start: its errors show, and F6 tries it again.
  if (stageFileSession_ && !ScriptRun.LoadErrors.empty()) {
    ScriptRun.Unload();
    ScriptRun.StopScripts();
    ReloadPanel.Show(ScriptRun.LoadErrors);
    return;
  }
  if (start.Practice == PracticeCard) StartCardPractice();
  if (start.AtTime > 0) {
    const int32_t at = start.AtTime;
    Seeking = true;  // the frames before that TIME are not play: no card is met in them
    (void)SeekStage(
        *this, [at](const GameRoot& game) { return game.ScriptRun.MainCount >= at; }, SeekProgress);
    Seeking = false;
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
  cardsSeen_ = 0;
  Replays.StageLoaded();
}

void GameRoot::LeaveForTitle(int titleCooldown) {
  ScriptRun.Unload();
  ReloadPanel.Clear();
  App.AppMode = Title;
  // A practice's menu waits a moment: a shot held through the end of the practice must not
  // start the next one at once.
  if (Practice.Kind != PracticeNone)
    TitleScreen.ShowPractice(Practice.Kind, std::max(titleCooldown, PracticeReturnCooldown));
  else
    TitleScreen.ShowMainMenu(titleCooldown);
  Practice = PracticeRun{};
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

// ---- Practice

void GameRoot::StartCardPractice() {
  const int32_t card = Practice.Card;
  const auto key = std::make_pair(Practice.Stage, card);
  // A first guess: a boss comes at about 9,000 frames and each card takes about 2,600.
  const auto known = seekFrames_.find(key);
  Practice.ExpectedSeekFrames =
      known != seekFrames_.end() ? known->second : 9000 + 2600 * (std::clamp(card, 1, PracticeCardLimit) - 1);
  // Asked once before the first frame and once after each.
  int32_t frames = -1;
  auto reached = [&frames, card](const GameRoot& g) {
    frames += 1;
    return g.Session.SpellCardsDeclared >= card;
  };
  Seeking = true;
  Practice.CardFound = card >= 1 && SeekStage(*this, reached, SeekProgress);
  Seeking = false;
  Practice.SeekFrames = frames;
  if (Practice.CardFound) seekFrames_[key] = frames;
  cardsSeen_ = Session.SpellCardsDeclared;
  if (!Practice.CardFound) {
    // The stage has no such card: back to the list.
    LeaveForTitle(30);
    return;
  }
  Practice.LivesAtStart = Players.Player.Lives;
  if (TCardRecord* record = Settings.Practice.Card(Practice.Stage, card)) {
    record->Met = true;
    record->Attempts += 1;
    SavePracticeRecords();
  }
}

void GameRoot::AfterPlayFrame() {
  if (Session.SpellCardsDeclared > cardsSeen_) {
    cardsSeen_ = Session.SpellCardsDeclared;
    if (TCardRecord* record = Settings.Practice.Card(Session.GameType, cardsSeen_)) record->Met = true;
  }
  if (Practice.Kind == PracticeCard && Practice.CardFound) FollowPracticeCard();
}

void GameRoot::FollowPracticeCard() {
  if (Practice.CardOver) {
    // The result shows its message, then the list; a game over waits for its own confirmation.
    Practice.FramesSinceOver += 1;
    if (!Session.GameOver && Practice.FramesSinceOver >= PlaySession::SpellResultFrames) LeaveForTitle(30);
    return;
  }
  const bool ended = !Session.SpellActive || Session.SpellCardsDeclared != Practice.Card ||
                     Session.GameOver || !Players.Player.Alive;
  if (!ended) return;
  const TPlayer& ship = Players.Player;
  // A card whose clock ran out stops at −1 until its result begins.
  const bool timedOut = Session.SpellTimeLeft == -1;
  Practice.CardOver = true;
  Practice.Captured = !timedOut && !Session.GameOver && Session.SpellCaptured && ship.Alive &&
                      ship.Lives == Practice.LivesAtStart && Session.SpellCardsDeclared == Practice.Card;
  if (Practice.Captured) {
    if (TCardRecord* record = Settings.Practice.Card(Practice.Stage, Practice.Card)) {
      record->Captures += 1;
      SavePracticeRecords();
    }
  }
}

void GameRoot::SavePracticeRecords() {
  (void)::SavePracticeRecords((ScriptRun.Parts.Root / ScriptRun.Parts.Records.Path).string(),
                              Settings.Practice);
}

// ---- The frame

void GameRoot::RunPlayFrame() {
  if (ScriptRun.Mode == ModeAdv) {
    UpdateAdventure();
  } else {
    try {
      UpdatePlay();
    } catch (const std::bad_alloc&) {
      // Out of memory inside a play update: the rest of it is skipped, the frame still renders.
    }
  }
  if (!Seeking && App.AppMode == Playing) AfterPlayFrame();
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
