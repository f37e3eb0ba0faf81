// The scripted bullet's frame, names and commands.
#include "bullets/EnemyTamaScript.h"

#include <bit>
#include <cmath>

#include "core/ObjectMath.h"
#include "lang/ScriptNumbers.h"
#include "lang/ScriptValues.h"

namespace {

// Everything but the script's own numbers starts at zero, and the bullet deals no damage.
constexpr int32_t NoPicture = 0;
constexpr int32_t NoDamage = 0;

}  // namespace

TEnemyTamaScript::TEnemyTamaScript(ObjectContext& context, TSecondStringList2& procedure, float b1, float b2,
                                   float b3)
    : TEnemyTama(context, NoPicture, 0, 0, 0, 0, 0, NoDamage),
      B1(b1),
      B2(b2),
      B3(b3),
      Procedure(procedure),
      Walker(*this, kBulletRules, context.Stage.Procedures(), procedure.Locals.get()),
      Generation(context.Stage.Procedures().Generation()) {
  // Drawn unturned until the script gives it a picture.
  Rotates = false;
  Walker.RunJumpsFirst(true);                         // the table below begins with the jump rows
  Walker.BindCommands<TEnemyTamaScript>(Commands());  // and ExecuteLine is the table alone
}

// Jumps and loops, then the assignment (a name that is not a variable goes on to the commands),
// then the commands; anything else is a procedure call.
const std::array<TEnemyTamaScript::Command, 14>& TEnemyTamaScript::Commands() {
  using T = TEnemyTamaScript;
  static const std::array<Command, 14> table = JoinRows<T>(
      LoopingControlRows<T>(), std::array<Command, 9>{{
                                   AssignmentRow<T>(),
                                   {"SETX", Match::Prefix, Control::None, &T::SetX},
                                   {"SETY", Match::Prefix, Control::None, &T::SetY},
                                   {"SETANGLE", Match::Prefix, Control::None, &T::SetAngle},
                                   {"SETSPEED", Match::Prefix, Control::None, &T::SetSpeed},
                                   {"SETIDOUX", Match::Prefix, Control::None, &T::SetIdouX},
                                   {"SETIDOUY", Match::Prefix, Control::None, &T::SetIdouY},
                                   {"SETPICTUREID", Match::Prefix, Control::None, &T::SetPictureId},
                                   {"NOMORESCRIPT", Match::Prefix, Control::None, &T::NoMoreScript},
                               }});
  return table;
}

void TEnemyTamaScript::Update() {
  if (Finished) return;
  // The stage that owned the procedure has been unloaded: nothing of it may be read any more.
  if (Generation != Context.Stage.Procedures().Generation()) return;
  Age = WrappingAdd(Age, 1);  // the first run sees COUNT 1
  (void)Walker.Run(Procedure);
  if (Walker.RanAway()) Finished = true;  // this bullet only, not the others of its procedure
}

int TEnemyTamaScript::ExecuteLine(std::string_view statement) {
  return RunCommandTable(*this, Commands(), Walker, statement);
}

bool TEnemyTamaScript::GetValue(std::string_view name, float& value) {
  // The bullet's names and then the stage's (TIME, GETPLAYERX, …) come before the variables, so
  // a variable named TIME is never seen. RANK alone comes after them, as in every dialect.
  if (name == "RANK") return Walker.LocalValue(name, value) || Context.Stage.RankValue(name, value);
  if (TEnemyTama::GetValue(name, value)) return true;
  if (Walker.LocalValue(name, value)) return true;
  if (name == "B1") {
    value = B1;
  } else if (name == "B2") {
    value = B2;
  } else if (name == "B3") {
    value = B3;
  } else {
    return false;
  }
  return true;
}

// Numbered as GetValue tries them, the variables left out: the bullet's names, the stage's, then
// B1 to B3.
namespace {
constexpr int kStageNamesFrom = int(TEnemyTama::ValueNames.size());
constexpr int kStageNameCount = 5;
constexpr int kCreationNamesFrom = kStageNamesFrom + kStageNameCount;
constexpr std::array<std::string_view, 3> kCreationNames = {"B1", "B2", "B3"};
}  // namespace

int TEnemyTamaScript::NamedValueIndex(std::string_view name) {
  for (std::size_t k = 0; k < ValueNames.size(); ++k)
    if (name == ValueNames[k]) return int(k);
  if (const int stage = Context.Stage.NamedValueIndex(name); stage >= 0 && stage < kStageNameCount)
    return kStageNamesFrom + stage;
  for (std::size_t k = 0; k < kCreationNames.size(); ++k)
    if (name == kCreationNames[k]) return kCreationNamesFrom + int(k);
  return -1;
}

float TEnemyTamaScript::NamedValue(int index) {
  if (index < kStageNamesFrom) return ValueAt(index);
  if (index < kCreationNamesFrom) return Context.Stage.NamedValue(index - kStageNamesFrom);
  // The stage's GetValue comes before B1 to B3, and it reads the variables of a procedure the
  // stage is calling.
  const auto k = std::size_t(index - kCreationNamesFrom);
  float value = 0.0f;
  if (Context.Stage.CallLocalValue(kCreationNames[k], value)) return value;
  return k == 0 ? B1 : k == 1 ? B2 : B3;
}

// The bullet's names that are its own fields, in ValueAt's order (GETANGLETOPLAYER is computed).
ScriptValueSource::NamedField TEnemyTamaScript::NamedValueField(int index) {
  switch (index) {
    case 0:
      return {&Age, true};
    case 1:
      return {&PosX, false};
    case 2:
      return {&PosY, false};
    case 3:
      return {&Picture, true};
    case 4:
      return {&Angle, false};
    case 5:
      return {&VelX, false};
    case 6:
      return {&VelY, false};
    default:
      return {};
  }
}

bool TEnemyTamaScript::CallFunction(std::string_view name, std::string_view inside,
                                    ScriptEvaluator& evaluator, float& value) {
  return CallAngleToPlayerFunction(Context, name, inside, evaluator, value);
}

// ---- Commands

int TEnemyTamaScript::SetX(const ScriptLine& line) {
  PosX = Argument(line);
  return kNextStatement;
}

int TEnemyTamaScript::SetY(const ScriptLine& line) {
  PosY = Argument(line);
  return kNextStatement;
}

int TEnemyTamaScript::SetAngle(const ScriptLine& line) {
  Angle = Argument(line);
  SetCourse();
  return kNextStatement;
}

int TEnemyTamaScript::SetSpeed(const ScriptLine& line) {
  Speed = Argument(line);
  SetCourse();
  return kNextStatement;
}

void TEnemyTamaScript::SetCourse() {
  // The same products VelocityX and VelocityY make: cos and sin of the angle in radians, in
  // double precision, times the speed.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(Angle);
  if (!CourseKnown || bits != CourseAngleBits) {
    const double radians = Radians(Angle);
    CourseCos = PortableCos(radians);
    CourseSin = PortableSin(radians);
    CourseAngleBits = bits;
    CourseKnown = true;
  }
  VelX = float(CourseCos * double(Speed));
  VelY = float(CourseSin * double(Speed));
}

int TEnemyTamaScript::SetIdouX(const ScriptLine& line) {
  // The velocity alone: the sprite keeps pointing along Angle.
  VelX = Argument(line);
  return kNextStatement;
}

int TEnemyTamaScript::SetIdouY(const ScriptLine& line) {
  VelY = Argument(line);
  return kNextStatement;
}

int TEnemyTamaScript::SetPictureId(const ScriptLine& line) {
  // Set even when the slot is empty (the bullet is then not drawn). The radius is fixed by the
  // first picture that gives one; turning starts afresh with every picture.
  Picture = RoundToInteger(Argument(line));
  Rotates = true;
  if (HitRadius == 0) {
    HitRadius = RadiusOfPicture(Picture);
    if (!PictureTurns(Picture)) Rotates = false;
  }
  return kNextStatement;
}

int TEnemyTamaScript::NoMoreScript(const ScriptLine&) {
  // The rest of this walk still runs; from the next frame the script is silent and COUNT stands.
  Finished = true;
  return kNextStatement;
}
