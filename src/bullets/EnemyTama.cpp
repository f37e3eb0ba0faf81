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

// ---- One change of course

TEnemyTamaGo2::TEnemyTamaGo2(ObjectContext& context, int32_t x, int32_t y, float speed, float angle,
                             float turnFrame, float turnAngle, float turnSpeed, int32_t picture,
                             int32_t /*ignored*/, int32_t hitDamage)
    : TEnemyTama(context, picture, float(x), float(y), speed, angle, 0, hitDamage),
      TurnAngle(turnAngle),
      TurnSpeed(turnSpeed),
      TurnFrame(RoundToInt32(turnFrame)) {}

void TEnemyTamaGo2::Move() {
  // The frame is checked before moving: a turn given for frame k already steers the (k+1)-th move.
  if (Frame == TurnFrame) Turn(TurnAngle, TurnSpeed);  // Speed keeps its first value
  TEnemyTama::Move();
  Frame = WrappingAdd(Frame, 1);
}

// ---- Two changes of course

TEnemyTamaGo3::TEnemyTamaGo3(ObjectContext& context, int32_t x, int32_t y, float speed, float angle,
                             float turnFrame1, float turnAngle1, float turnSpeed1, float turnFrame2,
                             float turnAngle2, float turnSpeed2, int32_t picture, int32_t /*ignored*/,
                             int32_t hitDamage)
    : TEnemyTama(context, picture, float(x), float(y), speed, angle, 0, hitDamage),
      TurnAngle1(turnAngle1),
      TurnSpeed1(turnSpeed1),
      TurnAngle2(turnAngle2),
      TurnSpeed2(turnSpeed2),
      TurnFrame1(RoundToInt32(turnFrame1)),
      TurnFrame2(RoundToInt32(turnFrame2)) {}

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

TEnemyTamaGo3_2::TEnemyTamaGo3_2(ObjectContext& context, int32_t x, int32_t y, float speed, float angle,
                                 std::string turnFrame1Text, std::string turnAngle1Text,
                                 std::string turnSpeed1Text, std::string turnFrame2Text,
                                 std::string turnAngle2Text, std::string turnSpeed2Text, int32_t picture,
                                 int32_t /*ignored*/, int32_t hitDamage)
    : TEnemyTamaGo3(context, picture, float(x), float(y), speed, angle, hitDamage),
      TurnAngle1Text(MakeExpression(std::move(turnAngle1Text))),
      TurnSpeed1Text(MakeExpression(std::move(turnSpeed1Text))),
      TurnAngle2Text(MakeExpression(std::move(turnAngle2Text))),
      TurnSpeed2Text(MakeExpression(std::move(turnSpeed2Text))),
      TurnFrame1Text(MakeExpression(std::move(turnFrame1Text))),
      TurnFrame2Text(MakeExpression(std::move(turnFrame2Text))) {}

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

TEnemyTamaGo3_10::TEnemyTamaGo3_10(ObjectContext& context, int32_t picture, float x, float y, float speed,
                                   float angle, float stopFrame, float aimFrame, float aimSpeed,
                                   int32_t /*ignored*/, int32_t hitDamage)
    : TEnemyTamaGo3(context, picture, x, y, speed, angle, hitDamage) {
  TurnFrame1 = RoundToInt32(stopFrame);
  TurnFrame2 = RoundToInt32(aimFrame);
  TurnSpeed2 = aimSpeed;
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
