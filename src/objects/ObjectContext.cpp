/*
 * Gives game objects their way to the scene, pictures, sound, ship and enemy lists. The room
 * checks only answer whether a limit is reached; AddBullet does not consult them, so whoever fires
 * must ask first. Without a ship the position queries answer (0, 0), and angles are aimed there.
 */
#include "objects/ObjectContext.h"

#include <string>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "lang/Evaluate.h"
#include "lang/ScriptErrors.h"
#include "lang/ScriptText.h"
#include "objects/EnemyControl.h"
#include "platform/Sound.h"

// Fetched anew on each call, as a kept pointer would go stale once the background replaces its
// scene.
TSXScene* FieldPictures::Scene() const {
  return Background.Scene.get();
}

TKitTexture* FieldPictures::Texture(TextureKind kind, int n) const {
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

// A full list is refused silently here, unlike in the enemy and laser checks.
bool ObjectContext::RoomForBullet() const {
  return Enemies.Bullets.size() < MaxBullets;
}

namespace {

// False when the list is full; the first time in a stage, a script error instead.
bool Room(bool room, std::size_t& reportedFor, std::size_t stage, const std::string& reason) {
  if (room) return true;
  if (reportedFor == stage) return false;
  // Marked before the throw, so the next refusal under this generation returns false instead of
  // throwing again; a new generation reports once more.
  reportedFor = stage;
  throw ScriptError(reason + " (reported once per stage; later ones are dropped silently)");
}

}  // namespace

bool ObjectContext::RoomForEnemy() {
  return Room(
      Enemies.Enemies.size() < MaxEnemies, EnemyRefusalReported, Stage.Procedures().Generation(),
      "already " + std::to_string(MaxEnemies) + " enemies and familiars on the field: no more are made");
}

bool ObjectContext::RoomForLaser() {
  // Tested against the lasers' own count, since Bullets mixes them with ordinary bullets.
  return Room(Enemies.LiveLasers < MaxLasers, LaserRefusalReported, Stage.Procedures().Generation(),
              "already " + std::to_string(MaxLasers) + " lasers on the field: no more are made");
}

void ObjectContext::AddBullet(std::unique_ptr<TBulletBase> bullet) {
  // The list takes over ownership; a null bullet is ignored.
  if (bullet) Enemies.Bullets.push_back(bullet.release());
}

void ObjectContext::AddExplosion(float angle, float x, float y) {
  if (auto explosion = Makers.MakeExplosion(angle, x, y)) Enemies.Effects.push_back(explosion.release());
}

bool CallAngleToPlayerFunction(const ObjectContext& context, std::string_view name, std::string_view inside,
                               ScriptEvaluator& evaluator, float& value) {
  // Other names leave before anything is evaluated, so value stays untouched.
  if (name != "GETANGLETOPLAYERFLOMOBJECT") return false;
  const float x = evaluator.Evaluate(CommaField(inside, 1));
  const float y = evaluator.Evaluate(CommaField(inside, 2));
  value = context.AngleToPlayer(x, y);
  return true;
}
