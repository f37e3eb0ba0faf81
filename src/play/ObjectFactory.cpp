#include "play/ObjectFactory.h"

#include <utility>

#include "bullets/EnemyExplosion.h"
#include "bullets/EnemyTama.h"
#include "bullets/EnemyTamaLaser.h"
#include "bullets/EnemyTamaScript.h"
#include "objects/Items.h"

std::unique_ptr<TBulletBase> TObjectFactory::MakeBullet1(int32_t picture, float x, float y, float speed,
                                                         float angle, int32_t radius, int32_t hitDamage) {
  return std::make_unique<TEnemyBullet1>(Context, picture, x, y, speed, angle, radius, hitDamage);
}

std::unique_ptr<TBulletBase> TObjectFactory::MakeTamaGo2(int32_t x, int32_t y, float speed, float angle,
                                                         float turnFrame, float turnAngle, float turnSpeed,
                                                         int32_t picture, int32_t ignored,
                                                         int32_t hitDamage) {
  return std::make_unique<TEnemyTamaGo2>(Context, x, y, speed, angle, turnFrame, turnAngle, turnSpeed,
                                         picture, ignored, hitDamage);
}

std::unique_ptr<TBulletBase> TObjectFactory::MakeTamaGo3(int32_t x, int32_t y, float speed, float angle,
                                                         float turnFrame1, float turnAngle1, float turnSpeed1,
                                                         float turnFrame2, float turnAngle2, float turnSpeed2,
                                                         int32_t picture, int32_t ignored,
                                                         int32_t hitDamage) {
  return std::make_unique<TEnemyTamaGo3>(Context, x, y, speed, angle, turnFrame1, turnAngle1, turnSpeed1,
                                         turnFrame2, turnAngle2, turnSpeed2, picture, ignored, hitDamage);
}

std::unique_ptr<TBulletBase> TObjectFactory::MakeTamaGo3_2(
    int32_t x, int32_t y, float speed, float angle, std::string turnFrame1Text, std::string turnAngle1Text,
    std::string turnSpeed1Text, std::string turnFrame2Text, std::string turnAngle2Text,
    std::string turnSpeed2Text, int32_t picture, int32_t ignored, int32_t hitDamage) {
  return std::make_unique<TEnemyTamaGo3_2>(Context, x, y, speed, angle, std::move(turnFrame1Text),
                                           std::move(turnAngle1Text), std::move(turnSpeed1Text),
                                           std::move(turnFrame2Text), std::move(turnAngle2Text),
                                           std::move(turnSpeed2Text), picture, ignored, hitDamage);
}

std::unique_ptr<TBulletBase> TObjectFactory::MakeTamaGo3_10(int32_t picture, float x, float y, float speed,
                                                            float angle, float stopFrame, float aimFrame,
                                                            float aimSpeed, int32_t ignored,
                                                            int32_t hitDamage) {
  return std::make_unique<TEnemyTamaGo3_10>(Context, picture, x, y, speed, angle, stopFrame, aimFrame,
                                            aimSpeed, ignored, hitDamage);
}

std::unique_ptr<TBulletBase> TObjectFactory::MakeLaser1(const LaserOrder& order) {
  return std::make_unique<TEnemyTamaLaser1>(Context, order);
}

std::unique_ptr<TBulletBase> TObjectFactory::MakeLaser2(const LaserOrder& order) {
  return std::make_unique<TEnemyTamaLaser2>(Context, order);
}

std::unique_ptr<TBulletBase> TObjectFactory::MakeScriptBullet(TSecondStringList2& procedure, float b1,
                                                              float b2, float b3) {
  return std::make_unique<TEnemyTamaScript>(Context, procedure, b1, b2, b3);
}

std::unique_ptr<TEffectBase> TObjectFactory::MakeExplosion(float angle, float x, float y) {
  return std::make_unique<TEnemyExplosion>(Context, angle, x, y);
}

std::unique_ptr<TItemBase> TObjectFactory::MakePowerItem(int32_t x, int32_t y) {
  return std::make_unique<TPowerItem>(Context, x, y);
}

std::unique_ptr<TItemBase> TObjectFactory::MakeScoreItem(int32_t x, int32_t y) {
  return std::make_unique<TScoreItem>(Context, x, y);
}
