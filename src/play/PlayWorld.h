// The play world: everything a play session runs on — the session (score, spell cards, clear and
// game over), what the scripts put over the field, the stage runner, the object context with its
// maker, the enemy lists and the ship — made and linked once. Play is data in, outcomes out: Start
// begins a session from its description, Step runs one play frame on the buttons it is given and
// says what happened, Hash is the state a replay checks. Nothing here reads the input kit; the
// tables, the background and the sound it works with are handed in by whoever owns them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/FrameInput.h"
#include "core/GameValues.h"
#include "core/PlaySession.h"
#include "core/ReplayFile.h"
#include "objects/EnemyControl.h"
#include "objects/ObjectContext.h"
#include "objects/StageObjects.h"
#include "play/ObjectFactory.h"
#include "play/PlayRules.h"
#include "play/RunnerStageLink.h"
#include "play/SessionStart.h"
#include "play/Trainer.h"
#include "player/PlayerControl.h"
#include "script/ScriptRun.h"
#include "script/StageOverlays.h"

class TBackGround;
class TBackgroundMusic;
class TGraphicsDevice;
class TSoundKit;
class TSoundList;
class TTextureList;
struct TSettings;

// What a play frame came to.
enum class FrameOutcome : uint8_t {
  None,          // play goes on
  StageCleared,  // the stage-clear tally began
  GameOver,      // the last ship was lost: the game over shows
  LeftPlay,      // play was left (for the title, or a stage that ended)
  // The shot confirmed the clear's result: the score is ranked and the next stage or the title
  // follows, as whoever runs the session decides.
  ClearConfirmed,
  // The shot confirmed the game over: the score is ranked and the title follows.
  GameOverConfirmed,
};

// What the world works with and does not own.
struct PlayWorldParts {
  TAppState& App;
  TPlayField& Field;
  TGraphicsDevice& Device;  // the dialogue lines' text writer draws on it
  TTextureList& Textures;
  TSoundKit& Sound;
  TSoundList& Sounds;
  TBackGround& Background;
  TSettings& Settings;
  TStageExit& Exit;  // GAMETERMINATE and the end of an adventure scene leave play through it
  TBackgroundMusic* Music = nullptr;
  std::filesystem::path ScriptRoot;  // the folder that holds data/Script (empty: the working folder)
};

class PlayWorld {
 public:
  explicit PlayWorld(PlayWorldParts parts);
  PlayWorld(const PlayWorld&) = delete;
  PlayWorld& operator=(const PlayWorld&) = delete;

  // A new session: the stage of a session still running unloaded, the generator seeded if asked,
  // the score and a new ship's grazes at 0 (or what a replayed game took over, and its generator's
  // state), AppMode Playing, the ship made as described, then the stage of the game type.
  // `starting` runs after the seed and before the ship (a recording begins there).
  void Start(const SessionStart& start, const std::function<void()>& starting = {});
  // Starts a stage of the running session: the stage file of that type at the session's
  // Difficulty (what its scripts read as RANK), the background chosen by type, the overlays and
  // the session's stage values.
  void LoadStage(int32_t gameType);
  // One play frame on these buttons (AppMode Playing): the adventure scene's short frame or the
  // whole one, every object updated and queued for drawing, then the session's rules (Rules).
  // A confirmed clear or game over is said, not acted on: the caller routes it.
  FrameOutcome Step(const FrameInput& input);
  // The state a replay keeps for this frame.
  [[nodiscard]] ReplayStateHash Hash(uint32_t frame) const;
  // The pause: a frame of play stops where it stands (only from play, not from a dialogue scene),
  // and goes on again. Besides the stage runner itself (a stage's load, its scenes), these alone
  // set the runner's Mode.
  void Pause();
  void Resume();
  // What a session started now would take over from this one, and putting such values in.
  [[nodiscard]] SessionCarry Carry() const;
  void PutCarry(const SessionCarry& carry);

  TAppState& App;
  TPlayField& Field;
  TBackGround& Background;
  TSoundKit& Sound;

  PlaySession Session;
  // The buttons of the play frame being run: the only input play reads.
  FrameInput Input;
  TStageOverlays Overlays;
  TStageObjects StageObjects{Objects};  // the object context, below
  TScriptRun ScriptRun;
  // The stage runner as the objects see it.
  RunnerStageLink RunnerLink{ScriptRun};
  TObjectFactory Factory{Objects};  // the object context, below
  ObjectContext Objects;            // the enemy lists, below; the ship once the player exists
  TEnemyControl Enemies{ScriptRun.Mode, Session, Factory};
  TPlayerControl Players{Objects,
                         {.RunnerMode = ScriptRun.Mode, .EndPlay = [this] { ScriptRun.StopScripts(); }}};
  // The session's part of a play frame, which Step runs after the objects: its rules (Rules), then
  // the panel drawn from them; says a confirmed clear or game over (else None).
  FrameOutcome RunRules();
  // The practice trainer: off when a session starts; whoever starts a practice switches it on
  // once the practice stands where it begins (TrainingStarts).
  Trainer Training;
  void TrainingStarts(const TrainerOptions& options, int32_t section) {
    Training.SessionStarted(options, *this, section);
  }
  // What the session's rules did in the last play frame.
  PlayRulesFrame Rules;
  // Draws the panel and the overlays from what the rules did, after the rules and before the
  // slow marker. Screens own it; none: the world plays undrawn.
  std::function<void(const PlayRulesFrame&)> DrawHud;

 private:
  void UpdatePlay();
  void UpdateAdventure();
};
