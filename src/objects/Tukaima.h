// A familiar: a scripted enemy that shots cannot touch, drawn as a spinning translucent sprite.
// It runs its own procedure like an enemy, from where it was spawned (the spawner's position, or
// (0, 0) from the stage), and leaves through DESTROY or the kill operations.
#pragma once

#include <cstdint>

#include "objects/Enemy.h"

class TTukaima : public TEnemy {
 public:
  static constexpr int32_t PictureNumber = 5;  // EffectTextures
  static constexpr int32_t NoRadius = -1;      // never hit by shots
  static constexpr uint32_t Colour = 0x88FFFFFF;

  // Starts at (x, y); the opening block may move it and sets the other header values, but the
  // picture, the radius and the power items are a familiar's whatever it says.
  TTukaima(ObjectContext& context, TSecondStringList2& procedure, float x, float y);

  void Draw() override;
  void DrawStill() override;
  [[nodiscard]] const char* ClassName() const override { return "TTukaima"; }

  int32_t SpinAngle = 0;  // degrees, 0 to 360

 private:
  void DrawSpinning(bool advance);
};
