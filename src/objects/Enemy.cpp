// The enemy's life: creation from the opening block, one walk of its procedure per frame, its
// movement, damage, drawing and the names and functions of its dialect. Its commands are in
// EnemyCommands.cpp.
#include "objects/Enemy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "lang/ScriptNumbers.h"
#include "lang/ScriptValues.h"
#include "objects/Sprites.h"
#include "platform/Sound.h"

namespace {

// A header value: optional sign and decimal digits, nothing else (no expression, no hex).
std::optional<int32_t> ReadDecimalInteger(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

TEnemy::TEnemy(ObjectContext& context, TSecondStringList2& procedure)
    : TEnemy(context, procedure, 0, 0, Opening::Read) {}

TEnemy::TEnemy(ObjectContext& context, TSecondStringList2& procedure, float x, float y, Opening opening)
    : Procedure(procedure),
      Context(context),
      Walker(*this, kEnemyRules, context.Stage.Procedures(), procedure.Locals.get()),
      Generation(context.Stage.Procedures().Generation()) {
  X = x;
  Y = y;
  if (opening == Opening::Read) ReadOpeningBlock();
}

std::size_t TEnemy::OpeningStatement() const {
  const TStatementList& statements = Statements();
  for (std::size_t i = 0; i < statements.size(); ++i)
    if (statements[i].find("OPENING") != std::string::npos) return i;
  return statements.size();
}

std::optional<TEnemy::IndexRange> TEnemy::OpeningRange(std::size_t opening) const {
  const TStatementList& statements = Statements();
  // IF OPENING(a)(b) after preparation: the block from a up to and including b, the statement
  // after it.
  const std::string& statement = statements[opening];
  const auto first = ReadDecimalInteger(FieldBetweenView(statement, "(", ")", 1));
  const auto last = ReadDecimalInteger(FieldBetweenView(statement, "(", ")", 2));
  if (!first || !last) throw ScriptError("the opening block's statement numbers are not integers");
  if (*last < *first || *first < 0) return std::nullopt;
  const auto end = std::min<int64_t>(int64_t(*last), int64_t(statements.size()) - 1);
  if (end < int64_t(*first)) return std::nullopt;
  return IndexRange{std::size_t(*first), std::size_t(end)};
}

int32_t TEnemy::HeaderValue(std::string_view statement, std::string_view key) {
  std::string_view text = statement.substr(key.size());
  text = TrimScript(text.substr(0, text.find(';')));
  const auto value = ReadDecimalInteger(text);
  if (!value) throw ScriptError(std::string(key) + " wants a whole number");
  return *value;
}

void TEnemy::ReadOpeningBlock() {
  // The header keys, tested in this order as prefixes of each statement of the block.
  struct HeaderKey {
    std::string_view Key;
    void (*Set)(TEnemy& enemy, int32_t value);
  };
  static constexpr HeaderKey keys[] = {
      {"X:=", [](TEnemy& e, int32_t v) { e.X = float(v); }},
      {"Y:=", [](TEnemy& e, int32_t v) { e.Y = float(v); }},
      {"HP:=", [](TEnemy& e, int32_t v) { e.HP = v; }},
      {"ATARI:=", [](TEnemy& e, int32_t v) { e.HitRadius = v; }},
      {"PICTURE:=", [](TEnemy& e, int32_t v) { e.Picture = v; }},
      {"POWERITEM:=", [](TEnemy& e, int32_t v) { e.PowerItemCount = v; }},
      {"SCOREITEM:=", [](TEnemy& e, int32_t v) { e.ScoreItemCount = v; }},
  };
  // Only the first statement that mentions OPENING counts.
  const std::size_t opening = OpeningStatement();
  if (opening == Statements().size()) return;
  const auto range = OpeningRange(opening);
  if (!range) return;
  for (std::size_t i = range->First; i <= range->Last; ++i) {
    const std::string& line = Statements()[i];
    for (const HeaderKey& key : keys) {
      if (!StartsWithKeyword(key.Key, line)) continue;
      key.Set(*this, HeaderValue(line, key.Key));
      break;
    }
  }
}

// ---- The frame

void TEnemy::Update() {
  if (!Context.Stage.ScriptsRun() || ScriptStopped) return;
  // The stage that owned the procedure has been unloaded: nothing of it may be read any more.
  if (Generation != Context.Stage.Procedures().Generation()) return;
  // Every FOR starts afresh each frame; the first walk sees COUNT 1; the walk starts after the
  // procedure's opening BEGIN or VAR statement.
  if (!Walker.PresetLoops(Procedure)) return;
  FrameCount = WrappingAdd(FrameCount, 1);
  (void)Walker.Run(Procedure, kEnemyRules.FirstIndex, /*forPreset=*/false);
  // Only this enemy stops: others made from the procedure may never take the endless branch.
  if (Walker.RanAway()) ScriptStopped = true;
}

int TEnemy::ExecuteLine(std::string_view statement) {
  return RunCommandTable(*this, Commands(), Walker, statement);
}

void TEnemy::Move() {
  X += SpeedX;
  Y += SpeedY;
  if (MoveTimer == 0) {
    SpeedX = 0;
    SpeedY = 0;
  } else if (MoveTimer > 0) {
    MoveTimer -= 1;
  }
}

void TEnemy::Damage(int32_t amount) {
  HP = WrappingSub(HP, amount);
  if (HP > 0) return;
  Dead = true;
  Context.RestartChannel(ObjectContext::ExplosionChannel);
}

// ---- Names and functions

bool TEnemy::GetValue(std::string_view name, float& value) {
  // The variables come first: the called procedure's while a call is active, else the enemy's.
  if (Walker.LocalValue(name, value)) return true;
  if (name == "COUNT") {
    value = float(FrameCount);
  } else if (name == "HP") {
    value = float(HP);
  } else if (name == "GETPLAYERX") {
    value = Context.PlayerX();
  } else if (name == "GETPLAYERY") {
    value = Context.PlayerY();
  } else if (name == "GETSELFX") {
    value = X;
  } else if (name == "GETSELFY") {
    value = Y;
  } else if (name == "GETANGLETOPLAYER") {
    value = Context.AngleToPlayer(X, Y);
  } else if (name == "GETANGLETOPLAYERFROMSELF") {
    value = AngleToPlayerFromSelf;
  } else {
    // The stage's names: TIME, TRUE, FALSE.
    return Context.Stage.GetValue(name, value);
  }
  return true;
}

bool TEnemy::CallFunction(std::string_view name, std::string_view inside, ScriptEvaluator& evaluator,
                          float& value) {
  if (name == "RSIN" || name == "RCOS") {
    // Whole degrees: the argument is rounded (halves to even) before the sine or cosine.
    const double degrees = RoundToInteger(evaluator.Evaluate(inside));
    value = float(ExtendedDegreesTrig(name == "RSIN" ? ExtendedTrig::Sin : ExtendedTrig::Cos, degrees, 24));
    return true;
  }
  return CallAngleToPlayerFunction(Context, name, inside, evaluator, value);
}

// ---- Drawing

void TEnemy::DrawHalo(bool advance) {
  TSXScene* scene = Context.Scene();
  TKitTexture* halo = Context.Texture(TextureKind::Effect, HaloPicture);
  if (!scene || !halo) return;
  // Still frames show the angle the last draw used.
  const int32_t angle = advance ? HaloAngle : (HaloAngle == 0 ? 360 : HaloAngle - 1);
  PushSprite(*scene, *halo, float(Context.Field.PlayFieldOriginX) + X,
             float(Context.Field.PlayFieldOriginY) + Y, float(angle),
             SpriteLook{HaloColour, /*Bilinear=*/false, BlendAdd});
  if (advance) HaloAngle = HaloAngle == 360 ? 0 : HaloAngle + 1;
}

void TEnemy::DrawPicture(TextureKind kind) {
  TSXScene* scene = Context.Scene();
  TKitTexture* picture = Context.Texture(kind, Picture);
  if (!scene || !picture) return;
  PushSprite(*scene, *picture, float(Context.Field.PlayFieldOriginX) + X,
             float(Context.Field.PlayFieldOriginY) + Y, 0.0f, SpriteLook{});
}

void TEnemy::Draw() {
  DrawHalo(/*advance=*/true);
  DrawPicture(TextureKind::EnemySmall);
}

void TEnemy::DrawStill() {
  DrawHalo(/*advance=*/false);
  DrawPicture(TextureKind::EnemySmall);
}
