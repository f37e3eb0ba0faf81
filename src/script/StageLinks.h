// What the stage runner and its dialogue scenes reach above the script language: the objects on
// the play field, the background music, and the way back to the title. The game's composition
// root provides each one (the object context, the music player, the root itself); tests provide
// their own.
#pragma once

#include <string>

struct TSecondStringList2;

// The play field's objects as the stage commands see them.
class TStageField {
 public:
  virtual ~TStageField() = default;
  // CREATEENEMY, CREATEBOSS, CREATETUKAIMA: an enemy, boss or familiar made from the procedure
  // joins the enemy list. A bad opening block throws ScriptError and nothing is added.
  virtual void CreateEnemy(TSecondStringList2& procedure) = 0;
  virtual void CreateBoss(TSecondStringList2& procedure) = 0;
  virtual void CreateTukaima(TSecondStringList2& procedure) = 0;
  // CLEANBULLET, CLEANENEMY, CLEANENEMYWITHOUTBOSS.
  virtual void ClearBullets() = 0;
  virtual void KillAllEnemies() = 0;
  virtual void KillAllEnemiesExceptBosses() = 0;
  // The stage unload: every enemy goes at once, without explosion or items, and every shot of
  // the ship stops.
  virtual void RemoveAllEnemies() = 0;
  virtual void DeactivatePlayerShots() = 0;
  // GETPLAYERX and GETPLAYERY: the ship's position (0 without a ship).
  [[nodiscard]] virtual float PlayerX() const = 0;
  [[nodiscard]] virtual float PlayerY() const = 0;
};

// The background music as the stage, its scenes and the title's music room play it (the music
// player of screens/ is the one).
class TBackgroundMusic {
 public:
  virtual ~TBackgroundMusic() = default;
  // Piece n, looped on channel 0 (with the music switched off, only channel 0 stops).
  virtual void PlayMusic(int n) = 0;
  // The adventure scenes' WAVE music, whatever the music setting says.
  virtual void PlayWaveMusic() = 0;
  // Stops channel 0 and releases the open piece.
  virtual void ReleaseStream() = 0;
  // A folder (ending in '/') whose pieces are played before the game's own: a stage file's own
  // music while it plays. Empty: the game's alone.
  virtual void SetStageFolder(const std::string& folder) { (void)folder; }
};

// The game's flow as a scene ends it.
class TStageExit {
 public:
  virtual ~TStageExit() = default;
  // The stage is left (unloaded) and the title shows its main menu, its cursor where it was; a
  // cooldown above 0 also becomes the title's own.
  virtual void LeaveForTitle(int titleCooldown) = 0;
};
