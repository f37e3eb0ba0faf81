// The maker the play world gives the enemy side: every object kind that objects/ names
// through TObjectMaker is made here from its own class, in the one object context.
#pragma once

#include "objects/ObjectContext.h"
#include "objects/ObjectMaker.h"

class TObjectFactory final : public TObjectMaker {
 public:
  explicit TObjectFactory(ObjectContext& context) : Context(context) {}

  std::unique_ptr<TBulletBase> MakeBullet(const BulletOrder& order) override;
  std::unique_ptr<TBulletBase> MakeLaser1(const LaserOrder& order) override;
  std::unique_ptr<TBulletBase> MakeLaser2(const LaserOrder& order) override;
  std::unique_ptr<TBulletBase> MakeScriptBullet(TSecondStringList2& procedure, float b1, float b2,
                                                float b3) override;
  std::unique_ptr<TEffectBase> MakeExplosion(float angle, float x, float y) override;
  std::unique_ptr<TItemBase> MakePowerItem(int32_t x, int32_t y) override;
  std::unique_ptr<TItemBase> MakeScoreItem(int32_t x, int32_t y) override;

 private:
  ObjectContext& Context;
};
