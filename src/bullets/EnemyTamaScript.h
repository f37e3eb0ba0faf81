// A scripted bullet: a bullet whose motion is a procedure of the stage script, run from the top
// every frame in the bullet dialect (rounded "/", an unknown function makes the whole expression
// 0). It starts at (0, 0), standing still, with no picture: its script places, aims and dresses
// it. Every bullet of one procedure, and the stage when it calls that procedure, share the
// procedure's variables; B1–B3 and COUNT are the bullet's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bullets/EnemyTama.h"
#include "lang/Walker.h"

class TEnemyTamaScript : public TEnemyTama, public ScriptHost {
 public:
  // b1, b2, b3: the three numbers of CREATEBULLET, read as B1, B2, B3.
  TEnemyTamaScript(ObjectContext& context, TSecondStringList2& procedure, float b1, float b2, float b3);

  // Operations in their slot order (Move, Draw and IsOut are the bullet's).
  bool GetValue(std::string_view name, float& value) override;
  [[nodiscard]] int NamedValueIndex(std::string_view name) override;
  [[nodiscard]] float NamedValue(int index) override;
  [[nodiscard]] NamedField NamedValueField(int index) override;
  void Update() override;
  int ExecuteLine(std::string_view statement) override;

  [[nodiscard]] const char* ClassName() const override { return "TEnemyTamaScript"; }
  // GETANGLETOPLAYERFLOMOBJECT; RSIN and RCOS of the enemy dialect do not exist here.
  bool CallFunction(std::string_view name, std::string_view inside, ScriptEvaluator& evaluator,
                    float& value) override;

  float B1 = 0, B2 = 0, B3 = 0;
  TSecondStringList2& Procedure;  // its statements and its Locals are the procedure's own
  // NOMORESCRIPT, or a walk that ran away (a loop without end): it flies on with its last
  // velocity, unscripted.
  bool Finished = false;

  // The locals of the procedure the script is calling, or null at its own top level.
  [[nodiscard]] TVariableList* CurrentLocals() const { return Walker.CurrentLocals; }

 private:
  using Command = ScriptCommand<TEnemyTamaScript>;
  static const std::array<Command, 14>& Commands();

  // The bullet commands, one handler per row; the argument is the first balanced bracket group.
  int SetX(const ScriptLine& line);
  int SetY(const ScriptLine& line);
  int SetAngle(const ScriptLine& line);
  int SetSpeed(const ScriptLine& line);
  int SetIdouX(const ScriptLine& line);
  int SetIdouY(const ScriptLine& line);
  int SetPictureId(const ScriptLine& line);
  int NoMoreScript(const ScriptLine& line);

  [[nodiscard]] static float Argument(const ScriptLine& line) { return line.EvaluateBalancedInner(); }
  // VelX and VelY along Angle at Speed. The cosine and sine are those of the angle they were last
  // worked out for, and are worked out again only when the angle changed.
  void SetCourse();

  std::uint32_t CourseAngleBits = 0;
  bool CourseKnown = false;
  double CourseCos = 0.0, CourseSin = 0.0;

  ScriptWalker Walker;
  std::size_t Generation;  // of the procedure table when this bullet was made
};
