/*
 * Moves, draws and tests the dropped items. In the item pass Tick ages an item before Move turns
 * that age into a speed, so the first move already sees age 1; the touch and leaving tests then
 * judge the new position. The score item shares all this and only draws another picture.
 */
#include "objects/Items.h"

#include <cmath>

#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "core/Random.h"
#include "objects/Sprites.h"

TPowerItem::TPowerItem(ObjectContext& context, int32_t x, int32_t y) : Context(context) {
  // x is scattered first, then y: the order the generator is drawn in is part of every replay.
  const auto r = int64_t(GameRandomBelow(10));
  const auto r2 = int64_t(GameRandomBelow(10));
  // Widened to 64 bits first, so a position near the int32 limits cannot overflow.
  X = float(int64_t(x) + r - 5);
  Y = float(int64_t(y) - r2);
  HitRadius = Radius;
}

bool TPowerItem::FallSpeed(int32_t age, float& speed) {
  // Ten frames per step from age 20 on; below 20 it rises at one pixel a frame.
  static constexpr float steps[] = {-0.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f};
  if (age < 0 || age > 99) return false;
  // Age 45 gives step (45 - 20) / 10 = 2, which is 0.5 pixels a frame.
  speed = age < 20 ? -1.0f : steps[(age - 20) / 10];
  return true;
}

// From age 100 on FallSpeed leaves SpeedY alone, so the last 3.0 carries over. Attraction replaces
// both speeds with a step of 10 pixels toward the ship, or toward (0, 0) without one.
void TPowerItem::Move() {
  (void)FallSpeed(Age, SpeedY);
  if (Attracted) {
    TPlayerBase* ship = Context.Ship();
    const double h = PortableAtan2(double(ship ? ship->Y : 0) - Y, double(ship ? ship->X : 0) - X);
    SpeedY = float(PortableSin(h) * HomingSpeed);
    SpeedX = float(PortableCos(h) * HomingSpeed);
  }
  Y += SpeedY;
  X += SpeedX;
}

void TPowerItem::Tick() {
  Age = WrappingAdd(Age, 1);
}

bool TPowerItem::TouchesPlayer(const TPlayerBase& player) const {
  return CirclesTouch(X, Y, float(HitRadius), player.X, player.Y, float(player.GrazeRadius));
}

bool TPowerItem::HasLeftField() const {
  if (Context.Field.ShotMode == ShotMode::VERTICAL) return X < 0 || X > 445 || Y < -15 || Y > 490;
  if (Context.Field.ShotMode == ShotMode::SIDEWAYS || Context.Field.ShotMode == ShotMode::SLANT)
    return X < -30 || X > 670 || Y < -30 || Y > 510;
  return false;
}

void TPowerItem::DrawPicture(int picture) const {
  TKitTexture* texture = Context.Texture(TextureKind::Else, picture);
  TSXScene* scene = Context.Scene();
  if (!texture || !scene) return;
  // Field coordinates become scene coordinates by adding the play field's origin.
  PushSprite(*scene, *texture, float(Context.Field.PlayFieldOriginX) + X,
             float(Context.Field.PlayFieldOriginY) + Y, 0.0f, SpriteLook{});
}

void TPowerItem::Draw() {
  DrawPicture(PowerPicture);
}

void TScoreItem::Draw() {
  DrawPicture(ScorePicture);
}
