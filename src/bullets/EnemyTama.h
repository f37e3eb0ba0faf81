// Enemy bullets: the common bullet record (TEnemyTama) with its hit-radius rule, removal boxes,
// drawing and script values, and the fixed-pattern kinds whose course changes on given frames of
// their own life. Scripted bullets and lasers derive from TEnemyTama as well.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lang/Evaluate.h"
#include "objects/ObjectContext.h"

class TEnemyTama : public TBulletBase {
 public:
  // The base constructor: picture, position, speed and angle (degrees), hit radius (0: taken from
  // the picture number) and the damage a hit deals to the ship.
  TEnemyTama(ObjectContext& context, int32_t picture, float x, float y, float speed, float angle,
             int32_t radius, int32_t hitDamage);

  // Virtual operations in their slot order.
  void Move() override;
  void Draw() override;
  // The names a bullet offers to expressions; anything else goes to the stage's names.
  virtual bool GetValue(std::string_view name, float& value);
  void Update() override;
  [[nodiscard]] bool IsOut() override;
  [[nodiscard]] const char* ClassName() const override { return "TEnemyTama"; }

  // The bullet's names in the order GetValue tries them, and the value of each by number.
  static constexpr std::array<std::string_view, 8> ValueNames = {
      "COUNT",    "GETSELFX", "GETSELFY", "GETPICTUREID",
      "GETANGLE", "GETIDOUX", "GETIDOUY", "GETANGLETOPLAYER"};
  [[nodiscard]] float ValueAt(int index) const {
    switch (index) {
      case 0:
        return float(Age);
      case 1:
        return PosX;
      case 2:
        return PosY;
      case 3:
        return float(Picture);
      case 4:
        return Angle;
      case 5:
        return VelX;
      case 6:
        return VelY;
      default:
        return Context.AngleToPlayer(PosX, PosY);
    }
  }

  // The hit radius of a bullet picture number n (0 for the groups without one); pictures 10–19,
  // the small round ones, are never turned.
  [[nodiscard]] static int32_t RadiusOfPicture(int32_t n);
  [[nodiscard]] static bool PictureTurns(int32_t n) { return n < 10 || n > 19; }

  // The removal boxes by shot mode (play-field pixels).
  static constexpr float VerticalLeft = -100, VerticalRight = 520, VerticalTop = -100, VerticalBottom = 550;
  static constexpr float WideLeft = -100, WideRight = 740, WideTop = -100, WideBottom = 580;

  int32_t Age = 0;  // frames counted by Update
  float Angle = 0;  // direction of travel and sprite rotation, degrees
  float Speed = 0;  // pixels per frame
  float VelX = 0;
  float VelY = 0;
  bool Rotates = false;

 protected:
  // Sets the velocity, and the angle, to a new course.
  void Turn(float angle, float speed);

  ObjectContext& Context;
  RememberedTurn DrawnTurn;  // of the sprite
};

// The plain bullet.
class TEnemyBullet1 : public TEnemyTama {
 public:
  using TEnemyTama::TEnemyTama;
  TEnemyBullet1(ObjectContext& context, const Bullet1Order& order);
  [[nodiscard]] const char* ClassName() const override { return "TEnemyBullet1"; }
};

// One change of course: on frame TurnFrame of its own life it turns to TurnAngle at TurnSpeed.
class TEnemyTamaGo2 : public TEnemyTama {
 public:
  TEnemyTamaGo2(ObjectContext& context, const TamaGo2Order& order);
  void Move() override;
  [[nodiscard]] const char* ClassName() const override { return "TEnemyTamaGo2"; }

  int32_t Frame = 0;  // own frame counter, from 0
  float TurnAngle = 0;
  float TurnSpeed = 0;
  int32_t TurnFrame = 0;
};

// Two changes of course; when both fall on the same frame the second wins.
class TEnemyTamaGo3 : public TEnemyTama {
 public:
  TEnemyTamaGo3(ObjectContext& context, const TamaGo3Order& order);
  void Move() override;
  [[nodiscard]] const char* ClassName() const override { return "TEnemyTamaGo3"; }

  int32_t Frame = 0;
  float TurnAngle1 = 0, TurnSpeed1 = 0, TurnAngle2 = 0, TurnSpeed2 = 0;
  int32_t TurnFrame1 = 0, TurnFrame2 = 0;

 protected:
  // For the kinds that set up their own fields: position, speed and angle only.
  TEnemyTamaGo3(ObjectContext& context, int32_t picture, float x, float y, float speed, float angle,
                int32_t hitDamage);
};

// Two changes of course whose frames, angles and speeds are expression texts, evaluated every
// frame with the bullet's names (so GETANGLETOPLAYER aims where the ship is at that moment).
class TEnemyTamaGo3_2 : public TEnemyTamaGo3 {
 public:
  TEnemyTamaGo3_2(ObjectContext& context, const TamaGo3_2Order& order);
  void Move() override;
  [[nodiscard]] const char* ClassName() const override { return "TEnemyTamaGo3_2"; }

  // An expression text and, when the text is a plain number, that number (read once).
  struct Expression {
    std::string Text;
    std::optional<float> Constant;
  };
  Expression TurnAngle1Text, TurnSpeed1Text, TurnAngle2Text, TurnSpeed2Text, TurnFrame1Text, TurnFrame2Text;

 private:
  void TurnIfDue(const Expression& frame, const Expression& angle, const Expression& speed);
  float Value(const Expression& expression);
};

// Flies straight, stops dead on StopFrame, and on AimFrame leaves towards the ship at AimSpeed;
// when both frames are equal the aim wins. The three values sit in the places of TurnFrame1,
// TurnFrame2 and TurnSpeed2.
class TEnemyTamaGo3_10 : public TEnemyTamaGo3 {
 public:
  TEnemyTamaGo3_10(ObjectContext& context, const TamaGo3_10Order& order);
  void Move() override;
  [[nodiscard]] const char* ClassName() const override { return "TEnemyTamaGo3_10"; }

  [[nodiscard]] int32_t StopFrame() const { return TurnFrame1; }
  [[nodiscard]] int32_t AimFrame() const { return TurnFrame2; }
  [[nodiscard]] float AimSpeed() const { return TurnSpeed2; }
};

// The names and functions of the bullet dialect's expressions, for a bullet: its GetValue and
// GETANGLETOPLAYERFLOMOBJECT. RSIN and RCOS of the enemy dialect do not exist here.
class BulletExpressionNames : public ScriptValueSource {
 public:
  explicit BulletExpressionNames(TEnemyTama& bullet, const ObjectContext& context)
      : Bullet(bullet), Context(context) {}
  bool GetValue(std::string_view name, float& value) override { return Bullet.GetValue(name, value); }
  bool CallFunction(std::string_view name, std::string_view inside, ScriptEvaluator& evaluator,
                    float& value) override {
    return CallAngleToPlayerFunction(Context, name, inside, evaluator, value);
  }

 private:
  TEnemyTama& Bullet;
  const ObjectContext& Context;
};
