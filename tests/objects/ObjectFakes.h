// Small stand-ins for every object kind the enemy-side lists drive. Each writes what is done to
// it into a shared log ("e1.update", "b1.move", "x1.deleted", …), so tests can check the order of
// the passes and what was removed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlaySession.h"
#include "objects/EnemyControl.h"
#include "objects/ObjectMaker.h"

namespace objtest {

using Log = std::vector<std::string>;

// Keeps the real TCharacter motion and a simple HP rule, and replaces the rest with log entries.
// The log is held by reference, so it must outlive the enemy: even the destructor writes to it.
class FakeEnemy : public TEnemyBase {
 public:
  FakeEnemy(Log& log, std::string name, const char* className = "TEnemy")
      : log_(log), name_(std::move(name)), className_(className) {
    // string_view compares the characters; comparing two const char pointers would compare
    // addresses. Other names keep the kind the base sets.
    if (std::string_view(className) == "TBoss") Kind_ = Kind::Boss;
  }
  ~FakeEnemy() override { log_.push_back(name_ + ".deleted"); }
  void Update() override {
    log_.push_back(name_ + ".update");
    // Runs after the log entry, so whatever the hook logs comes after this enemy's own update. An
    // empty hook is skipped, as calling it would throw.
    if (OnUpdate) OnUpdate(*this);
  }
  void Move() override {
    log_.push_back(name_ + ".move");
    TCharacter::Move();
  }
  void Draw() override { log_.push_back(name_ + ".draw"); }
  void DrawStill() override { log_.push_back(name_ + ".still"); }
  // Only marks the enemy; removing it is left to the control. With HP 5, a hit of 3 leaves 2, and
  // a second leaves -1 and sets Dead. HP of exactly 0 is dead too.
  void Damage(int32_t amount) override {
    log_.push_back(name_ + ".damage" + std::to_string(amount));
    HP -= amount;
    if (HP <= 0) Dead = true;
  }
  const char* ClassName() const override { return className_; }

  std::function<void(FakeEnemy&)> OnUpdate;

 private:
  Log& log_;
  std::string name_;
  // Not copied, so the name passed in must outlive the enemy; string literals do.
  const char* className_;
};

class FakeBullet : public TBulletBase {
 public:
  FakeBullet(Log& log, std::string name, float x, float y, int radius,
             const char* className = "TEnemyBullet1")
      : log_(log), name_(std::move(name)), className_(className) {
    // Kind_ is derived from the name so that both agree; a name other than these two keeps the
    // base's kind.
    if (std::string_view(className) == "TEnemyTamaLaser1") Kind_ = Kind::FixedLaser;
    if (std::string_view(className) == "TEnemyTamaLaser2") Kind_ = Kind::TurningLaser;
    PosX = x;
    PosY = y;
    HitRadius = radius;
    HitDamage = 1;
  }
  ~FakeBullet() override { log_.push_back(name_ + ".deleted"); }
  void Update() override { log_.push_back(name_ + ".update"); }
  // With the default velocity of 0 the bullet stays where the test put it, so collisions can be
  // set up by position alone.
  void Move() override {
    log_.push_back(name_ + ".move");
    PosX += VelX;
    PosY += VelY;
  }
  void Draw() override { log_.push_back(name_ + ".draw"); }
  // The test decides through Out, so a bullet far off the field stays in until told otherwise.
  bool IsOut() override { return Out; }
  const char* ClassName() const override { return className_; }
  bool CollidesAsBullet() const override { return AsBullet; }
  // The entry shows that the laser check was asked for; the fake itself does not hit the player.
  void LaserCollision(TPlayerBase& /*player*/) override { log_.push_back(name_ + ".laser"); }

  float VelX = 0, VelY = 0;
  bool Out = false;
  bool AsBullet = true;

 private:
  Log& log_;
  std::string name_;
  const char* className_;
};

class FakeEffect : public TEffectBase {
 public:
  FakeEffect(Log& log, std::string name, int life = 47) : log_(log), name_(std::move(name)), life_(life) {}
  ~FakeEffect() override { log_.push_back(name_ + ".deleted"); }
  void Update() override {
    log_.push_back(name_ + ".update");
    // The increment comes first, so a life of 47 is done on the 47th Update and a life of 1 on the
    // first.
    if (++age_ >= life_) ExplosionDone = true;
  }
  void Draw() override { log_.push_back(name_ + ".draw"); }
  const char* ClassName() const override { return "TEnemyExplosion"; }

  float Angle = 0;

 private:
  Log& log_;
  std::string name_;
  int life_;
  int age_ = 0;
};

class FakeItem : public TItemBase {
 public:
  FakeItem(Log& log, std::string name, float x, float y) : log_(log), name_(std::move(name)) {
    X = x;
    Y = y;
    HitRadius = 10;
  }
  ~FakeItem() override { log_.push_back(name_ + ".deleted"); }
  void Tick() override { log_.push_back(name_ + ".tick"); }
  void Move() override { log_.push_back(name_ + ".move"); }
  void Draw() override { log_.push_back(name_ + ".draw"); }
  bool TouchesPlayer(const TPlayerBase& p) const override {
    // Uses the ship's graze radius, not its hit radius: with the fakes' values 10 and 15 count,
    // not 10 and 3.
    return CirclesTouch(X, Y, float(HitRadius), p.X, p.Y, float(p.GrazeRadius));
  }
  bool HasLeftField() const override {
    log_.push_back(name_ + ".leaving?");
    return Left;
  }
  const char* ClassName() const override { return "TPowerItem"; }

  bool Left = false;

 private:
  Log& log_;
  std::string name_;
};

class FakeShip : public TPlayerBase {
 public:
  FakeShip() {
    X = 200;
    Y = 400;
    HitRadius = 3;
    GrazeRadius = 15;
    Power = 1;
  }
  void Hit(int32_t damage) override { Hits.push_back(damage); }
  void Draw() override {}
  std::vector<int32_t> Hits;
};

class FakeShot : public TPlayerShotBase {
 public:
  void Draw() override {}
};

// The player control as the lists see it: the ship, 4 shots and 2 bomb shots, all inactive.
class FakePlayerSide : public TPlayerSide {
 public:
  FakePlayerSide() : Shots(4), BombShots(2) {
    for (auto& s : Shots) s.HitRadius = 16;
    for (auto& s : BombShots) s.HitRadius = 16;
  }
  // ShipObject stays alive when HasShip is false; only the pointer given out turns null.
  TPlayerBase* Ship() override { return HasShip ? &ShipObject : nullptr; }
  void DeactivateShots() override {
    for (auto& s : Shots) s.ShotActive = false;
    for (auto& s : BombShots) s.ShotActive = false;
  }
  int ShotCount() const override { return int(Shots.size()); }
  // slot must be 0 to ShotCount() - 1, as operator[] does no range check.
  TPlayerShotBase& ShotAt(int slot) override { return Shots[size_t(slot)]; }
  int BombShotCount() const override { return int(BombShots.size()); }
  TPlayerShotBase& BombShotAt(int slot) override { return BombShots[size_t(slot)]; }

  // Arms a slot the caller picks; ShotActive is what DeactivateShots clears again. HitRadius stays
  // the 16 of the constructor.
  static void Fire(FakeShot& shot, float x, float y, int damage) {
    shot.X = x;
    shot.Y = y;
    shot.ShotDamage = damage;
    shot.ShotActive = true;
  }

  FakeShip ShipObject;
  bool HasShip = true;
  std::vector<FakeShot> Shots;
  std::vector<FakeShot> BombShots;
};

// The maker of what a dying enemy leaves: explosions and items are FakeEffect / FakeItem named
// x1, x2, p1, p2 … s1, s2 … in order of creation, with where they were asked for. The enemy
// lists never make bullets; asked, it makes none.
class FakeDrops final : public TObjectMaker {
 public:
  explicit FakeDrops(Log& log) : log_(log) {}

  std::unique_ptr<TEffectBase> MakeExplosion(float angle, float x, float y) override {
    // Held as a FakeEffect so that Angle can be set before the pointer is returned as a
    // TEffectBase. The counter is raised first, so the first explosion is x1.
    auto e = std::make_unique<FakeEffect>(log_, "x" + std::to_string(++Explosions));
    e->Angle = angle;
    e->X = x;
    e->Y = y;
    return e;
  }
  // The position is taken as asked, without the random scatter of the real TPowerItem, so tests
  // can compare exact coordinates.
  std::unique_ptr<TItemBase> MakePowerItem(int32_t x, int32_t y) override {
    return std::make_unique<FakeItem>(log_, "p" + std::to_string(++PowerItems), float(x), float(y));
  }
  std::unique_ptr<TItemBase> MakeScoreItem(int32_t x, int32_t y) override {
    return std::make_unique<FakeItem>(log_, "s" + std::to_string(++ScoreItems), float(x), float(y));
  }
  std::unique_ptr<TBulletBase> MakeBullet(const BulletOrder&) override { return nullptr; }
  std::unique_ptr<TBulletBase> MakeLaser1(const LaserOrder&) override { return nullptr; }
  std::unique_ptr<TBulletBase> MakeLaser2(const LaserOrder&) override { return nullptr; }
  std::unique_ptr<TBulletBase> MakeScriptBullet(TSecondStringList2&, float, float, float) override {
    return nullptr;
  }

  // Totals ever made: deleting an effect or item does not lower them.
  int Explosions = 0, PowerItems = 0, ScoreItems = 0;

 private:
  Log& log_;
};

// An enemy control wired to fakes: the player side, the runner's mode, a session for the points
// and the maker of drops above.
class EnemyControlTest : public ::testing::Test {
 protected:
  EnemyControlTest() { control.Player = &player; }

  // The control takes over the raw pointer and deletes the enemy; the returned pointer is for the
  // test to use until then.
  FakeEnemy* AddEnemy(const std::string& name, float x, float y, int hp, int radius,
                      const char* cls = "TEnemy") {
    auto* e = new FakeEnemy(log, name, cls);
    e->X = x;
    e->Y = y;
    e->HP = hp;
    e->HitRadius = radius;
    control.Enemies.push_back(e);
    return e;
  }
  FakeBullet* AddBullet(const std::string& name, float x, float y, int radius,
                        const char* cls = "TEnemyBullet1") {
    auto* b = new FakeBullet(log, name, x, y, radius, cls);
    control.Bullets.push_back(b);
    return b;
  }
  FakeItem* AddItem(const std::string& name, float x, float y) {
    auto* i = new FakeItem(log, name, x, y);
    control.Items.push_back(i);
    return i;
  }
  FakeEffect* AddEffect(const std::string& name, int life = 47) {
    auto* e = new FakeEffect(log, name, life);
    control.Effects.push_back(e);
    return e;
  }

  // The log entries that mention name, in order.
  std::vector<std::string> EntriesOf(const std::string& name) const {
    std::vector<std::string> found;
    // The search from position 0 matches a prefix only, and the dot keeps e1 from also finding
    // e10.update.
    for (const std::string& s : log)
      if (s.rfind(name + ".", 0) == 0) found.push_back(s);
    return found;
  }
  bool Logged(const std::string& entry) const {
    return std::find(log.begin(), log.end(), entry) != log.end();
  }

  Log log;  // declared first: the control's objects write into it when they are deleted
  FakePlayerSide player;
  RunnerMode mode = RunnerMode::ModeGame;
  TSettings records;
  PlaySession session{records};
  // An alias into session, so it follows the live score.
  int32_t& score = session.Score;
  FakeDrops drops{log};
  int& explosions = drops.Explosions;
  int& powerItems = drops.PowerItems;
  int& scoreItems = drops.ScoreItems;
  // Declared last, so it is destroyed first, while the log, player, session and drops are still
  // alive.
  TEnemyControl control{mode, session, drops};
};

}  // namespace objtest
