#include "player/PlayerTama.h"

#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "objects/Sprites.h"

TPlayerTama::TPlayerTama(const FieldPictures& context) : Context(context) {
  X = ParkedAt;
  Y = ParkedAt;
  HitRadius = Radius;
  ShotTexture = Context.Texture(TextureKind::Bullet, 0);
}

void TPlayerTama::Launch(float x, float y, float angle, float speed, int32_t damage) {
  X = x;
  Y = y;
  SpeedX = VelocityX(angle, speed);
  SpeedY = VelocityY(angle, speed);
  DrawAngle = RoundToInt32(angle);
  ShotDamage = damage;
  ShotActive = true;
}

bool TPlayerTama::IsOut() const {
  if (Context.Field.ShotMode != ShotMode::VERTICAL) return false;
  return X < -30 || X > 430 || Y < -30 || Y > 510;
}

void TPlayerTama::Step() {
  if (!ShotActive) return;
  Move();
  // Tested after the move, so a shot is not drawn in the step that takes it out.
  if (IsOut()) {
    ShotActive = false;
    return;
  }
  Draw();
}

void TPlayerTama::DrawWith(uint32_t colour) {
  TSXScene* scene = Context.Scene();
  if (!scene || !ShotTexture || ShotTexture->Empty()) return;
  // Added to what lies under it: the shot only ever brightens the field, so it reads as light on
  // any background and a bullet it crosses stays in sight.
  PushSprite(*scene, *ShotTexture, float(Context.Field.PlayFieldOriginX) + X,
             float(Context.Field.PlayFieldOriginY) + Y, float(DrawAngle),
             SpriteLook{colour, false, BlendAdd});
}

void TPlayerTama::Draw() {
  DrawWith(ShotColour);
}

void TPlayerBombTama::Draw() {
  DrawWith(OpaqueWhite);
}
