// The boss commands. Every statement a boss runs goes to the enemy's table first, so each enemy
// command works in a boss script and its result is the statement's result; then the same
// statement is tried against the rows below, which never change that result. A statement begins
// with at most one of these words except where one word begins another (CLEANENEMYWITHOUTBOSS
// before CLEANENEMY), so one ordered table gives the same first match as the game's nested tests.
#include <algorithm>
#include <limits>
#include <string>

#include "backgrounds/Back.h"
#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "core/PlaySession.h"
#include "lang/ScriptNumbers.h"
#include "objects/EnemyBoss.h"
#include "objects/EnemyControl.h"
#include "platform/Graphics.h"
#include "platform/Sound.h"
#include "script/StageOverlays.h"

const std::array<TBoss::Command, 16>& TBoss::Commands() {
  static const std::array<Command, 16> table{{
      {"SPELLADJUSTMENT", Match::Prefix, Control::None, &TBoss::SpellAdjustment},
      {"SETSPELLNAME", Match::Prefix, Control::None, &TBoss::SetSpellName},
      {"SETSPELLPICTURE", Match::Prefix, Control::None, &TBoss::SetSpellPicture},
      {"SETBACKGRAPHIC1", Match::Prefix, Control::None, &TBoss::SetBackGraphic1},
      {"SETBACKGRAPHIC2", Match::Prefix, Control::None, &TBoss::SetBackGraphic2},
      {"SETBACKGRAPHIC3", Match::Prefix, Control::None, &TBoss::SetBackGraphic3},
      {"FREEBACKGRAPHIC", Match::Prefix, Control::None, &TBoss::FreeBackGraphic},
      {"SETSPELLTIME", Match::Prefix, Control::None, &TBoss::SetSpellTime},
      {"SETSPELLMAXSCORE", Match::Prefix, Control::None, &TBoss::SetSpellMaxScore},
      {"SETHP", Match::Prefix, Control::None, &TBoss::SetHp},
      {"CLEANBULLET", Match::Prefix, Control::None, &TBoss::CleanBullet},
      // An extension of CLEANENEMY, so tested before it.
      {"CLEANENEMYWITHOUTBOSS", Match::Prefix, Control::None, &TBoss::CleanEnemyWithoutBoss},
      {"CLEANENEMY", Match::Prefix, Control::None, &TBoss::CleanEnemy},
      {"BLAST", Match::Prefix, Control::None, &TBoss::Blast},
      {"STAGEADJUSTMENT", Match::Prefix, Control::None, &TBoss::StageAdjustment},
      {"NOVELMODE", Match::Prefix, Control::None, &TBoss::NovelMode},
  }};
  return table;
}

int TBoss::ExecuteLine(std::string_view statement) {
  const int result = TEnemy::ExecuteLine(statement);
  (void)TryCommandTable(*this, Commands(), Walker, statement);
  return result;
}

// ---- Spell cards

int TBoss::SpellAdjustment(const ScriptLine&) {
  Context.Session.EndSpellCard();
  return kNextStatement;
}

int TBoss::SetSpellName(const ScriptLine& line) {
  const std::string_view name = FieldBetweenView(line.Text, "'", "'", 1);
  // An empty name keeps the picture of the last one; the card starts all the same.
  if (!name.empty()) {
    Context.Overlays.SpellName = std::string(name);
    ReplacePicture(Context.Scene(), Context.Overlays.SpellNameTexture,
                   SpellNameWriter->MakeTextTexture(Context.Overlays.SpellName));
  }
  Context.Session.DeclareSpellCard();
  TSoundChannel& channel = Context.Sound.Channels[SpellSoundChannel];
  channel.Stop();
  channel.SetWave(Context.Sounds.Sound(SpellDeclaredSound));
  channel.Play();
  return kNextStatement;
}

int TBoss::SetSpellPicture(const ScriptLine& line) {
  const auto picture = ReadIntegerLiteral(line.Group(1));
  if (!picture) line.Fail("SETSPELLPICTURE wants a picture number");
  Context.Session.SetSpellPicture(*picture);
  return kNextStatement;
}

int TBoss::SetSpellTime(const ScriptLine& line) {
  const int64_t frames = int64_t(RoundToInt32(line.Evaluate(line.Group(1)))) * FramesPerSecond;
  Context.Session.SetSpellTime(int32_t(
      std::clamp<int64_t>(frames, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
  return kNextStatement;
}

int TBoss::SetSpellMaxScore(const ScriptLine& line) {
  Context.Session.SetSpellBonus(RoundToInt32(line.Evaluate(line.Group(1))));
  return kNextStatement;
}

int TBoss::SetHp(const ScriptLine& line) {
  HP = RoundToInt32(line.Evaluate(line.Group(1)));
  MaxHP = HP;
  return kNextStatement;
}

// ---- Spell backgrounds

int TBoss::SetBackGraphic(const ScriptLine& line, int layer) {
  const std::string_view group = line.Group(1);
  // Evaluated in order: RANDOM in them draws in this order.
  const int32_t picture = RoundToInt32(line.Evaluate(CommaField(group, 1)));
  const int32_t type = RoundToInt32(line.Evaluate(CommaField(group, 2)));
  const int32_t alpha = RoundToInt32(line.Evaluate(CommaField(group, 3)));
  if (!Context.Texture(TextureKind::Back, picture)) return kNextStatement;
  TMostBackGroundPicture& layers = Context.Background.Layers;
  (layer == 1 ? layers.Layer1 : (layer == 2 ? layers.Layer2 : layers.Layer3))
      .SetPicture(picture, type, alpha);
  return kNextStatement;
}
int TBoss::SetBackGraphic1(const ScriptLine& line) {
  return SetBackGraphic(line, 1);
}
int TBoss::SetBackGraphic2(const ScriptLine& line) {
  return SetBackGraphic(line, 2);
}
int TBoss::SetBackGraphic3(const ScriptLine& line) {
  return SetBackGraphic(line, 3);
}

int TBoss::FreeBackGraphic(const ScriptLine&) {
  TMostBackGroundPicture& layers = Context.Background.Layers;
  layers.Layer1.SetPicture(-1, 0, 0);
  layers.Layer2.SetPicture(-1, 0, 0);
  layers.Layer3.SetPicture(-1, 0, 0);
  return kNextStatement;
}

// ---- The field, the blast, the stage

int TBoss::CleanBullet(const ScriptLine&) {
  Context.Enemies.ClearBullets();
  return kNextStatement;
}

int TBoss::CleanEnemyWithoutBoss(const ScriptLine&) {
  Context.Enemies.KillAllEnemiesExceptBosses();
  return kNextStatement;
}

int TBoss::CleanEnemy(const ScriptLine&) {
  // This boss dies with the others: explosion and drops at the next pass.
  Context.Enemies.KillAllEnemies();
  return kNextStatement;
}

int TBoss::Blast(const ScriptLine&) {
  Blasting = true;
  BlastTimer = BlastFrames;
  return kNextStatement;
}

int TBoss::StageAdjustment(const ScriptLine&) {
  Context.Session.StartStageClear();
  return kNextStatement;
}

int TBoss::NovelMode(const ScriptLine& line) {
  // A name that is no procedure changes nothing.
  (void)Context.Stage.StartScene(line.Group(1), RunnerMode::ModeNovel);
  return kNextStatement;
}
