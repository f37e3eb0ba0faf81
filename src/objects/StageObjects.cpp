#include "objects/StageObjects.h"

#include <memory>

#include "objects/Enemy.h"
#include "objects/EnemyBoss.h"
#include "objects/EnemyControl.h"
#include "objects/Tukaima.h"

// Each is made before it joins the list: a bad opening block throws and nothing is added.
void TStageObjects::CreateEnemy(TSecondStringList2& procedure) {
  if (!Context.RoomForEnemy()) return;
  auto enemy = std::make_unique<TEnemy>(Context, procedure);
  Context.Enemies.Enemies.push_back(enemy.release());
}

void TStageObjects::CreateBoss(TSecondStringList2& procedure) {
  if (!Context.RoomForEnemy()) return;
  auto boss = std::make_unique<TBoss>(Context, procedure);
  Context.Enemies.Enemies.push_back(boss.release());
}

// From the stage a familiar starts at the corner; from an enemy, where the enemy stands.
void TStageObjects::CreateTukaima(TSecondStringList2& procedure) {
  if (!Context.RoomForEnemy()) return;
  auto familiar = std::make_unique<TTukaima>(Context, procedure, 0.0f, 0.0f);
  Context.Enemies.Enemies.push_back(familiar.release());
}

void TStageObjects::ClearBullets() {
  Context.Enemies.ClearBullets();
}

void TStageObjects::KillAllEnemies() {
  Context.Enemies.KillAllEnemies();
}

void TStageObjects::KillAllEnemiesExceptBosses() {
  Context.Enemies.KillAllEnemiesExceptBosses();
}

void TStageObjects::RemoveAllEnemies() {
  Context.Enemies.RemoveAllEnemies();
}

void TStageObjects::DeactivatePlayerShots() {
  if (Context.Players) Context.Players->DeactivateShots();
}
