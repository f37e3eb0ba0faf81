#include "objects/EnemyControl.h"

#include <cmath>
#include <limits>

#include "core/ObjectMath.h"
#include "core/PlaySession.h"
#include "objects/ObjectMaker.h"

namespace {

// Drops the slots emptied during a pass, keeping the order, so no list carries empty slots from
// one frame to the next. The room stays: a field that held many bullets will hold many again, and
// giving it back each frame would copy the whole list every frame.
template <class T>
void Compact(std::vector<T*>& list) {
  std::erase(list, nullptr);
}

template <class T>
void DeleteAll(std::vector<T*>& list) {
  // Emptied first, so an object's destructor never sees the list it is being removed from.
  std::vector<T*> doomed;
  doomed.swap(list);
  for (T* object : doomed) delete object;
}

// A position both of whose coordinates are finite numbers.
bool HasPlace(const TCharacter& object) {
  return std::isfinite(object.X) && std::isfinite(object.Y);
}

}  // namespace

TEnemyControl::TEnemyControl(const RunnerMode& runnerMode, PlaySession& session, TObjectMaker& makers)
    : runnerMode_(runnerMode), session_(session), makers_(makers) {}

TEnemyControl::~TEnemyControl() {
  DeleteAll(Enemies);
  DeleteAll(Bullets);
  DeleteAll(Effects);
  DeleteAll(Items);
}

TPlayerBase* TEnemyControl::Ship() const {
  return Player ? Player->Ship() : nullptr;
}

void TEnemyControl::Process() {
  if (runnerMode_ == RunnerMode::ModePause) {
    // A pause that pauses: the frame shows the field as it stood, and play resumes from there.
    DrawStill();
    return;
  }
  UpdateEnemies();
  UpdateBullets();
  UpdateItems();
  UpdateEffects();
  for (TEnemyBase* enemy : Enemies) enemy->Draw();
  for (TItemBase* item : Items) item->Draw();
  for (TBulletBase* bullet : Bullets) bullet->Draw();
}

void TEnemyControl::DrawStill() {
  for (TEffectBase* effect : Effects) effect->Draw();
  for (TEnemyBase* enemy : Enemies) enemy->DrawStill();
  for (TItemBase* item : Items) item->Draw();
  for (TBulletBase* bullet : Bullets) bullet->Draw();
}

void TEnemyControl::UpdateEnemies() {
  // In the pause and in dialogue scenes enemies neither act, move nor collide.
  if (runnerMode_ != RunnerMode::ModeGame) return;
  // The count is taken once: enemies spawned by scripts during the pass run from the next frame.
  const size_t count = Enemies.size();
  for (size_t i = 0; i < count && i < Enemies.size(); ++i) {
    TEnemyBase* enemy = Enemies[i];
    if (!enemy) continue;
    enemy->Update();
    // A script can send an enemy to an infinite or undefined place (a speed of 1E38, say): it has
    // left the field for good and goes like a removed enemy.
    if (!HasPlace(*enemy)) enemy->Dead = true;
    if (enemy->Dead) {
      ReleaseDeadEnemy(*enemy);
      delete enemy;
      Enemies[i] = nullptr;
      continue;
    }
    enemy->Move();
    if (enemy->HitRadius > 0) HitWithShots(*enemy);
  }
  Compact(Enemies);
}

void TEnemyControl::ReleaseDeadEnemy(TEnemyBase& enemy) {
  // Removed with HP left (DESTROY, the end of a boss blast), or lost beyond any place: no
  // explosion, no items.
  if (enemy.HP > 0 || !HasPlace(enemy)) return;
  if (auto explosion = makers_.MakeExplosion(DeathExplosionAngle, enemy.X, enemy.Y))
    Effects.push_back(explosion.release());
  const int32_t px = RoundToInt32(enemy.X);
  const int32_t py = RoundToInt32(enemy.Y);
  auto drop = [&](int32_t countField, auto make) {
    if (countField < 0) return;
    for (int64_t n = 0; n < int64_t(countField) + 1 && Items.size() < MaxItems; ++n) {
      if (auto item = (makers_.*make)(px, py)) Items.push_back(item.release());
    }
  };
  drop(enemy.PowerItemCount, &TObjectMaker::MakePowerItem);
  drop(enemy.ScoreItemCount, &TObjectMaker::MakeScoreItem);
}

void TEnemyControl::HitWithShots(TEnemyBase& enemy) {
  if (!Player) return;
  auto hitBy = [&](TPlayerShotBase& shot) {
    if (!shot.ShotActive) return;
    if (!CirclesTouch(shot.X, shot.Y, float(shot.HitRadius), enemy.X, enemy.Y, float(enemy.HitRadius)))
      return;
    enemy.Damage(shot.ShotDamage);
    // A shot hits one enemy only; an enemy may take several shots in one frame.
    shot.ShotActive = false;
    session_.AddScore(PointsPerShotHit);
  };
  const int shots = Player->ShotCount();
  for (int i = 0; i < shots; ++i) hitBy(Player->ShotAt(i));
  const int bombShots = Player->BombShotCount();
  for (int i = 0; i < bombShots; ++i) hitBy(Player->BombShotAt(i));
}

void TEnemyControl::UpdateBullets() {
  TPlayerBase* ship = Ship();
  // The ship is read once; a hit during the pass does not move it.
  const float shipX = ship ? ship->X : 0;
  const float shipY = ship ? ship->Y : 0;
  const float hitRadius = ship ? float(ship->HitRadius) : 0;
  const float grazeRadius = ship ? float(ship->GrazeRadius) : 0;

  const size_t count = Bullets.size();
  for (size_t i = 0; i < count && i < Bullets.size(); ++i) {
    TBulletBase* bullet = Bullets[i];
    if (!bullet) continue;
    bullet->Update();
    bullet->Move();
    if (bullet->IsOut()) {
      delete bullet;
      Bullets[i] = nullptr;
      continue;
    }
    if (!ship) continue;
    if (bullet->CollidesAsBullet() &&
        CirclesTouch(bullet->PosX, bullet->PosY, float(bullet->HitRadius), shipX, shipY, grazeRadius)) {
      if (!bullet->Grazed) {
        ship->GrazeCount += 1;
        bullet->Grazed = true;
      }
      // The hit circle lies inside the graze circle, so it is tested only after a graze.
      if (CirclesTouch(bullet->PosX, bullet->PosY, float(bullet->HitRadius), shipX, shipY, hitRadius)) {
        ship->HitBy(bullet->HitDamage, bullet->ClassName());
        delete bullet;
        Bullets[i] = nullptr;
        continue;
      }
    }
    // Only the fixed laser tests its segments; the turning laser derived from it never hits.
    if (bullet->BulletKind() == TBulletBase::Kind::FixedLaser) bullet->LaserCollision(*ship);
  }
  Compact(Bullets);
}

void TEnemyControl::UpdateItems() {
  TPlayerBase* ship = Ship();
  const bool allAttracted = ship && (ship->Y < AttractionStripHeight || ship->BombTimer > 0);
  const size_t count = Items.size();
  for (size_t i = 0; i < count && i < Items.size(); ++i) {
    TItemBase* item = Items[i];
    if (!item) continue;
    if (allAttracted) item->Attracted = true;
    item->Tick();
    item->Move();
    if (ship && item->TouchesPlayer(*ship)) {
      ship->Power = float(double(ship->Power) + PowerPerItem);
      session_.AddScore(PointsPerItem);
      delete item;
      Items[i] = nullptr;
      continue;  // a collected item is not tested for leaving
    }
    if (item->HasLeftField()) {
      delete item;
      Items[i] = nullptr;
    }
  }
  Compact(Items);
}

void TEnemyControl::UpdateEffects() {
  const size_t count = Effects.size();
  for (size_t i = 0; i < count && i < Effects.size(); ++i) {
    TEffectBase* effect = Effects[i];
    if (!effect) continue;
    effect->Update();
    if (effect->ExplosionDone) {
      delete effect;
      Effects[i] = nullptr;
    } else {
      effect->Draw();
    }
  }
  Compact(Effects);
}

void TEnemyControl::ClearBullets() {
  DeleteAll(Bullets);
}

void TEnemyControl::RemoveAllEnemies() {
  DeleteAll(Enemies);
}

void TEnemyControl::RemoveItemsAndEffects() {
  DeleteAll(Items);
  DeleteAll(Effects);
}

void TEnemyControl::KillEnemy(TEnemyBase& enemy) {
  enemy.HP = -1;
  enemy.Dead = true;
}

void TEnemyControl::KillAllEnemies() {
  for (TEnemyBase* enemy : Enemies)
    if (enemy) KillEnemy(*enemy);
}

void TEnemyControl::KillAllEnemiesExceptBosses() {
  for (TEnemyBase* enemy : Enemies)
    if (enemy && enemy->EnemyKind() != TEnemyBase::Kind::Boss) KillEnemy(*enemy);
}
