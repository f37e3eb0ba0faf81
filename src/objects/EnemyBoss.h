// A boss: an enemy whose script also runs the boss fight — spell cards with their name, clock and
// bonus, hit points with a maximum for the life bar, spell backgrounds, clearing the field, the
// death blast, the end of the stage and a dialogue. Damage alone never kills it: its script ends
// each phase (SPELLEND) and its life (BLAST). The play state reads its HP and MaxHP and holds it
// Immune through references the boss registers and withdraws when it is destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "objects/Enemy.h"

class TSXTextWriter;

class TBoss : public TEnemy {
 public:
  static constexpr int32_t BlastFrames = 180;        // BLAST's timer: 181 frames, 36 explosions
  static constexpr int32_t BlastExplosionEvery = 5;  // frames between two blast explosions
  static constexpr int BlastSpread = 100;            // explosions land within ±50 pixels
  // The shaken origin: 20–39, 5–24, i.e. 10 pixels before to 9 after the usual (30, 15).
  static constexpr int ShakeLeft = 20, ShakeTop = 5, ShakeRange = 20;
  static constexpr int SpellNameGlyphCache = 16;
  static constexpr int SpellNameFontHeight = 20;
  // The name rises from x 300 of the screen: a translation keeps within its right edge.
  static constexpr int SpellNameRoom = 330;
  static constexpr int SpellDeclaredSound = 10;  // Sounds
  static constexpr int SpellSoundChannel = 2;
  static constexpr int32_t FramesPerSecond = 60;  // SETSPELLTIME counts seconds

  // Registers with the play state, reads the opening block (running its commands at once) and
  // turns the procedure's opening statement into a jump for good. A header value that is not a
  // decimal integer throws ScriptError: the creating statement fails and no boss is made.
  TBoss(ObjectContext& context, TSecondStringList2& procedure);
  ~TBoss() override;

  // Virtual operations in their slot order (Move is the enemy's).
  void Draw() override;
  void Update() override;
  int ExecuteLine(std::string_view statement) override;
  void Damage(int32_t amount) override;
  bool GetValue(std::string_view name, float& value) override;

  void DrawStill() override;
  [[nodiscard]] const char* ClassName() const override { return "TBoss"; }

  std::unique_ptr<TSXTextWriter> SpellNameWriter;
  int32_t MaxHP = 0;  // set only by SETHP
  int32_t BlastTimer = 0;
  bool Blasting = false;
  bool Immune = true;  // no HP lost to damage; the play state holds it through intros and results

 private:
  using Command = ScriptCommand<TBoss>;
  static const std::array<Command, 16>& Commands();

  void ReadBossOpening();
  void BlastStep();

  // The boss commands, one handler per row (BossCommands.cpp).
  int SpellAdjustment(const ScriptLine& line);
  int SetSpellName(const ScriptLine& line);
  int SetSpellPicture(const ScriptLine& line);
  int SetBackGraphic1(const ScriptLine& line);
  int SetBackGraphic2(const ScriptLine& line);
  int SetBackGraphic3(const ScriptLine& line);
  int FreeBackGraphic(const ScriptLine& line);
  int SetSpellTime(const ScriptLine& line);
  int SetSpellMaxScore(const ScriptLine& line);
  int SetHp(const ScriptLine& line);
  int CleanBullet(const ScriptLine& line);
  int CleanEnemyWithoutBoss(const ScriptLine& line);
  int CleanEnemy(const ScriptLine& line);
  int Blast(const ScriptLine& line);
  int StageAdjustment(const ScriptLine& line);
  int NovelMode(const ScriptLine& line);

  int SetBackGraphic(const ScriptLine& line, int layer);
};
