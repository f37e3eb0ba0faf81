// A scripted enemy: made from one procedure of the stage script, it reads its starting values
// from the procedure's opening block and then runs the whole procedure once per frame in the
// enemy dialect (real "/", own variables, executed loops). Every enemy made from one procedure
// shares its statements and its variables. Bosses and familiars derive from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "lang/Walker.h"
#include "objects/ObjectContext.h"

enum class TextureKind : int;

class TEnemy : public TEnemyBase, public ScriptHost {
 public:
  static constexpr uint8_t HaloPictureNumber = 10;  // EffectTextures
  static constexpr uint32_t HaloColour = 0x88FFFFFF;
  // GETANGLETOPLAYERFROMSELF is not an angle: it has always read 2 to the power 31.
  static constexpr float AngleToPlayerFromSelf = 2147483648.0f;

  // Reads the opening block. A header value that is not a decimal integer throws ScriptError: the
  // creating statement fails and no enemy is made.
  TEnemy(ObjectContext& context, TSecondStringList2& procedure);
  ~TEnemy() override = default;
  TEnemy(const TEnemy&) = delete;
  TEnemy& operator=(const TEnemy&) = delete;

  // Virtual operations in their slot order.
  void Move() override;
  void Draw() override;
  void Update() override;
  int ExecuteLine(std::string_view statement) override;
  void Damage(int32_t amount) override;
  bool GetValue(std::string_view name, float& value) override;

  void DrawStill() override;
  [[nodiscard]] const char* ClassName() const override { return "TEnemy"; }
  // RSIN, RCOS and GETANGLETOPLAYERFLOMOBJECT.
  bool CallFunction(std::string_view name, std::string_view inside, ScriptEvaluator& evaluator,
                    float& value) override;

  uint8_t HaloPicture = HaloPictureNumber;
  int32_t HaloAngle = 0;          // degrees, 0 to 360
  int32_t FrameCount = 0;         // COUNT
  int32_t MoveTimer = 0;          // > 0 frames of movement left, 0 stop after the next move, < 0 for ever
  bool ScriptStopped = false;     // its walk ran away (a loop without end): it moves on unscripted
  TSecondStringList2& Procedure;  // Statements and Variables (its Locals) are the procedure's own

  [[nodiscard]] TVariableList& Variables() const { return *Procedure.Locals; }
  [[nodiscard]] const TStatementList& Statements() const { return *Procedure.Statements; }
  // The locals of the procedure the script is calling, or null at its own top level.
  [[nodiscard]] TVariableList* CurrentLocals() const { return Walker.CurrentLocals; }

 protected:
  enum class Opening { Read, Skip };
  // Derived kinds: an initial position that the opening block may override, and whether the
  // enemy's opening block is read at all (a boss reads its own).
  TEnemy(ObjectContext& context, TSecondStringList2& procedure, float x, float y, Opening opening);

  // The halo, turning one degree per draw when advance is set; then the picture from the table.
  void DrawHalo(bool advance);
  void DrawPicture(TextureKind kind);

  // The opening block: the index of the first statement that mentions OPENING (the statement
  // count when none does), and the statements it covers, a through b inclusive (b clipped to the
  // list; nothing when b < a). Statement numbers that are not integers throw ScriptError.
  [[nodiscard]] std::size_t OpeningStatement() const;
  struct IndexRange {
    std::size_t First = 0, Last = 0;
  };
  [[nodiscard]] std::optional<IndexRange> OpeningRange(std::size_t opening) const;
  // The value of a header statement "KEY:=value;": a decimal integer, or ScriptError.
  [[nodiscard]] static int32_t HeaderValue(std::string_view statement, std::string_view key);

  ObjectContext& Context;
  ScriptWalker Walker;

 private:
  using Command = ScriptCommand<TEnemy>;
  static const std::array<Command, 18>& Commands();

  void ReadOpeningBlock();

  // The enemy commands, one handler per row of the command table (EnemyCommands.cpp).
  int BulletCommand(const ScriptLine& line);
  int LaserCommand(const ScriptLine& line);
  int CreateBullet(const ScriptLine& line);
  int MoveToWithTime(const ScriptLine& line);
  int MoveTo(const ScriptLine& line);
  int MoveOn(const ScriptLine& line);
  int MoveCommand(const ScriptLine& line);
  int SetX(const ScriptLine& line);
  int SetY(const ScriptLine& line);
  int CreateTukaima(const ScriptLine& line);
  int Destroy(const ScriptLine& line);
  int SetSe(const ScriptLine& line);

  int Bu01(const ScriptLine& line);
  int Bu02(const ScriptLine& line);
  int Bu03(const ScriptLine& line);
  int Bu17(const ScriptLine& line);
  int Bu20(const ScriptLine& line);
  int Bu21(const ScriptLine& line);
  int Bu22(const ScriptLine& line);
  int La01(const ScriptLine& line);
  int La02(const ScriptLine& line);

  // Adds a bullet made by a BU command and plays the shot sound unless it is still playing.
  void Fire(const BulletOrder& order);
  void FireLaser(const ScriptLine& line, bool turning);
  // Velocity towards (tx, ty) at this speed, from the present position.
  void HeadFor(float speed, float tx, float ty);
  void Stop();

  std::size_t Generation;  // of the procedure table when this enemy was made
};
