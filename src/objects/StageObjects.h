// The play field's objects as the stage runner and its scenes reach them (TStageField): the
// creation commands make enemies, bosses and familiars in the object context, the clean-up
// commands and the stage unload go to the enemy lists and the ship's shots.
#pragma once

#include "objects/ObjectContext.h"
#include "script/StageLinks.h"

class TStageObjects final : public TStageField {
 public:
  explicit TStageObjects(ObjectContext& context) : Context(context) {}

  void CreateEnemy(TSecondStringList2& procedure) override;
  void CreateBoss(TSecondStringList2& procedure) override;
  void CreateTukaima(TSecondStringList2& procedure) override;
  void ClearBullets() override;
  void KillAllEnemies() override;
  void KillAllEnemiesExceptBosses() override;
  void RemoveAllEnemies() override;
  void DeactivatePlayerShots() override;
  [[nodiscard]] float PlayerX() const override { return Context.PlayerX(); }
  [[nodiscard]] float PlayerY() const override { return Context.PlayerY(); }

 private:
  ObjectContext& Context;
};
