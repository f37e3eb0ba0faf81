// The stage runner: loads a stage script, runs its OPENING once, then walks Main every frame with
// TIME counting frames, executes the stage commands, switches into the dialogue scenes and back,
// and writes the settings and records file when the game closes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameValues.h"
#include "script/Roading.h"

class TBackGround;
class TEnemyControl;
class TGraphicsDevice;
class TSoundKit;
class TState;
class TSXTextWriter;
class TTextureList;

// The rest of the game as the stage runner reaches it. The game sets every one (MissingLinks
// lists those that are not); a test may leave some out, and a stage command that needs a missing
// one is then a script error naming the command, never a silent no-op.
struct ScriptRunLinks {
  TState* State = nullptr;
  TEnemyControl* Enemies = nullptr;
  TBackGround* Background = nullptr;
  TTextureList* Textures = nullptr;
  TSoundKit* Sound = nullptr;
  std::function<float()> PlayerX, PlayerY;      // the ship's position for GETPLAYERX/Y
  std::function<void()> DeactivatePlayerShots;  // the stage unload stops every shot and bomb shot
  // The creation commands hand the procedure object to the new enemy, boss or familiar.
  std::function<void(TSecondStringList2&procedure)> CreateEnemy, CreateBoss, CreateTukaima;
  // The dialogue walkers, run by RunFrame in the novel and adventure modes.
  std::function<void()> RunNovel, RunAdv;
  // The records write at shutdown: the clock at start-up and now, in milliseconds.
  int32_t StartMilliseconds = 0;
  std::function<int32_t()> NowMilliseconds;
  std::filesystem::path SettingsFile = "data/information.ini";
  std::filesystem::path Root;  // the folder that holds data/ (empty: the working directory)
};

class TScriptRun : public ScriptHost {
 public:
  // device: the dialogue lines' text writer draws on it. field receives the shot mode the stage's
  // OPENING sets.
  TScriptRun(TGraphicsDevice& device, TPlayField& field);
  // Writes the settings and records file (SaveRecords) before anything is released.
  ~TScriptRun() override;
  TScriptRun(const TScriptRun&) = delete;
  TScriptRun& operator=(const TScriptRun&) = delete;

  ScriptRunLinks Links;

  // Prepares Stage<n>.txt and its units, runs OPENING, then TIME := 0, ModeGame, Loaded. A
  // missing stage file changes nothing.
  void LoadStage(int stageNumber);
  // One frame: nothing unless loaded; by Mode: pause nothing, the dialogue walkers, or TIME + 1
  // and a walk of Main.
  void RunFrame();
  // Leaves the stage: procedures, enemies, bullets, layers, shots and the play state's stage
  // values. Mode and Loaded stay as they are; DialogueLines, which pointed into the procedures,
  // is cleared with them.
  void Unload();
  // Starts the dialogue scene of the named procedure (ModeNovel or ModeAdv): its statements
  // become DialogueLines from index 0 and the play state's window opens. False, changing
  // nothing, when there is no such procedure. NOVELMODE, ADVMODE and a boss's NOVELMODE.
  bool StartScene(std::string_view procedureName, uint8_t mode);
  // The shutdown write of data/information.ini from the play state.
  void SaveRecords();
  // The last ship is lost: from now on neither the stage nor its enemies run their scripts, until
  // the next stage loads.
  void StopScripts() { Loaded = false; }
  // The names of the links that are not set; the game checks at start-up that none is missing.
  [[nodiscard]] std::vector<std::string> MissingLinks() const;

  int ExecuteLine(std::string_view statement) override;
  bool GetValue(std::string_view name, float& value) override;

  int32_t MainCount = 0;  // TIME
  TProcedureTable Procedures;
  TStatementList StatementStore;
  uint8_t Mode = ModeGame;
  TSecondStringList2* DialogueLines = nullptr;  // the procedure shown as dialogue (not owned)
  int32_t DialogueIndex = 0;
  bool FullScreen = false;
  int32_t PageWait = 0;
  std::unique_ptr<TSXTextWriter> TextWriter;
  bool Loaded = false;

  [[nodiscard]] ScriptWalker& Walker() { return walker_; }

 private:
  friend class OpeningHost;

  // The stage dialect's statements, tested in this order.
  static const std::array<ScriptCommand<TScriptRun>, 19>& Commands();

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

  // Reports, once at load, what the stage cannot run: an empty file, no MAIN, and statements of
  // OPENING and MAIN that the stage's dialect ignores (VAR, WHILE, assignments, calls of
  // procedures that do not exist).
  void CheckStage(const std::string& label) const;
  void CheckStageProcedure(const TSecondStringList2& procedure) const;

  int create(const ScriptLine& line, const std::function<void(TSecondStringList2&)>& make);
  int enterDialogue(const ScriptLine& line, uint8_t mode);
  int stageOpeningTexture(const ScriptLine& line, int which);
  int setBackGraphic(const ScriptLine& line, int layer);
  bool namedValue(std::string_view name, float& value);

  TPlayField& field_;
  ScriptWalker walker_;
};
