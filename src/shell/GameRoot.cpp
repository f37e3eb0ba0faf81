// The composition root: the managers made in order and linked, the play session's start and end,
// the stage flow the title and the play state ask for, and the play frame.
#include "shell/GameRoot.h"

#include <algorithm>
#include <utility>

#include "core/Random.h"
#include "platform/Input.h"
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
      World(PlayWorldParts{.App = app,
                           .Field = field,
                           .Device = device,
                           .Textures = Textures,
                           .Sound = sound,
                           .Sounds = Sounds,
                           .Background = Background,
                           .Settings = Settings,
                           .Exit = *this,
                           .Music = Music.get(),
                           .ScriptRoot = options.ScriptRoot,
                           .Records = std::move(options.Records)}),
      State(PlayStateParts{.App = app,
                           .Field = field,
                           .Session = Session,
                           .Overlays = Overlays,
                           .RunnerMode = ScriptRun.Mode,
                           .Ship = Players.Player,
                           .Textures = Textures,
                           .Background = Background,
                           .Input = World.Input,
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
  World.Hud = [this] { State.Update(); };
}

GameRoot::~GameRoot() = default;

// ---- Play sessions

void GameRoot::StartSession(const SessionStart& start) {
  stageFileSession_.reset();
  if (!start.StageFile.empty()) stageFileSession_ = start;
  ReloadPanel.Clear();
  Practice = PracticeRun{.Kind = start.Practice, .Stage = start.GameType, .Card = start.Card};
  World.Start(start, [this, &start] { Replays.SessionStarting(start); });
  StageStarted();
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
  World.LoadStage(gameType);
  StageStarted();
}

void GameRoot::StageStarted() {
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
      known != seekFrames_.end() ? known->second : 9000 + 2600 * std::max(0, card - 1);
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
  RunPlayFrame(Input.Frame());
}

void GameRoot::RunPlayFrame(const FrameInput& input) {
  (void)World.Step(input);
  if (!Seeking && App.AppMode == Playing) AfterPlayFrame();
  if (Background.Scene) ReloadPanel.Draw(*Background.Scene);
}

void GameRoot::DiscardFrame() {
  Background.Scene->DiscardQueued();
}
