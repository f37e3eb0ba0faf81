// The maker the play world gives the enemy side: every object kind that objects/ names
// through TObjectMaker is made here from its own class, in the one object context.
#pragma once

#include "objects/ObjectContext.h"
#include "objects/ObjectMaker.h"

class TObjectFactory final : public TObjectMaker {
 public:
  explicit TObjectFactory(ObjectContext& context) : Context(context) {}

  std::unique_ptr<TBulletBase> MakeBullet1(int32_t picture, float x, float y, float speed, float angle,
                                           int32_t radius, int32_t hitDamage) override;
  std::unique_ptr<TBulletBase> MakeTamaGo2(int32_t x, int32_t y, float speed, float angle, float turnFrame,
                                           float turnAngle, float turnSpeed, int32_t picture, int32_t ignored,
                                           int32_t hitDamage) override;
  std::unique_ptr<TBulletBase> MakeTamaGo3(int32_t x, int32_t y, float speed, float angle, float turnFrame1,
                                           float turnAngle1, float turnSpeed1, float turnFrame2,
                                           float turnAngle2, float turnSpeed2, int32_t picture,
                                           int32_t ignored, int32_t hitDamage) override;
  std::unique_ptr<TBulletBase> MakeTamaGo3_2(int32_t x, int32_t y, float speed, float angle,
                                             std::string turnFrame1Text, std::string turnAngle1Text,
                                             std::string turnSpeed1Text, std::string turnFrame2Text,
                                             std::string turnAngle2Text, std::string turnSpeed2Text,
                                             int32_t picture, int32_t ignored, int32_t hitDamage) override;
  std::unique_ptr<TBulletBase> MakeTamaGo3_10(int32_t picture, float x, float y, float speed, float angle,
                                              float stopFrame, float aimFrame, float aimSpeed,
                                              int32_t ignored, int32_t hitDamage) override;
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
