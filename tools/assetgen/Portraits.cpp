// Dialogue portraits: Enemy/boss 10–30 (about 200 × 300, white key, the vertical layout) and
// Back 31–39 (240 × 360, magenta key, the sideways layout).
//
// Enemy/boss: 10–14 Tsumugi (neutral, smile, determined, surprised, sad), 15–17 Rumi,
// 18–20 Shizuku, 21–23 Kurogane, 24–26 Tsuzure, 27–29 Orihime (neutral, smile, angry),
// 30 Tsuzure defeated (sad).
// Back: 31 Tsumugi, 32 Rumi, 33 Shizuku, 34 Kurogane, 35 Tsuzure, 36 Orihime (neutral),
// 37 Tsumugi smiling, 38 Tsumugi determined, 39 Tsumugi surprised.
#include <string>

#include "Canvas.h"
#include "Cast.h"
#include "Generators.h"

namespace {

void DrawPortrait(Canvas& cv, const Look& look, Expression e, double scale) {
  cairo_t* cr = cv.cr();
  cairo_save(cr);
  cairo_translate(cr, cv.width() / 2.0, 118 * scale);
  cairo_scale(cr, scale, scale);
  DrawHairBack(cr, look, PortraitHairBottom(look));
  DrawAccessoryBehind(cr, look, false);
  DrawBust(cr, look);
  DrawFace(cr, look, e);
  DrawHairFront(cr, look, PortraitLockBottom(look));
  DrawAccessoryFront(cr, look);
  cairo_restore(cr);
  AddRim(cv, Hex(0xB8C8F0), 2.5 * scale);
}

struct Entry {
  int number;
  int member;
  Expression expression;
};

}  // namespace

void AddPortraits(PictureSet& out) {
  using E = Expression;
  const Entry boss[] = {
      {10, Tsumugi, E::Neutral},   {11, Tsumugi, E::Smile},  {12, Tsumugi, E::Angry},
      {13, Tsumugi, E::Surprised}, {14, Tsumugi, E::Sad},    {15, Rumi, E::Neutral},
      {16, Rumi, E::Smile},        {17, Rumi, E::Angry},     {18, Shizuku, E::Neutral},
      {19, Shizuku, E::Smile},     {20, Shizuku, E::Angry},  {21, Kurogane, E::Neutral},
      {22, Kurogane, E::Smile},    {23, Kurogane, E::Angry}, {24, Tsuzure, E::Neutral},
      {25, Tsuzure, E::Smile},     {26, Tsuzure, E::Angry},  {27, Orihime, E::Neutral},
      {28, Orihime, E::Smile},     {29, Orihime, E::Angry},  {30, Tsuzure, E::Sad},
  };
  for (const Entry& e : boss) {
    Canvas cv(200, 300);
    DrawPortrait(cv, CastLook(e.member), e.expression, 1.0);
    out.push_back(ToPicture(cv, "Graphic/Enemy/boss", std::to_string(e.number), keys::Cut(keys::White, 110)));
  }
  const Entry tall[] = {
      {31, Tsumugi, E::Neutral},  {32, Rumi, E::Neutral},    {33, Shizuku, E::Neutral},
      {34, Kurogane, E::Neutral}, {35, Tsuzure, E::Neutral}, {36, Orihime, E::Neutral},
      {37, Tsumugi, E::Smile},    {38, Tsumugi, E::Angry},   {39, Tsumugi, E::Surprised},
  };
  for (const Entry& e : tall) {
    Canvas cv(240, 360);
    DrawPortrait(cv, CastLook(e.member), e.expression, 1.2);
    out.push_back(ToPicture(cv, "Graphic/Back", std::to_string(e.number), keys::Cut(keys::Magenta, 110)));
  }
}
