// The bullet base and the kinds that change course on fixed frames.
#include "bullets/EnemyTama.h"

#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "lang/ScriptErrors.h"
#include "lang/ScriptNumbers.h"
#include "lang/Walker.h"
#include "objects/Sprites.h"

TEnemyTama::TEnemyTama(ObjectContext& context, int32_t picture, float x, float y, float speed, float angle,
                       int32_t radius, int32_t hitDamage)
    : Context(context) {
  PosX = x;
  PosY = y;
  Angle = angle;
  Speed = speed;
  VelX = VelocityX(angle, speed);
  VelY = VelocityY(angle, speed);
  HitDamage = hitDamage;
  HitRadius = radius;
  // A picture that is missing falls back to 0; the radius still follows the number asked for.
  if (Context.Texture(TextureKind::Bullet, picture)) Picture = picture;
  Rotates = true;
  if (HitRadius == 0) {
    HitRadius = RadiusOfPicture(picture);
    if (!PictureTurns(picture)) Rotates = false;
  }
}

int32_t TEnemyTama::RadiusOfPicture(int32_t n) {
  if (n >= 10 && n <= 19) return 4;    // small round
  if (n >= 20 && n <= 39) return 6;    // rice and arrowheads
  if (n >= 50 && n <= 59) return 5;    // crystals
  if (n >= 60 && n <= 69) return 2;    // pellets
  if (n >= 70 && n <= 79) return 4;    // stars
  if (n >= 80 && n <= 89) return 8;    // orbs
  if (n >= 100 && n <= 109) return 6;  // knives
  return 0;                            // hits only at the centre
}

void TEnemyTama::Move() {
  PosX += VelX;
  PosY += VelY;
}

void TEnemyTama::Draw() {
  TKitTexture* texture = Context.Texture(TextureKind::Bullet, Picture);
  TSXScene* scene = Context.Scene();
  if (!texture || !scene) return;
  PushSprite(*scene, *texture, float(Context.Field.PlayFieldOriginX) + PosX,
             float(Context.Field.PlayFieldOriginY) + PosY, DrawnTurn.At(Rotates ? Angle : 0.0f),
             SpriteLook{OpaqueWhite, /*Bilinear=*/true, BlendAlpha});
}

bool TEnemyTama::GetValue(std::string_view name, float& value) {
  for (std::size_t k = 0; k < ValueNames.size(); ++k) {
    if (name == ValueNames[k]) {
      value = ValueAt(int(k));
      return true;
    }
  }
  return Context.Stage.GetValue(name, value);
}

void TEnemyTama::Update() {
  Age = WrappingAdd(Age, 1);
}

bool TEnemyTama::IsOut() {
  // Written as "not inside" so that a position gone to NaN counts as out as well.
  if (Context.Field.ShotMode == ShotMode::VERTICAL)
    return !(PosX >= VerticalLeft && PosX <= VerticalRight && PosY >= VerticalTop && PosY <= VerticalBottom);
  return !(PosX >= WideLeft && PosX <= WideRight && PosY >= WideTop && PosY <= WideBottom);
}

void TEnemyTama::Turn(float angle, float speed) {
  VelX = VelocityX(angle, speed);
  VelY = VelocityY(angle, speed);
  Angle = angle;
}

TEnemyBullet1::TEnemyBullet1(ObjectContext& context, const Bullet1Order& order)
    : TEnemyTama(context, order.Picture, order.X, order.Y, order.Speed, order.Angle, order.Radius,
                 order.HitDamage) {}

// ---- One change of course

TEnemyTamaGo2::TEnemyTamaGo2(ObjectContext& context, const TamaGo2Order& order)
    : TEnemyTama(context, order.Picture, float(order.X), float(order.Y), order.Speed, order.Angle, 0,
                 order.HitDamage),
      TurnAngle(order.TurnAngle),
      TurnSpeed(order.TurnSpeed),
      TurnFrame(RoundToInt32(order.TurnFrame)) {}

void TEnemyTamaGo2::Move() {
  // The frame is checked before moving: a turn given for frame k already steers the (k+1)-th move.
  if (Frame == TurnFrame) Turn(TurnAngle, TurnSpeed);  // Speed keeps its first value
  TEnemyTama::Move();
  Frame = WrappingAdd(Frame, 1);
}

// ---- Two changes of course

TEnemyTamaGo3::TEnemyTamaGo3(ObjectContext& context, const TamaGo3Order& order)
    : TEnemyTama(context, order.Picture, float(order.X), float(order.Y), order.Speed, order.Angle, 0,
                 order.HitDamage),
      TurnAngle1(order.TurnAngle1),
      TurnSpeed1(order.TurnSpeed1),
      TurnAngle2(order.TurnAngle2),
      TurnSpeed2(order.TurnSpeed2),
      TurnFrame1(RoundToInt32(order.TurnFrame1)),
      TurnFrame2(RoundToInt32(order.TurnFrame2)) {}

TEnemyTamaGo3::TEnemyTamaGo3(ObjectContext& context, int32_t picture, float x, float y, float speed,
                             float angle, int32_t hitDamage)
    : TEnemyTama(context, picture, x, y, speed, angle, 0, hitDamage) {}

void TEnemyTamaGo3::Move() {
  if (Frame == TurnFrame1) Turn(TurnAngle1, TurnSpeed1);
  if (Frame == TurnFrame2) Turn(TurnAngle2, TurnSpeed2);
  TEnemyTama::Move();
  Frame = WrappingAdd(Frame, 1);
}

// ---- Two changes of course from expression texts

namespace {

TEnemyTamaGo3_2::Expression MakeExpression(std::string text) {
  TEnemyTamaGo3_2::Expression e{std::move(text), std::nullopt};
  try {
    e.Constant = ReadScriptNumber(e.Text);
  } catch (const ScriptError&) {
    // A number too large to read stays a text; evaluating it reports the error.
  }
  return e;
}

}  // namespace

TEnemyTamaGo3_2::TEnemyTamaGo3_2(ObjectContext& context, const TamaGo3_2Order& order)
    : TEnemyTamaGo3(context, order.Picture, float(order.X), float(order.Y), order.Speed, order.Angle,
                    order.HitDamage),
      TurnAngle1Text(MakeExpression(order.TurnAngle1)),
      TurnSpeed1Text(MakeExpression(order.TurnSpeed1)),
      TurnAngle2Text(MakeExpression(order.TurnAngle2)),
      TurnSpeed2Text(MakeExpression(order.TurnSpeed2)),
      TurnFrame1Text(MakeExpression(order.TurnFrame1)),
      TurnFrame2Text(MakeExpression(order.TurnFrame2)) {}

float TEnemyTamaGo3_2::Value(const Expression& expression) {
  if (expression.Constant) return *expression.Constant;
  BulletExpressionNames names(*this, Context);
  ScriptEvaluator evaluator(names, kBulletRules.Expressions);
  return evaluator.Evaluate(expression.Text);
}

void TEnemyTamaGo3_2::TurnIfDue(const Expression& frame, const Expression& angle, const Expression& speed) {
  try {
    if (RoundToInt32(Value(frame)) != Frame) return;
    const float a = Value(angle);
    // The speed text is evaluated once for each component, as RANDOM in it shows.
    VelX = VelocityX(a, Value(speed));
    VelY = VelocityY(a, Value(speed));
    Angle = a;
  } catch (const ScriptError& error) {
    // A text that cannot be evaluated (a division by zero, say) turns nothing this frame.
    ReportScriptError(error);
  }
}

void TEnemyTamaGo3_2::Move() {
  TurnIfDue(TurnFrame1Text, TurnAngle1Text, TurnSpeed1Text);
  TurnIfDue(TurnFrame2Text, TurnAngle2Text, TurnSpeed2Text);
  TEnemyTama::Move();
  Frame = WrappingAdd(Frame, 1);
}

// ---- Stop, then aim

TEnemyTamaGo3_10::TEnemyTamaGo3_10(ObjectContext& context, const TamaGo3_10Order& order)
    : TEnemyTamaGo3(context, order.Picture, order.X, order.Y, order.Speed, order.Angle, order.HitDamage) {
  TurnFrame1 = RoundToInt32(order.StopFrame);
  TurnFrame2 = RoundToInt32(order.AimFrame);
  TurnSpeed2 = order.AimSpeed;
}

void TEnemyTamaGo3_10::Move() {
  if (Frame == StopFrame()) {
    VelX = 0;
    VelY = 0;
  }
  if (Frame == AimFrame()) Turn(Context.AngleToPlayer(PosX, PosY), AimSpeed());
  TEnemyTama::Move();
  Frame = WrappingAdd(Frame, 1);
}
