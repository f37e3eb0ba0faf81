// The objects the enemy side creates but does not define: the bullets of the BU commands, the
// lasers of LA01 and LA02, scripted bullets and explosions (all of bullets/), and the items a
// dying enemy leaves. The composition root provides the maker; tests provide their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "objects/ObjectKinds.h"

struct TSecondStringList2;

// The orders of the enemy commands that fire bullets, one struct for each kind the maker knows:
// the values the command read, in the types the bullet takes them. A new kind is one more struct
// here and in BulletOrder, its class in bullets/, and its line in the maker's implementation.

// BU01, BU02, BU03: straight on (TEnemyBullet1). Radius 0 takes it from the picture.
struct Bullet1Order {
  int32_t Picture = 0;
  float X = 0, Y = 0, Speed = 0, Angle = 0;
  int32_t Radius = 0, HitDamage = 0;
};

// BU17: one change of course, on frame TurnFrame (rounded) of its own life (TEnemyTamaGo2). It
// starts at a whole-pixel position.
struct TamaGo2Order {
  int32_t X = 0, Y = 0;
  float Speed = 0, Angle = 0, TurnFrame = 0, TurnAngle = 0, TurnSpeed = 0;
  int32_t Picture = 0, HitDamage = 0;
};

// BU20: two changes of course (TEnemyTamaGo3), from a whole-pixel position.
struct TamaGo3Order {
  int32_t X = 0, Y = 0;
  float Speed = 0, Angle = 0;
  float TurnFrame1 = 0, TurnAngle1 = 0, TurnSpeed1 = 0;
  float TurnFrame2 = 0, TurnAngle2 = 0, TurnSpeed2 = 0;
  int32_t Picture = 0, HitDamage = 0;
};

// BU21: two changes of course given as expression texts, which the bullet evaluates every frame
// (TEnemyTamaGo3_2), from a whole-pixel position.
struct TamaGo3_2Order {
  int32_t X = 0, Y = 0;
  float Speed = 0, Angle = 0;
  std::string TurnFrame1, TurnAngle1, TurnSpeed1;
  std::string TurnFrame2, TurnAngle2, TurnSpeed2;
  int32_t Picture = 0, HitDamage = 0;
};

// BU22: stops on StopFrame, then leaves towards the ship on AimFrame at AimSpeed (TEnemyTamaGo3_10).
struct TamaGo3_10Order {
  int32_t Picture = 0;
  float X = 0, Y = 0, Speed = 0, Angle = 0, StopFrame = 0, AimFrame = 0, AimSpeed = 0;
  int32_t HitDamage = 0;
};

using BulletOrder = std::variant<Bullet1Order, TamaGo2Order, TamaGo3Order, TamaGo3_2Order, TamaGo3_10Order>;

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

  // ---- Bullets, as the enemy commands order them: the kind the order's type names.
  [[nodiscard]] virtual std::unique_ptr<TBulletBase> MakeBullet(const BulletOrder& order) = 0;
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
