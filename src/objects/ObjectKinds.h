// The faces that the enemy-side lists and the collisions see of every kind of game object:
// enemies (with bosses and familiars), enemy bullets (with lasers), explosions, items, the ship
// and its shots. The concrete kinds derive from these and add their own behaviour; TEnemyControl
// knows nothing else about them.
#pragma once

#include <cstdint>

#include "core/GameValues.h"
#include "objects/Other.h"

// ---------------------------------------------------------------------------------------------
// The ship and its shots, as the enemy side reaches them

// The ship (TPlayer derives from this): position and HitRadius come from TCharacter.
class TPlayerBase : public TCharacter {
 public:
  // An enemy bullet or laser segment touched the hit radius; damage is its HitDamage.
  virtual void Hit(int32_t damage) = 0;
  // The same, saying what hit (a bullet's kind, "laser") for the practice trainer's log.
  void HitBy(int32_t damage, const char* cause) {
    HitCause = cause;
    Hit(damage);
  }
  const char* HitCause = "";  // what the last hit came from

  int32_t GrazeRadius = 0;
  int32_t BombTimer = 0;  // frames of the running bomb left; items home in while it runs
  float Power = 0;        // shot power; every collected item adds 0.02
  int32_t GrazeCount = 0;
};

// A normal shot or bomb shot of the ship (TPlayerTama derives from this): position and
// HitRadius come from TCharacter.
class TPlayerShotBase : public TCharacter {
 public:
  int32_t ShotDamage = 0;
  bool ShotActive = false;
};

// What the enemy side and the stage reach of the player control (TPlayerControl implements it):
// the ship and the two shot pools, in slot order.
class TPlayerSide {
 public:
  virtual ~TPlayerSide() = default;
  [[nodiscard]] virtual TPlayerBase* Ship() = 0;  // null: no ship takes part
  // Every shot and bomb shot stops (the stage unload).
  virtual void DeactivateShots() = 0;
  [[nodiscard]] virtual int ShotCount() const = 0;
  [[nodiscard]] virtual TPlayerShotBase& ShotAt(int slot) = 0;
  [[nodiscard]] virtual int BombShotCount() const = 0;
  [[nodiscard]] virtual TPlayerShotBase& BombShotAt(int slot) = 0;
};

// ---------------------------------------------------------------------------------------------
// Enemy side

// Enemies, bosses and familiars (TEnemy derives from this, TBoss and TTukaima from TEnemy).
// An enemy leaves its list only at the pass after Dead was set.
class TEnemyBase : public TCharacter {
 public:
  // One run of the enemy's script.
  virtual void Update() = 0;
  // A shot hit it with this many points.
  virtual void Damage(int32_t amount) = 0;
  // Queues its sprites exactly as the last Draw did, without advancing anything Draw advances
  // (the halo and spin angles): used while the game is paused, so the paused frame stands still.
  virtual void DrawStill() = 0;
  // The class name as the game names it ("TEnemy", "TBoss", "TTukaima"), for the dumps.
  [[nodiscard]] virtual const char* ClassName() const = 0;

  // What the lists tell enemies apart by: the kill operation that spares bosses spares exactly
  // the boss class (a class derived from it sets a kind of its own).
  enum class Kind : uint8_t { Enemy, Boss };
  [[nodiscard]] Kind EnemyKind() const { return Kind_; }

  int32_t HP = 0;
  int32_t PowerItemCount = 0;  // a killed enemy drops PowerItemCount + 1 power items, none if < 0
  int32_t ScoreItemCount = 0;  // the same for score items
  bool Dead = false;           // set to remove it at the next pass; never cleared

 protected:
  Kind Kind_ = Kind::Enemy;  // set by the class's constructor
};

// Enemy bullets and lasers (TEnemyTama derives from this). A bullet keeps its position in
// PosX, PosY; the TCharacter X, Y stay 0.
class TBulletBase : public TCharacter {
 public:
  virtual void Update() = 0;
  [[nodiscard]] virtual bool IsOut() = 0;  // left the removal box of the shot mode (or finished)
  [[nodiscard]] virtual const char* ClassName() const = 0;
  // Whether the ordinary graze and hit test applies. A laser object sits at (0, 0) with radius 0
  // and collides only through its segments, so the laser kinds answer false.
  [[nodiscard]] virtual bool CollidesAsBullet() const { return true; }
  // The laser's own segment test; run only for the fixed laser (the turning laser derived from
  // it never hits).
  virtual void LaserCollision(TPlayerBase& /*player*/) {}

  // What the lists tell bullets apart by: only the fixed laser, exactly that class, tests its
  // segments (each laser class sets its own kind).
  enum class Kind : uint8_t { Bullet, FixedLaser, TurningLaser };
  [[nodiscard]] Kind BulletKind() const { return Kind_; }

  float PosX = 0;
  float PosY = 0;
  int32_t HitDamage = 0;
  bool Grazed = false;  // counted once: set the first time the bullet grazes the ship

 protected:
  Kind Kind_ = Kind::Bullet;  // set by the class's constructor
};

// Explosions in the effects list (TEnemyExplosion derives from this).
class TEffectBase : public TCharacter {
 public:
  virtual void Update() = 0;
  [[nodiscard]] virtual const char* ClassName() const = 0;

  bool ExplosionDone = false;  // the pass frees it instead of drawing it
};

// Power and score items (TPowerItem derives from this, TScoreItem from TPowerItem).
class TItemBase : public TCharacter {
 public:
  virtual void Tick() = 0;
  // The collection test: the item touches the ship (within the ship's GrazeRadius).
  [[nodiscard]] virtual bool TouchesPlayer(const TPlayerBase& player) const = 0;
  // The leaving test: the item has left the play field of the shot mode.
  [[nodiscard]] virtual bool HasLeftField() const = 0;
  [[nodiscard]] virtual const char* ClassName() const = 0;

  bool Attracted = false;  // flies toward the ship; once set it stays set
};
