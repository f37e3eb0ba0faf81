// Enemy/boss 0–9: the bosses in play, small full figures about 64 × 80 on the white key.
// 0 Rumi, 1 Shizuku, 2 Kurogane, 3 Tsuzure, 4 Orihime; 5–9 the same five casting a spell card
// (arms raised, stars in hand) for mid-boss and spell-card scenes.
#include <string>

#include "Canvas.h"
#include "Cast.h"
#include "Generators.h"

namespace {

void DrawBossSprite(Canvas& cv, const Look& look, bool casting) {
  cairo_t* cr = cv.cr();
  cairo_save(cr);
  cairo_translate(cr, 32, 34);
  cairo_scale(cr, 0.29, 0.29);
  LineBoost = 2.4;
  DrawHairBack(cr, look, SpriteHairBottom(look));
  DrawAccessoryBehind(cr, look, true);
  DrawChibiBody(cr, look, casting);
  DrawFace(cr, look, casting ? Expression::Angry : Expression::Smile);
  DrawHairFront(cr, look, std::min(PortraitLockBottom(look), 60.0));
  DrawAccessoryFront(cr, look);
  LineBoost = 1;
  cairo_restore(cr);
  AddRim(cv, Hex(0xB8C8F0), 1.6);
}

}  // namespace

void AddBossSprites(PictureSet& out) {
  const int bosses[] = {Rumi, Shizuku, Kurogane, Tsuzure, Orihime};
  for (int i = 0; i < 5; ++i)
    for (int casting = 0; casting < 2; ++casting) {
      Canvas cv(64, 80);
      DrawBossSprite(cv, CastLook(bosses[i]), casting == 1);
      out.push_back(
          ToPicture(cv, "Graphic/Enemy/boss", std::to_string(i + casting * 5), keys::Cut(keys::White, 110)));
    }
}
