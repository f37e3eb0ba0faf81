// The composition root: owns every manager of the game — the settings and records, the picture
// and sound tables, the music player, the background, the play world (the session, the stage
// runner, the objects and the ship), card practice beside it, the play state's HUD, the replay
// desk, the title and the opening — and wires them once, each given the others it works with when
// it is made. The game (through TForm1), orbweave_sim, the tests' world and the benchmarks all
// build their world here. The root routes play's ends (a confirmed clear or game over, leaving for
// the title) between the title, practice, replays and the next stage.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backgrounds/Back.h"
#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "core/GameValues.h"
#include "core/PlaySession.h"
#include "core/Settings.h"
#include "objects/EnemyControl.h"
#include "objects/ObjectContext.h"
#include "objects/StageObjects.h"
#include "platform/Input.h"
#include "play/CardPractice.h"
#include "play/PlayWorld.h"
#include "player/PlayerControl.h"
#include "screens/GameFlow.h"
#include "screens/MenuCanvas.h"
#include "screens/Opening.h"
#include "screens/OptionsScreen.h"
#include "screens/PauseMenu.h"
#include "screens/State.h"
#include "screens/Title.h"
#include "script/ScriptRun.h"
#include "script/StageOverlays.h"
#include "shell/DebugOverlay.h"
#include "shell/MusicCarry.h"
#include "shell/ReloadPanel.h"
#include "shell/ReplayDesk.h"
#include "shell/StageOwnData.h"

// Where the settings and records go: the settings file, and the clock (milliseconds) at start-up
// and now, for the running-time total.
struct RecordsFile {
  std::filesystem::path Path = "data/information.ini";  // relative to the root's ScriptRoot
  int32_t StartMilliseconds = 0;
  std::function<int32_t()> NowMilliseconds;  // none: the running time stands still
};

class GameRoot final : public TGameFlow, public TOptionsHost {
 public:
  // What exists when the start-up routine runs: the tables are still empty, the settings unread.
  struct Tables {
    TTextureList& Textures;
    TSoundList& Sounds;
    TBackGround& Background;
    TSettings& Settings;
  };

  struct Options {
    // The folder whose data/ holds the pictures and the 3-D backgrounds ("." the working folder).
    std::string PictureRoot = ".";
    // The folder whose data/ holds the stage scripts and the settings file (empty: the working
    // folder).
    std::filesystem::path ScriptRoot;
    std::string LogoFile = "data/Graphic/Other/9.bmp";  // the opening's logo; empty: none
    std::unique_ptr<TBackgroundMusic> Music;            // none: the game is silent
    RecordsFile Records;                                // where the settings and records are saved
    // Runs when the tables and the background exist, before anything that takes its pictures
    // when it is made (the player's shots): fills the tables, reads the settings. The game's
    // start-up routine; tests fill the tables with pictures of their own.
    std::function<void(const Tables&)> StartUp;
  };

  GameRoot(TAppState& app, TPlayField& field, TGraphicsDevice& device, TInputKit& input, TSoundKit& sound,
           Options options);
  ~GameRoot() override;
  GameRoot(const GameRoot&) = delete;
  GameRoot& operator=(const GameRoot&) = delete;

  // ---- Persistence
  // The settings and records file every save of the game writes: the records' path in the
  // script folder.
  [[nodiscard]] const std::filesystem::path& SettingsPath() const { return settingsPath_; }
  // The shutdown write of the settings and records (the full-screen setting as the stage runner
  // holds it, the running time up to now). The window's release calls it first, while every
  // manager still exists; nothing is written when the root merely goes away.
  void SaveRecords();

  // ---- Play sessions
  // A new session: the stage of a session still running unloaded, the generator seeded if asked,
  // AppMode Playing, the ship made as described, then GameStart of the game type, and the seek to
  // its AtTime if it has one.
  void StartSession(const SessionStart& start) override;
  // Starts a stage of the running session: the stage file of that type at the session's
  // Difficulty (what its scripts read as RANK), the background chosen by type, the overlays and
  // the session's stage values.
  void GameStart(int32_t gameType);
  // Ends the session for the title: the stage is unloaded and the title shows its main menu (a
  // practice's menu after a practice).
  void LeaveForTitle(int titleCooldown) override;
  // Ends a watched replay for the title's replay list it was started from: the stage is unloaded.
  void ReturnToReplays();
  // F6 while a stage file (--stage) is played: the file and its units are read again and the
  // session starts over as it was started (at its TIME, --at, if it had one). A file with errors shows them
  // (ReloadPanel) and waits for the next F6.
  void ReloadStage();
  // The running session again from its start, at once: the same stage, ship, difficulty, practice
  // and trainer, the generator and what it took over as they were when it began, so it plays as a
  // fresh start of it would; the music playing carries on when the stage asks for it again.
  // Nothing of the attempt left is ranked. Does nothing outside play.
  void Retry();
  // Whether Retry has a session to start again.
  [[nodiscard]] bool CanRetry() const {
    return retryStart_.has_value() && App.AppMode == AppMode::Playing && !Replays.Replaying();
  }
  // The key that retries a practice at once (R unless the player chose another).
  [[nodiscard]] Key RetryKey() const { return retryKey_; }
  // The pause menu's item taken with shot (再開 resumes as the shot always did).
  void TakePauseItem(TPauseMenu::Item item);
  // The options screen opened from the pause is left: the paused game shows again.
  void BackToPause() override;
  // Whether the session plays a stage file given by path.
  [[nodiscard]] bool PlaysStageFile() const { return stageFileSession_.has_value(); }

  // ---- Practice
  static constexpr int PracticeReturnCooldown = 30;  // title frames before a practice's menu takes keys
  // Hears how far the seek to a practised card has run (frames); the game draws a progress bar.
  std::function<void(int32_t frames)> SeekProgress;

  // ---- The frame
  // One play frame (AppMode Playing) on the given buttons: the adventure scene's short frame or
  // the whole one, every object updated and queued for drawing. Whether it is then drawn is the
  // caller's choice.
  void RunPlayFrame(const FrameInput& input);
  // Where a play frame's outcome leads: a confirmed clear to the next stage or the title (ranked
  // unless practised or a stage file), a confirmed game over to the title; others go on.
  void RouteOutcome(FrameOutcome outcome);
  // The same on the buttons the input kit read in this frame's poll.
  void RunPlayFrame();
  // Drops what the frame queued without drawing it (tests and benchmarks that never draw).
  void DiscardFrame();
  // A frame run but not shown (fast-forward): its quads stay queued and the next drawn frame
  // shows them over its own, unless the queue has grown past FastForwardQueueBound — then every
  // quad still queued is let go, so the queue stays bounded however dense the frames.
  void KeepUndrawnFrame();
  // Quads at most kept from frames not drawn: 4 MiB of records; well above what a normal stage
  // queues over F5's 200 frames, far below what a dense pattern would heap up there.
  static constexpr std::size_t FastForwardQueueBound = 65536;

  // ---- The player's options (the options screen): put in effect at once and saved at once.
  void ChangeOptions(const TPlayerOptions& options) override;
  [[nodiscard]] Language CurrentLanguage() const override;
  [[nodiscard]] bool FullScreen() const override;
  void ChangeFullScreen(bool fullScreen) override;
  [[nodiscard]] int64_t RunningMilliseconds() const override;

  // The title's quit item asked the window to close.
  [[nodiscard]] bool CloseRequested() const { return closeRequested_; }

  TAppState& App;
  TPlayField& Field;
  TGraphicsDevice& Device;
  TInputKit& Input;
  TSoundKit& Sound;

  // The managers, in the order they are made (each refers only to those before it, except where
  // noted: a reference bound to a later one is only used once the root is complete).
  TSettings Settings;  // read by the start-up routine, written by SaveRecords at shutdown
  TTextureList Textures;
  TSoundList Sounds;
  const std::unique_ptr<TBackgroundMusic> Music;  // the music player (TMusicPlayer) in the game
  TMusicCarry StageMusic{Music.get()};            // the music as play starts it, across a retry
  TBackGround Background;

 private:
  const RecordsFile records_;
  const std::filesystem::path settingsPath_;
  const bool startedUp_;  // the start-up routine has run

 public:
  PlayWorld World;  // the session, the stage runner, the objects and the ship
  // The world's managers under the names the rest of the game knows them by.
  PlaySession& Session = World.Session;
  FrameInput& PlayInput = World.Input;
  TStageOverlays& Overlays = World.Overlays;
  TStageObjects& StageObjects = World.StageObjects;
  TScriptRun& ScriptRun = World.ScriptRun;
  TObjectFactory& Factory = World.Factory;
  ObjectContext& Objects = World.Objects;
  TEnemyControl& Enemies = World.Enemies;
  TPlayerControl& Players = World.Players;
  CardPractice Practising{World, Settings, *this,
                          settingsPath_};  // card practice and its records, beside the world
  // What the running session practises, and how its card went.
  PracticeRun& Practice = Practising.Run;
  TState State;
  TTitle TitleScreen;
  TOpening OpeningScreen;
  ReplayDesk Replays{*this};  // every game recorded; a recorded one played back
  // The errors of a stage file that does not load, over the play field.
  TReloadPanel ReloadPanel{Device, Textures};
  // F7's overlay: only while a stage file or a practice plays, never in a ranked game.
  TDebugOverlay DebugOverlay{Device, Textures};
  // A stage file's own pictures and music, in place of the game's while it plays.
  TStageOwnData StageOwn{Textures, Music.get()};
  [[nodiscard]] bool OverlayAllowed() const;
  void ToggleOverlay();
  // What play draws of its own menus (the pause menu) and the trainer's pictures.
  MenuCanvas PlayCanvas{Device, Textures, Background};
  TPauseMenu PauseMenu;

 private:
  // The stage-clear result was confirmed: the score is ranked, then the next main stage starts
  // or, after main stage 4 and the extra stage, the extra stage opens and the title shows.
  void StageClearConfirmed();
  // The game over was confirmed: the score is ranked and the title shows.
  void GameOverConfirmed();
  void CloseWindow() override { closeRequested_ = true; }
  // After a stage was loaded: its cards are not yet met, its scripts join the recording.
  void StageStarted();

  bool closeRequested_ = false;
  std::optional<SessionStart> stageFileSession_;  // how the running stage file's session started
  Key retryKey_ = Key::R;
  std::optional<SessionStart> retryStart_;  // the running session as Retry starts it again
};

// The player's keys and pad buttons (section Keys) over the start-up assignment.
void AssignPlayerKeys(TInputKit& input, const TPlayerOptions& options);
// The language's texts and pictures, at once: the device's text writers and the texture table.
void ApplyLanguage(TGraphicsDevice& device, TTextureList& textures, Language language);
// The player's music and effect volumes over the levels the game sets.
void SetPlayerVolumes(TSoundKit& sound, const TPlayerOptions& options);
