// The enemy side of the play field: four lists of live objects (enemies, bullets, explosions,
// items) updated, collided with the ship and its shots, emptied of finished objects and queued
// for drawing, once per play frame by Process. The lists do not own through their type, but the
// objects in them are owned here: whoever removes one deletes it. A removal during a pass only
// empties the slot; the list is compacted when the pass ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "objects/ObjectKinds.h"

class PlaySession;
class TObjectMaker;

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

  // runnerMode: the stage runner's Mode, read at every pass; session: where the points go;
  // makers: the explosions and items a dying enemy leaves (a maker may make nothing).
  TEnemyControl(const uint8_t& runnerMode, PlaySession& session, TObjectMaker& makers);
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
  // The same for every enemy that is not a boss (exactly the boss class).
  void KillAllEnemiesExceptBosses();
  // Deletes every enemy at once, without explosions or items (the stage unload). Never from
  // inside a pass.
  void RemoveAllEnemies();
  // Deletes every item and explosion at once (a new play session). Never from inside a pass.
  void RemoveItemsAndEffects();

  std::vector<TEnemyBase*> Enemies;
  std::vector<TBulletBase*> Bullets;
  std::vector<TEffectBase*> Effects;
  std::vector<TItemBase*> Items;
  // Lasers alive (they live in Bullets); each laser counts itself in and out.
  size_t LiveLasers = 0;

  TPlayerSide* Player = nullptr;  // null: nothing collides with the ship or its shots

 private:
  void UpdateEnemies();
  void UpdateBullets();
  void UpdateItems();
  void UpdateEffects();
  void DrawStill();
  static void KillEnemy(TEnemyBase& enemy);
  void ReleaseDeadEnemy(TEnemyBase& enemy);
  void HitWithShots(TEnemyBase& enemy);
  [[nodiscard]] TPlayerBase* Ship() const;

  const uint8_t& runnerMode_;
  PlaySession& session_;
  TObjectMaker& makers_;
};
