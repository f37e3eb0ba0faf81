// The enemy side of the play field: four lists of live objects (enemies, bullets, explosions,
// items) updated, collided with the ship and its shots, emptied of finished objects and queued
// for drawing, once per play frame by Process. The lists do not own through their type, but the
// objects in them are owned here: whoever removes one deletes it. A removal during a pass only
// empties the slot; the list is compacted when the pass ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/ObjectKinds.h"

// What the lists need from parts they do not know: the stage runner's Mode, the play state's
// score, and the makers of the objects a dying enemy leaves behind. Any of them may be empty
// (tests): no mode reads as ModeGame, and a missing maker makes nothing.
struct EnemyControlHooks {
  std::function<uint8_t()> RunnerMode;
  std::function<void(int32_t points)> AddScore;
  // An explosion at play-field (x, y) turned by angle degrees.
  std::function<std::unique_ptr<TEffectBase>(float angle, float x, float y)> MakeExplosion;
  // Items scattered around play-field (x, y).
  std::function<std::unique_ptr<TItemBase>(int32_t x, int32_t y)> MakePowerItem;
  std::function<std::unique_ptr<TItemBase>(int32_t x, int32_t y)> MakeScoreItem;
};

class TEnemyControl {
 public:
  // Angle of the explosion an enemy leaves when it dies.
  static constexpr float DeathExplosionAngle = 30;
  static constexpr int32_t PointsPerShotHit = 1;
  static constexpr int32_t PointsPerItem = 31;
  static constexpr double PowerPerItem = 0.02;  // added in double, stored single
  // Items home in on the ship while it is in the top strip of this many pixels.
  static constexpr float AttractionStripHeight = 100;
  // Items on the field at most: an enemy whose header asks for millions of drops leaves this many
  // and the game goes on.
  static constexpr size_t MaxItems = 4096;

  TEnemyControl() = default;
  ~TEnemyControl();  // deletes every object of the four lists
  TEnemyControl(const TEnemyControl&) = delete;
  TEnemyControl& operator=(const TEnemyControl&) = delete;

  // The frame's passes, in order: enemies, bullets, items, explosions (drawn as they go), then
  // the drawing of enemies, items and bullets, so explosions lie under enemies, enemies under
  // items and items under bullets. While the runner is paused nothing moves, acts, collides or
  // leaves: the four lists are only drawn as they stand, in the same order.
  void Process();

  // Deletes every bullet at once (no explosion, no score).
  void ClearBullets();
  // Marks every enemy (bosses and familiars included) dead with HP −1; the next enemy pass makes
  // each explode and drop its items.
  void KillAllEnemies();
  // The same for every enemy whose class is not exactly "TBoss".
  void KillAllEnemiesExceptBosses();
  // Deletes every enemy at once, without explosions or items (the stage unload). Never from
  // inside a pass.
  void RemoveAllEnemies();

  // The names of the hooks (and the player) that are not set; the game checks at start-up that
  // none is missing.
  [[nodiscard]] std::vector<std::string> MissingLinks() const;

  std::vector<TEnemyBase*> Enemies;
  std::vector<TBulletBase*> Bullets;
  std::vector<TEffectBase*> Effects;
  std::vector<TItemBase*> Items;
  // Lasers alive (they live in Bullets); each laser counts itself in and out.
  size_t LiveLasers = 0;

  TPlayerSide* Player = nullptr;  // null: nothing collides with the ship or its shots
  EnemyControlHooks Hooks;

 private:
  void UpdateEnemies();
  void UpdateBullets();
  void UpdateItems();
  void UpdateEffects();
  void DrawStill();
  static void KillEnemy(TEnemyBase& enemy);
  void ReleaseDeadEnemy(TEnemyBase& enemy);
  void HitWithShots(TEnemyBase& enemy);
  void AddScore(int32_t points) const;
  [[nodiscard]] uint8_t Mode() const;
  [[nodiscard]] TPlayerBase* Ship() const;
};
