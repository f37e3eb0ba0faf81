// The explosion of enemy, boss and player deaths and of hits on the ship: an animation of 16
// cells of a sheet, 48 × 48 pixels, drawn additively, living in the effects list until its last
// cell has been shown.
#pragma once

#include <cstdint>

#include "objects/ObjectContext.h"

class TEnemyExplosion : public TEffectBase {
 public:
  static constexpr int SheetPicture = 1;  // EffectTextures
  static constexpr int SheetColumns = 8;
  static constexpr int SheetRows = 2;
  static constexpr int FramesPerCell = 3;  // cell 0 shows for 2 frames, the others for 3: 47 in all
  static constexpr int LastCell = SheetColumns * SheetRows - 1;
  static constexpr int Size = 48;

  TEnemyExplosion(const FieldPictures& context, float angle, float x, float y);

  // Operations in their slot order (Move is TCharacter's: an explosion has no speed).
  void Draw() override;
  void Update() override;
  [[nodiscard]] const char* ClassName() const override { return "TEnemyExplosion"; }

  int32_t Age = 0;
  float Angle = 0;
  int32_t Cell = 0;

 private:
  FieldPictures Context;
};
