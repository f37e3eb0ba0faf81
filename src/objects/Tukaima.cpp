/*
 * Builds a familiar on top of a scripted enemy and draws it through one shared routine, which
 * turns the sprite a degree per Draw and holds it for DrawStill.
 */
#include "objects/Tukaima.h"

#include "backgrounds/TextureList.h"
#include "objects/Sprites.h"

TTukaima::TTukaima(ObjectContext& context, TSecondStringList2& procedure, float x, float y)
    : TEnemy(context, procedure, x, y, Opening::Read) {
  // Set after the base constructor, so these override the opening block.
  Picture = PictureNumber;
  HitRadius = NoRadius;
  // Zero still means one power item when killed, since the drop is the count plus one.
  PowerItemCount = 0;  // ScoreItemCount keeps the header's value
}

void TTukaima::DrawSpinning(bool advance) {
  TSXScene* scene = Context.Scene();
  TKitTexture* sprite = Context.Texture(TextureKind::Effect, Picture);
  if (!scene || !sprite) return;
  // Still frames show the angle the last draw used.
  const int32_t angle = advance ? SpinAngle : (SpinAngle == 0 ? 360 : SpinAngle - 1);
  PushSprite(*scene, *sprite, float(Context.Field.PlayFieldOriginX) + X,
             float(Context.Field.PlayFieldOriginY) + Y, float(angle),
             SpriteLook{Colour, /*Bilinear=*/false, BlendAdd});
  // SpinAngle holds the next angle to draw, hence the step back above: after drawing 360 it is 0,
  // and a still frame shows 360 again.
  if (advance) SpinAngle = SpinAngle == 360 ? 0 : SpinAngle + 1;
}

void TTukaima::Draw() {
  DrawSpinning(/*advance=*/true);
}

void TTukaima::DrawStill() {
  DrawSpinning(/*advance=*/false);
}
