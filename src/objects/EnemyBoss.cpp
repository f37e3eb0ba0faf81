// The boss's life: creation with its opening block, damage, SPELLEND, the frame with the death
// blast, and drawing. Its commands are in BossCommands.cpp.
#include "objects/EnemyBoss.h"

#include <string>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "core/PlaySession.h"
#include "core/Random.h"
#include "platform/Graphics.h"

TBoss::TBoss(ObjectContext& context, TSecondStringList2& procedure)
    : TEnemy(context, procedure, 0, 0, Opening::Skip) {
  Kind_ = Kind::Boss;
  SpellNameWriter = std::make_unique<TSXTextWriter>(&context.Background.Device(), SpellNameGlyphCache);
  SpellNameWriter->SetFontHeight(SpellNameFontHeight);
  // A later boss takes the session's references over from an earlier one.
  PlaySession& session = Context.Session;
  int32_t* const earlierHp = session.BossHp;
  int32_t* const earlierMaxHp = session.BossMaxHp;
  bool* const earlierHold = session.BossHold;
  session.RegisterBoss(&HP, &MaxHP, &Immune);
  Immune = true;
  BlastTimer = 0;
  try {
    ReadBossOpening();
  } catch (...) {
    // Never made: the session must not keep references into it, and goes back to the boss it
    // held before, which is still fighting.
    session.RegisterBoss(earlierHp, earlierMaxHp, earlierHold);
    throw;
  }
}

TBoss::~TBoss() {
  Context.Session.ForgetBoss(&Immune);
}

void TBoss::ReadBossOpening() {
  struct HeaderKey {
    std::string_view Key;
    void (*Set)(TBoss& boss, int32_t value);
  };
  // No item counts: a boss's drops are fixed at one of each.
  static constexpr HeaderKey keys[] = {
      {"X:=", [](TBoss& b, int32_t v) { b.X = float(v); }},
      {"Y:=", [](TBoss& b, int32_t v) { b.Y = float(v); }},
      {"HP:=", [](TBoss& b, int32_t v) { b.HP = v; }},
      {"ATARI:=", [](TBoss& b, int32_t v) { b.HitRadius = v; }},
      {"PICTURE:=", [](TBoss& b, int32_t v) { b.Picture = v; }},
  };
  const std::size_t opening = OpeningStatement();
  if (opening == Statements().size()) return;  // a second boss of this procedure: nothing to read
  if (const auto range = OpeningRange(opening)) {
    for (std::size_t i = range->First; i <= range->Last; ++i) {
      const std::string& line = Statements()[i];
      const HeaderKey* found = nullptr;
      for (const HeaderKey& key : keys) {
        if (StartsWithKeyword(key.Key, line)) {
          found = &key;
          break;
        }
      }
      if (found) {
        found->Set(*this, HeaderValue(line, found->Key));
      } else {
        // Any other statement of the block (SETHP, SETSPELLNAME, SETBACKGRAPHIC1, …) runs now, its
        // result ignored; a script error in it is reported and the reading goes on.
        (void)Walker.RunSingle(Procedure, i);
      }
    }
  }
  // The opening statement becomes a jump past the block, in the procedure itself and for good:
  // IF OPENING(5)(12) turns into GOTO(5)(12), and the next boss made from it finds no OPENING.
  const std::string& statement = Statements()[opening];
  const std::size_t bracket = statement.find('(');
  Procedure.Statements->Set(
      opening, "GOTO" + (bracket == std::string::npos ? std::string() : statement.substr(bracket)));
}

// ---- The frame

void TBoss::Update() {
  if (Blasting) {
    BlastStep();
  } else {
    TEnemy::Update();
  }
}

void TBoss::BlastStep() {
  BlastTimer -= 1;
  if (BlastTimer % BlastExplosionEvery == 0) {
    // x's offset is drawn first.
    const auto r1 = float(GameRandomBelow(BlastSpread));
    const auto r2 = float(GameRandomBelow(BlastSpread));
    Context.AddExplosion(0, X + r1 - float(BlastSpread / 2), Y + r2 - float(BlastSpread / 2));
    Context.RestartChannel(ObjectContext::ExplosionChannel);
  }
  TPlayField& field = Context.Field;
  field.PlayFieldOriginX = ShakeLeft + int32_t(GameRandomBelow(ShakeRange));
  field.PlayFieldOriginY = ShakeTop + int32_t(GameRandomBelow(ShakeRange));
  if (BlastTimer < 0) {
    Dead = true;
    field.ResetOrigin();
  }
}

void TBoss::Damage(int32_t amount) {
  if (!Immune) HP = WrappingSub(HP, amount);
  // One point per hit in every case, beside the point the shot itself scores: 2 per shot.
  Context.Session.AddScore(1);
}

bool TBoss::GetValue(std::string_view name, float& value) {
  if (TEnemy::GetValue(name, value)) return true;
  if (name != "SPELLEND") return false;
  // The clock stops at −1 and the result sets it back to 0: a card that only timed out leaves 0.
  value = (HP <= 0 || Context.Session.SpellTimeLeft < -1) ? 1.0f : 0.0f;
  return true;
}

// ---- Drawing

void TBoss::Draw() {
  DrawHalo(/*advance=*/true);
  DrawPicture(TextureKind::EnemyBoss);
}

void TBoss::DrawStill() {
  DrawHalo(/*advance=*/false);
  DrawPicture(TextureKind::EnemyBoss);
}
