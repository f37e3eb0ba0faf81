#include "objects/ObjectContext.h"

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "bullets/EnemyExplosion.h"
#include "bullets/EnemyTamaLaser.h"
#include "bullets/EnemyTamaScript.h"
#include "core/ObjectMath.h"
#include "core/PlaySession.h"
#include "objects/Enemy.h"
#include "objects/EnemyBoss.h"
#include "objects/EnemyControl.h"
#include "objects/Items.h"
#include "objects/Tukaima.h"
#include "platform/Sound.h"
#include "player/PlayerControl.h"
#include "screens/State.h"
#include "script/ScriptRun.h"
#include "script/ScriptText.h"

TSXScene* ObjectContext::Scene() const {
  return Background.Scene.get();
}

TKitTexture* ObjectContext::Texture(TextureKind kind, int n) const {
  return Textures.Get(kind, n);
}

TPlayerBase* ObjectContext::Ship() const {
  return Players ? Players->Ship() : nullptr;
}

float ObjectContext::PlayerX() const {
  const TPlayerBase* ship = Ship();
  return ship ? ship->X : 0.0f;
}

float ObjectContext::PlayerY() const {
  const TPlayerBase* ship = Ship();
  return ship ? ship->Y : 0.0f;
}

float ObjectContext::AngleToPlayer(float x, float y) const {
  return AngleTowards(x, y, PlayerX(), PlayerY());
}

void ObjectContext::RestartChannel(int channel) const {
  TSoundChannel& c = Sound.Channels[size_t(channel)];
  c.Stop();
  c.Play();
}

bool ObjectContext::RoomForBullet() const {
  return Enemies.Bullets.size() < MaxBullets;
}

void ObjectContext::AddBullet(std::unique_ptr<TBulletBase> bullet) {
  if (bullet) Enemies.Bullets.push_back(bullet.release());
}

void ObjectContext::AddExplosion(float angle, float x, float y) {
  Enemies.Effects.push_back(new TEnemyExplosion(*this, angle, x, y));
}

bool CallAngleToPlayerFunction(const ObjectContext& context, std::string_view name, std::string_view inside,
                               ScriptEvaluator& evaluator, float& value) {
  if (name != "GETANGLETOPLAYERFLOMOBJECT") return false;
  const float x = evaluator.Evaluate(CommaField(inside, 1));
  const float y = evaluator.Evaluate(CommaField(inside, 2));
  value = context.AngleToPlayer(x, y);
  return true;
}

std::vector<std::string> ObjectContext::MissingLinks() const {
  std::vector<std::string> missing;
  auto check = [&](bool set, const char* name) {
    if (!set) missing.emplace_back(name);
  };
  check(Players != nullptr, "Players");
  check(bool(Makers.Laser1), "Makers.Laser1");
  check(bool(Makers.Laser2), "Makers.Laser2");
  check(bool(Makers.ScriptBullet), "Makers.ScriptBullet");
  check(bool(Makers.Tukaima), "Makers.Tukaima");
  return missing;
}

void ConnectObjects(ObjectContext& context) {
  ObjectContext* c = &context;
  context.Makers.Laser1 = [c](const LaserOrder& order) -> std::unique_ptr<TBulletBase> {
    return std::make_unique<TEnemyTamaLaser1>(*c, order);
  };
  context.Makers.Laser2 = [c](const LaserOrder& order) -> std::unique_ptr<TBulletBase> {
    return std::make_unique<TEnemyTamaLaser2>(*c, order);
  };
  context.Makers.ScriptBullet = [c](TSecondStringList2& procedure, float b1, float b2,
                                    float b3) -> std::unique_ptr<TBulletBase> {
    return std::make_unique<TEnemyTamaScript>(*c, procedure, b1, b2, b3);
  };
  context.Makers.Tukaima = [c](TSecondStringList2& procedure, float x,
                               float y) -> std::unique_ptr<TEnemyBase> {
    return std::make_unique<TTukaima>(*c, procedure, x, y);
  };

  TEnemyControl& enemies = context.Enemies;
  enemies.Player = context.Players;
  enemies.Hooks.RunnerMode = [c] { return c->Runner.Mode; };
  enemies.Hooks.AddScore = [c](int32_t points) { c->Session.AddScore(points); };
  enemies.Hooks.MakeExplosion = [c](float angle, float x, float y) -> std::unique_ptr<TEffectBase> {
    return std::make_unique<TEnemyExplosion>(*c, angle, x, y);
  };
  enemies.Hooks.MakePowerItem = [c](int32_t x, int32_t y) -> std::unique_ptr<TItemBase> {
    return std::make_unique<TPowerItem>(*c, x, y);
  };
  enemies.Hooks.MakeScoreItem = [c](int32_t x, int32_t y) -> std::unique_ptr<TItemBase> {
    return std::make_unique<TScoreItem>(*c, x, y);
  };

  ScriptRunLinks& links = context.Runner.Links;
  links.PlayerX = [c] { return c->PlayerX(); };
  links.PlayerY = [c] { return c->PlayerY(); };
  links.DeactivatePlayerShots = [c] {
    if (c->Players) c->Players->DeactivateShots();
  };
  links.CreateEnemy = [c](TSecondStringList2& procedure) {
    // Made before it joins the list: a bad opening block throws and nothing is added.
    auto enemy = std::make_unique<TEnemy>(*c, procedure);
    c->Enemies.Enemies.push_back(enemy.release());
  };
  links.CreateBoss = [c](TSecondStringList2& procedure) {
    auto boss = std::make_unique<TBoss>(*c, procedure);
    c->Enemies.Enemies.push_back(boss.release());
  };
  // From the stage a familiar starts at the corner; from an enemy, where the enemy stands.
  links.CreateTukaima = [c](TSecondStringList2& procedure) {
    auto familiar = std::make_unique<TTukaima>(*c, procedure, 0.0f, 0.0f);
    c->Enemies.Enemies.push_back(familiar.release());
  };

  context.State.Hooks.Player = [c] {
    PlayerView view;
    if (c->Players) {
      const TPlayer& p = c->Players->Player;
      view = PlayerView{p.Lives, p.Bombs, p.Shield, p.GrazeCount, p.Y};
    }
    return view;
  };
}
