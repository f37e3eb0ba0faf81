/*
 * Turns the enemy side's orders into new objects, each returned in a unique_ptr that the caller
 * then owns. A bullet order is a variant: MakeBullet visits it, KindOf maps the alternative it
 * holds to a class, and that class is built from the shared Context and the order. The other
 * makers build one fixed class each. The factory keeps no list of what it made.
 */
#include "play/ObjectFactory.h"

#include <type_traits>
#include <variant>

#include "bullets/EnemyExplosion.h"
#include "bullets/EnemyTama.h"
#include "bullets/EnemyTamaLaser.h"
#include "bullets/EnemyTamaScript.h"
#include "objects/Items.h"

namespace {

// The class each bullet order makes: one line for each kind.
template <class Order>
struct KindOf;
template <>
struct KindOf<Bullet1Order> : std::type_identity<TEnemyBullet1> {};
template <>
struct KindOf<TamaGo2Order> : std::type_identity<TEnemyTamaGo2> {};
template <>
struct KindOf<TamaGo3Order> : std::type_identity<TEnemyTamaGo3> {};
template <>
struct KindOf<TamaGo3_2Order> : std::type_identity<TEnemyTamaGo3_2> {};
template <>
struct KindOf<TamaGo3_10Order> : std::type_identity<TEnemyTamaGo3_10> {};

}  // namespace

std::unique_ptr<TBulletBase> TObjectFactory::MakeBullet(const BulletOrder& order) {
  // KindOf's general template is only declared, so an order kind without its own line above stops
  // the build here.
  return std::visit(
      [this](const auto& kindOrder) -> std::unique_ptr<TBulletBase> {
        using Kind = typename KindOf<std::decay_t<decltype(kindOrder)>>::type;
        // The branches make different classes; the lambda's stated return type gives visit the
        // single type it requires.
        return std::make_unique<Kind>(Context, kindOrder);
      },
      order);
}

std::unique_ptr<TBulletBase> TObjectFactory::MakeLaser1(const LaserOrder& order) {
  return std::make_unique<TEnemyTamaLaser1>(Context, order);
}

std::unique_ptr<TBulletBase> TObjectFactory::MakeLaser2(const LaserOrder& order) {
  return std::make_unique<TEnemyTamaLaser2>(Context, order);
}

std::unique_ptr<TBulletBase> TObjectFactory::MakeScriptBullet(TSecondStringList2& procedure, float b1,
                                                              float b2, float b3) {
  return std::make_unique<TEnemyTamaScript>(Context, procedure, b1, b2, b3);
}

std::unique_ptr<TEffectBase> TObjectFactory::MakeExplosion(float angle, float x, float y) {
  // Unlike the other kinds, an explosion gets only the context's drawing part.
  return std::make_unique<TEnemyExplosion>(Context.Drawing(), angle, x, y);
}

std::unique_ptr<TItemBase> TObjectFactory::MakePowerItem(int32_t x, int32_t y) {
  return std::make_unique<TPowerItem>(Context, x, y);
}

std::unique_ptr<TItemBase> TObjectFactory::MakeScoreItem(int32_t x, int32_t y) {
  return std::make_unique<TScoreItem>(Context, x, y);
}
