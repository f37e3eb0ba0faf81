/*
 * Feeds figures of the play world into an array of running hashes, one per part, then folds each
 * to 32 bits for the frame's record. Each hash depends on the order of its values, so adding,
 * dropping or reordering a field changes the result, and hashes recorded before no longer match.
 */
#include "play/PlayHash.h"

#include <bit>
#include <cstring>

#include "core/Random.h"
#include "play/PlayWorld.h"

namespace {

// FNV-1a over the values fed, folded to 32 bits.
class PartHash {
 public:
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
  }
  void I32(std::int32_t v) { Bytes(&v, sizeof v); }
  void U64(std::uint64_t v) { Bytes(&v, sizeof v); }
  // Floats by their bits: two runs agree only when they computed exactly the same figure.
  void F32(float v) { I32(std::bit_cast<std::int32_t>(v)); }
  // The closing zero is fed too, so a name's end is marked before the next bytes.
  void Name(const char* s) { Bytes(s, std::strlen(s) + 1); }
  [[nodiscard]] std::uint32_t Value() const { return static_cast<std::uint32_t>(h_ ^ (h_ >> 32)); }

 private:
  // A part fed nothing, such as an empty bullet list, keeps this start and folds to 0x4fd0bfc1,
  // not 0.
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

ReplayStateHash HashPlayState(const PlayWorld& world, std::uint32_t frame) {
  ReplayStateHash out;
  // The frame number is stored beside the parts, not hashed into them.
  out.Frame = frame;
  std::array<PartHash, HashPartCount> h;

  h[HashTime].I32(world.ScriptRun.MainCount);

  const PlaySession& s = world.Session;
  h[HashScore].I32(s.Score);
  h[HashScore].I32(s.SpellBonus);
  h[HashScore].I32(s.ClearBonus);

  const TPlayer& p = world.Players.Player;
  PartHash& ship = h[HashShip];
  ship.F32(p.X);
  ship.F32(p.Y);
  // The flags are widened to int32_t because a braced list needs one type.
  for (std::int32_t v : {p.Lives, p.Bombs, p.Shield, p.GrazeCount, p.BombTimer, p.InvincibleTimer,
                         p.DeathTimer, std::int32_t(p.Alive), std::int32_t(p.Active)})
    ship.I32(v);
  ship.F32(p.Power);

  // List order counts: the same enemies in another order hash differently.
  for (const TEnemyBase* e : world.Enemies.Enemies) {
    h[HashEnemies].Name(e->ClassName());
    h[HashEnemies].F32(e->X);
    h[HashEnemies].F32(e->Y);
    h[HashEnemies].I32(e->HP);
  }
  for (const TBulletBase* b : world.Enemies.Bullets) {
    h[HashBullets].Name(b->ClassName());
    h[HashBullets].F32(b->PosX);
    h[HashBullets].F32(b->PosY);
  }
  for (const TItemBase* i : world.Enemies.Items) {
    h[HashItems].Name(i->ClassName());
    h[HashItems].F32(i->X);
    h[HashItems].F32(i->Y);
  }
  h[HashRandom].U64(GameRandomState());
  h[HashMode].I32(world.ScriptRun.Mode);
  h[HashMode].I32(world.App.AppMode);

  for (std::size_t i = 0; i < HashPartCount; ++i) out.Parts[i] = h[i].Value();
  return out;
}
