// The enemy dialect's statements, tested in the order of the table below. Command arguments are
// the fields of the statement's first balanced bracket group split at every comma, a comma inside
// a function's brackets included (so GETANGLETOPLAYERFLOMOBJECT belongs on the right of an
// assignment, not inside a command); a missing field is 0.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backgrounds/SoundList.h"
#include "core/ObjectMath.h"
#include "core/Settings.h"
#include "lang/ScriptNumbers.h"
#include "lang/ScriptValues.h"
#include "objects/Enemy.h"
#include "objects/EnemyControl.h"
#include "objects/Tukaima.h"
#include "platform/Sound.h"

namespace {

// Every bullet of the BU commands deals 1 and takes its radius from its picture.
constexpr int32_t CommandBulletDamage = 1;
constexpr int32_t RadiusFromPicture = 0;

class Arguments {
 public:
  explicit Arguments(const ScriptLine& line) : Line(line), Fields(SplitFields(line.BalancedInner(), ',')) {}

  // Field k evaluated (callers evaluate in field order: RANDOM draws in that order).
  [[nodiscard]] float Value(std::size_t k) const {
    return k < Fields.size() ? Line.Evaluate(Fields[k]) : 0.0f;
  }
  [[nodiscard]] int32_t Rounded(std::size_t k) const { return RoundToInteger(Value(k)); }
  [[nodiscard]] std::string Text(std::size_t k) const {
    return k < Fields.size() ? std::string(Fields[k]) : std::string();
  }

 private:
  const ScriptLine& Line;
  std::vector<std::string_view> Fields;
};

}  // namespace

const std::array<TEnemy::Command, 18>& TEnemy::Commands() {
  static const std::array<Command, 18> table = JoinRows<TEnemy>(
      LoopingControlRows<TEnemy>(),
      std::array<Command, 13>{{
          {"BU", Match::Prefix, Control::None, &TEnemy::BulletCommand},
          {"LA", Match::Prefix, Control::None, &TEnemy::LaserCommand},
          {"CREATEBULLET", Match::Prefix, Control::None, &TEnemy::CreateBullet},
          // An assignment to a name that is not a variable goes on to the commands below.
          AssignmentRow<TEnemy>(),
          // Longer words first: each begins with the ones after it.
          {"MOVETOWITHTIME", Match::Prefix, Control::None, &TEnemy::MoveToWithTime},
          {"MOVETO", Match::Prefix, Control::None, &TEnemy::MoveTo},
          {"MOVEON", Match::Prefix, Control::None, &TEnemy::MoveOn},
          {"MOVE", Match::Prefix, Control::None, &TEnemy::MoveCommand},
          {"SETX", Match::Prefix, Control::None, &TEnemy::SetX},
          {"SETY", Match::Prefix, Control::None, &TEnemy::SetY},
          {"CREATETUKAIMA", Match::Prefix, Control::None, &TEnemy::CreateTukaima},
          {"DESTROY", Match::Prefix, Control::None, &TEnemy::Destroy},
          // Plays its sound and then lets the statement be tried as a procedure call, like any other.
          {"SETSE", Match::Prefix, Control::None, &TEnemy::SetSe},
      }});
  return table;
}

// ---- Bullets

int TEnemy::BulletCommand(const ScriptLine& line) {
  struct Row {
    std::string_view Keyword;
    int (TEnemy::*Handler)(const ScriptLine&);
  };
  static constexpr Row rows[] = {
      {"BU01", &TEnemy::Bu01}, {"BU02", &TEnemy::Bu02}, {"BU03", &TEnemy::Bu03}, {"BU17", &TEnemy::Bu17},
      {"BU20", &TEnemy::Bu20}, {"BU21", &TEnemy::Bu21}, {"BU22", &TEnemy::Bu22},
  };
  for (const Row& row : rows) {
    if (!StartsWithKeyword(row.Keyword, line.Text)) continue;
    // A field already full of bullets takes no more: the command does nothing at all.
    if (!Context.RoomForBullet()) return kNextStatement;
    return (this->*row.Handler)(line);
  }
  return kNotThisCommand;
}

void TEnemy::Fire(const BulletOrder& order) {
  Context.AddBullet(Context.Makers.MakeBullet(order));
  // Many shots in one frame make one sound: a shot sound still playing is left alone.
  TSoundChannel& channel = Context.Sound.Channels[ObjectContext::EnemyShotChannel];
  if (channel.Playing()) return;
  channel.Stop();
  channel.Play();
}

int TEnemy::Bu01(const ScriptLine& line) {
  const Arguments a(line);
  const float speed = a.Value(0), angle = a.Value(1);
  const int32_t picture = a.Rounded(2);
  Fire(Bullet1Order{.Picture = picture,
                    .X = X,
                    .Y = Y,
                    .Speed = speed,
                    .Angle = angle,
                    .Radius = RadiusFromPicture,
                    .HitDamage = CommandBulletDamage});
  return kNextStatement;
}

int TEnemy::Bu02(const ScriptLine& line) {
  const Arguments a(line);
  const float x = a.Value(0), y = a.Value(1), speed = a.Value(2), angle = a.Value(3);
  const int32_t picture = a.Rounded(4);
  Fire(Bullet1Order{.Picture = picture,
                    .X = x,
                    .Y = y,
                    .Speed = speed,
                    .Angle = angle,
                    .Radius = RadiusFromPicture,
                    .HitDamage = CommandBulletDamage});
  return kNextStatement;
}

int TEnemy::Bu03(const ScriptLine& line) {
  const Arguments a(line);
  const float speed = a.Value(0), tx = a.Value(1), ty = a.Value(2);
  const int32_t picture = a.Rounded(3);
  Fire(Bullet1Order{.Picture = picture,
                    .X = X,
                    .Y = Y,
                    .Speed = speed,
                    .Angle = AngleTowards(X, Y, tx, ty),
                    .Radius = RadiusFromPicture,
                    .HitDamage = CommandBulletDamage});
  return kNextStatement;
}

int TEnemy::Bu17(const ScriptLine& line) {
  const Arguments a(line);
  const float speed = a.Value(0), angle = a.Value(1), turnFrame = a.Value(2), turnAngle = a.Value(3),
              turnSpeed = a.Value(4);
  const int32_t picture = a.Rounded(5);
  Fire(TamaGo2Order{.X = RoundToInt32(X),
                    .Y = RoundToInt32(Y),
                    .Speed = speed,
                    .Angle = angle,
                    .TurnFrame = turnFrame,
                    .TurnAngle = turnAngle,
                    .TurnSpeed = turnSpeed,
                    .Picture = picture,
                    .HitDamage = CommandBulletDamage});
  return kNextStatement;
}

int TEnemy::Bu20(const ScriptLine& line) {
  const Arguments a(line);
  const float speed = a.Value(0), angle = a.Value(1);
  const float turnFrame1 = a.Value(2), turnAngle1 = a.Value(3), turnSpeed1 = a.Value(4);
  const float turnFrame2 = a.Value(5), turnAngle2 = a.Value(6), turnSpeed2 = a.Value(7);
  const int32_t picture = a.Rounded(8);
  Fire(TamaGo3Order{.X = RoundToInt32(X),
                    .Y = RoundToInt32(Y),
                    .Speed = speed,
                    .Angle = angle,
                    .TurnFrame1 = turnFrame1,
                    .TurnAngle1 = turnAngle1,
                    .TurnSpeed1 = turnSpeed1,
                    .TurnFrame2 = turnFrame2,
                    .TurnAngle2 = turnAngle2,
                    .TurnSpeed2 = turnSpeed2,
                    .Picture = picture,
                    .HitDamage = CommandBulletDamage});
  return kNextStatement;
}

int TEnemy::Bu21(const ScriptLine& line) {
  const Arguments a(line);
  const float speed = a.Value(0), angle = a.Value(1);
  const int32_t picture = a.Rounded(8);
  // Fields 3 to 8 stay texts: the bullet evaluates them itself, every frame.
  Fire(TamaGo3_2Order{.X = RoundToInt32(X),
                      .Y = RoundToInt32(Y),
                      .Speed = speed,
                      .Angle = angle,
                      .TurnFrame1 = a.Text(2),
                      .TurnAngle1 = a.Text(3),
                      .TurnSpeed1 = a.Text(4),
                      .TurnFrame2 = a.Text(5),
                      .TurnAngle2 = a.Text(6),
                      .TurnSpeed2 = a.Text(7),
                      .Picture = picture,
                      .HitDamage = CommandBulletDamage});
  return kNextStatement;
}

int TEnemy::Bu22(const ScriptLine& line) {
  const Arguments a(line);
  const float speed = a.Value(0), angle = a.Value(1), stopFrame = a.Value(2), aimFrame = a.Value(3),
              aimSpeed = a.Value(4);
  const int32_t picture = a.Rounded(5);
  // It starts at the rounded position too, handed over as a float.
  Fire(TamaGo3_10Order{.Picture = picture,
                       .X = float(RoundToInt32(X)),
                       .Y = float(RoundToInt32(Y)),
                       .Speed = speed,
                       .Angle = angle,
                       .StopFrame = stopFrame,
                       .AimFrame = aimFrame,
                       .AimSpeed = aimSpeed,
                       .HitDamage = CommandBulletDamage});
  return kNextStatement;
}

// ---- Lasers, scripted bullets and familiars

int TEnemy::LaserCommand(const ScriptLine& line) {
  const bool fixed = StartsWithKeyword("LA01", line.Text);
  if (!fixed && !StartsWithKeyword("LA02", line.Text)) return kNotThisCommand;
  FireLaser(line, /*turning=*/!fixed);
  return kNextStatement;
}

void TEnemy::FireLaser(const ScriptLine& line, bool turning) {
  if (!Context.RoomForBullet() || !Context.RoomForLaser()) return;
  const Arguments a(line);
  LaserOrder order;
  order.X = a.Value(0);
  order.Y = a.Value(1);
  order.Angle = a.Value(2);
  order.BeamWidth = a.Value(3);
  order.HitDiameter = a.Value(4);
  order.ChargeFrames = a.Rounded(5);
  order.ActiveFrames = a.Rounded(6);
  order.Picture = a.Rounded(7);
  if (turning) {
    order.TurnRate = a.Value(8);
    order.Ignored = a.Rounded(9);
  }
  Context.AddBullet(turning ? Context.Makers.MakeLaser2(order) : Context.Makers.MakeLaser1(order));
  // Every laser restarts its sound.
  Context.RestartChannel(ObjectContext::LaserChannel);
}

int TEnemy::CreateBullet(const ScriptLine& line) {
  const Arguments a(line);
  TSecondStringList2* procedure = Context.Stage.Procedures().Find(a.Text(0));
  if (!procedure) return kNotThisCommand;
  if (!Context.RoomForBullet()) return kNextStatement;
  const float b1 = a.Value(1), b2 = a.Value(2), b3 = a.Value(3);
  Context.AddBullet(Context.Makers.MakeScriptBullet(*procedure, b1, b2, b3));
  return kNextStatement;
}

int TEnemy::CreateTukaima(const ScriptLine& line) {
  TSecondStringList2* procedure = Context.Stage.Procedures().Find(line.BalancedInner());
  if (!procedure || !Context.RoomForEnemy()) return kNextStatement;
  // It joins the list behind the pass that is running and acts from the next frame.
  auto familiar = std::make_unique<TTukaima>(Context, *procedure, X, Y);
  Context.Enemies.Enemies.push_back(familiar.release());
  return kNextStatement;
}

// ---- Movement

void TEnemy::Stop() {
  SpeedX = 0;
  SpeedY = 0;
  MoveTimer = 0;
}

void TEnemy::HeadFor(float speed, float tx, float ty) {
  const double heading = PortableAtan2(double(ty) - double(Y), double(tx) - double(X));
  SpeedX = float(PortableCos(heading) * speed);
  SpeedY = float(PortableSin(heading) * speed);
}

int TEnemy::MoveToWithTime(const ScriptLine& line) {
  const Arguments a(line);
  const float frames = a.Value(0), tx = a.Value(1), ty = a.Value(2);
  // No time to get there: the enemy stays where it is.
  if (frames == 0) {
    Stop();
    return kNextStatement;
  }
  const int32_t timer = RoundToInteger(frames);
  const float dx = tx - X, dy = ty - Y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  HeadFor(distance / frames, tx, ty);
  MoveTimer = timer;
  return kNextStatement;
}

int TEnemy::MoveTo(const ScriptLine& line) {
  const Arguments a(line);
  const float speed = a.Value(0), tx = a.Value(1), ty = a.Value(2);
  // No speed: the enemy stays where it is.
  if (speed == 0) {
    Stop();
    return kNextStatement;
  }
  const float dx = tx - X, dy = ty - Y;
  const int32_t timer = RoundToInteger(std::sqrt((dx * dx + dy * dy) / (speed * speed)));
  HeadFor(speed, tx, ty);
  MoveTimer = timer;
  return kNextStatement;
}

int TEnemy::MoveOn(const ScriptLine& line) {
  const Arguments a(line);
  const float speed = a.Value(0), tx = a.Value(1), ty = a.Value(2);
  HeadFor(speed, tx, ty);
  MoveTimer = -1;
  return kNextStatement;
}

int TEnemy::MoveCommand(const ScriptLine& line) {
  const Arguments a(line);
  const float speed = a.Value(0), angle = a.Value(1);
  SpeedX = VelocityX(angle, speed);
  SpeedY = VelocityY(angle, speed);
  MoveTimer = -1;
  return kNextStatement;
}

int TEnemy::SetX(const ScriptLine& line) {
  X = line.EvaluateBalancedInner();
  return kNextStatement;
}

int TEnemy::SetY(const ScriptLine& line) {
  Y = line.EvaluateBalancedInner();
  return kNextStatement;
}

int TEnemy::Destroy(const ScriptLine&) {
  // With HP left the enemy leaves without explosion or items.
  Dead = true;
  return kNextStatement;
}

// ---- Sound

int TEnemy::SetSe(const ScriptLine& line) {
  const auto n = ReadIntegerLiteral(line.Group(1));
  if (!n) line.Fail("SETSE wants a sound number");
  if (TSoundWave* wave = Context.Sounds.Sound(*n)) {
    TSoundChannel& channel = Context.Sound.Channels[ObjectContext::ScriptSoundChannel];
    channel.SetWave(wave);
    // At the music's level.
    channel.SetVolume(MusicVolumeLevel(Context.Settings.MusicVolume));
    channel.Play();
  }
  return kNotThisCommand;
}
