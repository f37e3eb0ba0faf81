// The stage runner: loads a stage script, runs its OPENING once, then walks Main every frame with
// TIME counting frames, executes the stage commands, switches into the dialogue scenes and back,
// and writes the settings and records file when the game closes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FrameInput.h"
#include "core/GameValues.h"
#include "lang/Roading.h"
#include "lang/ScriptErrors.h"
#include "script/Dialogue.h"
#include "script/StageLinks.h"

class PlaySession;
class TBackGround;
class TGraphicsDevice;
class TSoundKit;
class TSoundList;
class TSXTextWriter;
class TTextureList;
struct TSettings;
struct TStageOverlays;

// The parts of the game the stage and its scenes work on. The composition root owns them all.
struct ScriptRunParts {
  TGraphicsDevice& Device;   // the dialogue lines' text writer draws on it
  TPlayField& Field;         // the shot mode the stage's OPENING sets
  PlaySession& Session;      // the stage clear, and the stage values the unload resets
  TStageOverlays& Overlays;  // banners, the dialogue page
  TStageField& Objects;      // the enemy lists and the ship
  TBackGround& Background;   // the picture layers
  TTextureList& Textures;
  TSoundKit& Sound;
  TSoundList& Sounds;                 // the adventure scenes' sound effects
  const FrameInput& Input;            // pages are turned with the shot button or Ctrl
  const TSettings& Settings;          // the music switch and level
  TStageExit& Exit;                   // GAMETERMINATE
  TBackgroundMusic* Music = nullptr;  // none: the stage runs silent
  std::filesystem::path Root;         // the folder that holds data/ (empty: the working directory)
};

class TScriptRun : public ScriptHost {
 public:
  explicit TScriptRun(const ScriptRunParts& parts);
  ~TScriptRun() override;
  TScriptRun(const TScriptRun&) = delete;
  TScriptRun& operator=(const TScriptRun&) = delete;

  // Prepares Stage<n>.txt (or StageFile, when set) and its units, runs OPENING, then TIME := 0,
  // ModeGame, Loaded. A missing stage file changes nothing. The errors the load reports are kept
  // in LoadErrors.
  void LoadStage(int stageNumber);
  // One frame: nothing unless loaded; by Mode: pause nothing, the dialogue walkers, or TIME + 1
  // and a walk of Main.
  void RunFrame();
  // Leaves the stage: procedures, enemies, bullets, layers, shots, the overlays and the session's
  // stage values. Mode and Loaded stay as they are; DialogueLines, which pointed into the
  // procedures, is cleared with them.
  void Unload();
  // Starts the dialogue scene of the named procedure (ModeNovel or ModeAdv): its statements
  // become DialogueLines from index 0 and the dialogue window opens. False, changing nothing,
  // when there is no such procedure. NOVELMODE, ADVMODE and a boss's NOVELMODE.
  bool StartScene(std::string_view procedureName, RunnerMode mode);
  // The last ship is lost: from now on neither the stage nor its enemies run their scripts, until
  // the next stage loads.
  void StopScripts() { Loaded = false; }

  int ExecuteLine(std::string_view statement) override;
  bool GetValue(std::string_view name, float& value) override;
  // RANK alone: the last name every dialect tries, so a script's own variable called RANK hides
  // it (the bullet dialect, whose stage names come before its variables, asks its variables first).
  bool RankValue(std::string_view name, float& value) const;
  // The stage's named values (TIME, GETPLAYERX, GETPLAYERY, TRUE, FALSE) by number, each exactly
  // as GetValue answers its name; the other dialects read them through these too.
  [[nodiscard]] int NamedValueIndex(std::string_view name) override;
  [[nodiscard]] float NamedValue(int index) override;
  // GetValue's first step: a variable of the procedure the stage's walk is calling just now.
  [[nodiscard]] bool CallLocalValue(std::string_view name, float& value) const {
    return walker_.LocalValue(name, value);
  }

  // A stage file from anywhere, loaded in place of the numbered stages; empty: those.
  std::filesystem::path StageFile;
  // The errors the last LoadStage reported (the preparation's and the checker's).
  std::vector<ScriptErrorReport> LoadErrors;

  int32_t MainCount = 0;  // TIME
  // RANK, the difficulty of the game being played (RankEasy … RankLunatic); the shell sets it
  // before each stage loads.
  int32_t Rank = RankNormal;
  TProcedureTable Procedures;
  TStatementList StatementStore;
  RunnerMode Mode = RunnerMode::ModeGame;
  TSecondStringList2* DialogueLines = nullptr;  // the procedure shown as dialogue (not owned)
  int32_t DialogueIndex = 0;
  bool FullScreen = false;  // the full-screen setting as held: what the shutdown writes back
  int32_t PageWait = 0;
  std::unique_ptr<TSXTextWriter> TextWriter;
  bool Loaded = false;

  // What the stage works on, as the composition root gave it.
  const ScriptRunParts Parts;
  // The stage's novel and adventure walkers, run by RunFrame in their modes.
  TDialogueScenes Scenes{*this};

  [[nodiscard]] ScriptWalker& Walker() { return walker_; }

 private:
  friend class OpeningHost;
  friend class TDialogueScenes;  // the scenes share the field, bullet and stage-clear commands

  // The stage dialect's statements, tested in this order.
  static std::span<const ScriptCommand<TScriptRun>> Commands();

  // The stage commands, one handler per row of the command table.
  int CreateEnemyCommand(const ScriptLine& line);
  int CreateBossCommand(const ScriptLine& line);
  int CreateTukaimaCommand(const ScriptLine& line);
  int NovelModeCommand(const ScriptLine& line);
  int AdvModeCommand(const ScriptLine& line);
  int StageOpeningTexture1(const ScriptLine& line);
  int StageOpeningTexture2(const ScriptLine& line);
  int SetMusicCommand(const ScriptLine& line);
  int SetBackGraphic1(const ScriptLine& line);
  int SetBackGraphic2(const ScriptLine& line);
  int SetBackGraphic3(const ScriptLine& line);
  int CleanBullet(const ScriptLine& line);
  int CleanEnemyWithoutBoss(const ScriptLine& line);
  int CleanEnemy(const ScriptLine& line);
  int StageAdjustment(const ScriptLine& line);
  int SetMainCount(const ScriptLine& line);

  // Reports, once at load, what the stage cannot run: an empty file, no MAIN, and the checker's
  // errors (statements a procedure's dialect does not know, procedures that do not exist, ...).
  void CheckStage(const std::string& label) const;

  int create(const ScriptLine& line, void (TStageField::*make)(TSecondStringList2&));
  int enterDialogue(const ScriptLine& line, RunnerMode mode);
  int stageOpeningTexture(const ScriptLine& line, int which);
  int setBackGraphic(const ScriptLine& line, int layer);
  bool namedValue(std::string_view name, float& value);
  [[nodiscard]] float stageValue(int index) const;

  ScriptWalker walker_;
  bool mainStopped_ = false;  // MAIN's walk ran away: the stage's timeline stops until the next load
};
