// The player: one ship (TPlayer) and its two pools of shots, owned by the one player control.
// Once per play frame the control's Update handles death and respawn, the timers, movement,
// the volley and the bomb, moves and draws the shots and draws the ship. Enemy bullets reach the
// ship through the enemy lists, which call its Hit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "objects/ObjectContext.h"
#include "player/PlayerTama.h"

class TPlayerControl;

class TPlayer : public TPlayerBase {
 public:
  static constexpr float StartX = 200, StartY = 400;
  static constexpr int32_t StartShield = 4, StartBombs = 3, StartLives = 3;
  static constexpr int32_t StartHitRadius = 3, StartGrazeRadius = 15;
  static constexpr float StartPower = 1.0f;
  static constexpr float Speed = 4;  // pixels per frame per axis
  static constexpr double DiagonalDivisor = 1.414;
  static constexpr float SlowFactor = 0.5f;
  static constexpr int32_t VolleyInterval = 6;  // frames
  static constexpr int32_t BombFrames = 180;
  static constexpr int32_t BurstBelow = 150;  // a running bomb bursts while its timer is below this
  static constexpr int32_t InvincibleFrames = 180;
  static constexpr int32_t DeathFrames = 180;
  static constexpr int32_t HiddenBelow = 30;   // the dying ship is not drawn for its last 29 frames
  static constexpr int32_t BankFullAfter = 9;  // frames of banking before the full-bank picture
  static constexpr int ExplosionSpread = 100;  // explosions land within ±50 pixels of the ship
  static constexpr int HitExplosions = 3;
  static constexpr int SlowMarkerPicture = 11;  // PlayerTextures

  explicit TPlayer(ObjectContext& context) : Context(context) {}

  void Draw() override;
  // An enemy bullet or laser segment touched the hit radius.
  void Hit(int32_t damage) override;

  // Hears of a hit about to land (what hit it, HitCause); true: the hit is not taken (the
  // practice trainer's invincibility).
  std::function<bool(const char* cause)> HitWatch;
  int32_t Bombs = 0;
  int32_t Lives = 0;  // ships left, the current one included
  int32_t Shield = 0;
  int32_t BankFrames = 0;
  int32_t ShotCooldown = 0;
  int32_t PowerLevel = 0;  // the damage of each normal shot: Power without its fraction
  int32_t InvincibleTimer = 0;
  bool Alive = false;
  int32_t DeathTimer = 0;
  bool Active = false;  // takes part in the game at all

 private:
  friend class TPlayerControl;
  // Moves by the input direction, banks and keeps inside the field of the shot mode.
  void Steer();
  // An explosion within ±50 pixels of the ship.
  void ExplodeNearby();

  ObjectContext& Context;
};

class TPlayerControl : public TPlayerSide {
 public:
  static constexpr int ShotSlots = 128;
  static constexpr int BombShotSlots = 502;  // the cursor cycles 0–500: the last slot is never used
  static constexpr int BombShotCursorWrap = 500;
  static constexpr float ShotSpeed = 20, BombShotSpeed = 10;
  static constexpr int32_t BombShotDamage = 2, TabShotDamage = 100;
  static constexpr int VolleyVolume = -1000;  // hundredths of a decibel
  static constexpr int VolleySound = 1;

  // What the ship sees of the stage: whether play is paused (the stage runner's Mode), and how
  // play ends when the last ship is lost (every script stops).
  struct StageSide {
    const ::RunnerMode& RunnerMode;
    std::function<void()> EndPlay;
  };
  TPlayerControl(ObjectContext& context, StageSide stage);
  ~TPlayerControl() override = default;
  TPlayerControl(const TPlayerControl&) = delete;
  TPlayerControl& operator=(const TPlayerControl&) = delete;

  // A new ship at the start position with full shield, bombs and power and 180 frames of
  // invincibility; Lives, GrazeCount and the picture stay. A new game then sets Lives to 3.
  void Respawn();
  // The frame step. While the game is paused the ship and its shots are only drawn as they stand.
  void Update();
  // Queued after everything else of the frame: the marker of the hit radius while slow is held
  // (or always, while HitCircleShown).
  void DrawSlowMarker();
  // The practice trainer shows the hit radius whether slow is held or not.
  bool HitCircleShown = false;
  // Every shot and bomb shot stops.
  void DeactivateShots() override;

  // One shot of the volley from the ship: the next slot of the ring.
  void FireShot(float angle, int32_t damage);
  // One shot of a bomb burst with bullet picture `picture`.
  void FireBombShot(int32_t picture, float angle);

  // The face the enemy lists see.
  [[nodiscard]] TPlayerBase* Ship() override { return &Player; }
  [[nodiscard]] int ShotCount() const override { return ShotSlots; }
  [[nodiscard]] TPlayerShotBase& ShotAt(int slot) override { return Shots[size_t(slot)]; }
  [[nodiscard]] int BombShotCount() const override { return BombShotSlots; }
  [[nodiscard]] TPlayerShotBase& BombShotAt(int slot) override { return BombShots[size_t(slot)]; }

  int32_t ShotCursor = 0;  // the slot used last
  int32_t BombShotCursor = 0;
  std::vector<TPlayerTama> Shots;  // contiguous pools, made once
  std::vector<TPlayerBombTama> BombShots;
  TPlayer Player;

 private:
  void CountDownTimers();
  void FireAndBomb();
  void Volley();
  void BombBurst(int32_t t);
  void StepShots();
  void DrawStill();
  [[nodiscard]] bool SlowHeld() const;

  ObjectContext& Context;
  StageSide Stage;
};
