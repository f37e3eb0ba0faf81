// The objects the enemy side creates but does not define: the bullets of the BU commands, the
// lasers of LA01 and LA02, scripted bullets and explosions (all of bullets/), and the items a
// dying enemy leaves. The composition root provides the maker; tests provide their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "objects/ObjectKinds.h"

struct TSecondStringList2;

// A laser order of the enemy commands LA01 and LA02: a beam from (X, Y) along Angle.
struct LaserOrder {
  float X = 0, Y = 0, Angle = 0, BeamWidth = 0, HitDiameter = 0;
  int32_t ChargeFrames = 0, ActiveFrames = 0, Picture = 0;
  float TurnRate = 0;   // LA02 only
  int32_t Ignored = 0;  // LA02's tenth value, kept by the turning laser and never used
};

class TObjectMaker {
 public:
  virtual ~TObjectMaker() = default;

  // ---- Bullets, as the enemy commands make them (the arguments of each kind's constructor).
  // BU01, BU02, BU03: straight on (TEnemyBullet1).
  [[nodiscard]] virtual std::unique_ptr<TBulletBase> MakeBullet1(int32_t picture, float x, float y,
                                                                 float speed, float angle, int32_t radius,
                                                                 int32_t hitDamage) = 0;
  // BU17: one change of course (TEnemyTamaGo2).
  [[nodiscard]] virtual std::unique_ptr<TBulletBase> MakeTamaGo2(int32_t x, int32_t y, float speed,
                                                                 float angle, float turnFrame,
                                                                 float turnAngle, float turnSpeed,
                                                                 int32_t picture, int32_t ignored,
                                                                 int32_t hitDamage) = 0;
  // BU20: two changes of course (TEnemyTamaGo3).
  [[nodiscard]] virtual std::unique_ptr<TBulletBase> MakeTamaGo3(int32_t x, int32_t y, float speed,
                                                                 float angle, float turnFrame1,
                                                                 float turnAngle1, float turnSpeed1,
                                                                 float turnFrame2, float turnAngle2,
                                                                 float turnSpeed2, int32_t picture,
                                                                 int32_t ignored, int32_t hitDamage) = 0;
  // BU21: two changes of course given as expression texts (TEnemyTamaGo3_2).
  [[nodiscard]] virtual std::unique_ptr<TBulletBase> MakeTamaGo3_2(
      int32_t x, int32_t y, float speed, float angle, std::string turnFrame1Text, std::string turnAngle1Text,
      std::string turnSpeed1Text, std::string turnFrame2Text, std::string turnAngle2Text,
      std::string turnSpeed2Text, int32_t picture, int32_t ignored, int32_t hitDamage) = 0;
  // BU22: stops, then leaves towards the ship (TEnemyTamaGo3_10).
  [[nodiscard]] virtual std::unique_ptr<TBulletBase> MakeTamaGo3_10(int32_t picture, float x, float y,
                                                                    float speed, float angle, float stopFrame,
                                                                    float aimFrame, float aimSpeed,
                                                                    int32_t ignored, int32_t hitDamage) = 0;
  // LA01: a fixed laser; LA02: a turning one.
  [[nodiscard]] virtual std::unique_ptr<TBulletBase> MakeLaser1(const LaserOrder& order) = 0;
  [[nodiscard]] virtual std::unique_ptr<TBulletBase> MakeLaser2(const LaserOrder& order) = 0;
  // CREATEBULLET: a bullet that runs the procedure every frame, given B1, B2, B3.
  [[nodiscard]] virtual std::unique_ptr<TBulletBase> MakeScriptBullet(TSecondStringList2& procedure, float b1,
                                                                      float b2, float b3) = 0;

  // ---- Explosions and drops.
  // An explosion at play-field (x, y) turned by angle degrees.
  [[nodiscard]] virtual std::unique_ptr<TEffectBase> MakeExplosion(float angle, float x, float y) = 0;
  // Items scattered around play-field (x, y).
  [[nodiscard]] virtual std::unique_ptr<TItemBase> MakePowerItem(int32_t x, int32_t y) = 0;
  [[nodiscard]] virtual std::unique_ptr<TItemBase> MakeScoreItem(int32_t x, int32_t y) = 0;
};
