// The items a killed enemy drops: a power item rises briefly, stands, then falls ever faster, and
// homes in on the ship once attracted; collecting it raises the ship's power and the score. The
// score item gives the same reward under its own picture.
#pragma once

#include <cstdint>

#include "objects/ObjectContext.h"

class TPowerItem : public TItemBase {
 public:
  static constexpr int32_t Radius = 10;
  static constexpr int PowerPicture = 21;  // ElseTextures
  static constexpr float HomingSpeed = 10;

  // Scattered around (x, y), the dying enemy's rounded position: x − 5 to x + 4, y − 9 to y.
  TPowerItem(ObjectContext& context, int32_t x, int32_t y);

  // Operations in their slot order.
  void Move() override;
  void Draw() override;
  void Tick() override;

  [[nodiscard]] bool TouchesPlayer(const TPlayerBase& player) const override;
  [[nodiscard]] bool HasLeftField() const override;
  [[nodiscard]] const char* ClassName() const override { return "TPowerItem"; }

  // The falling speed at an age (pixels per frame, negative rises); from age 100 on it stays.
  [[nodiscard]] static bool FallSpeed(int32_t age, float& speed);

  int32_t Age = 0;

 protected:
  void DrawPicture(int picture) const;

  ObjectContext& Context;
};

// Shown with its own picture and ageing like a power item, so that it falls and can be caught
// like one.
class TScoreItem : public TPowerItem {
 public:
  static constexpr int ScorePicture = 22;  // ElseTextures

  using TPowerItem::TPowerItem;
  void Draw() override;
  [[nodiscard]] const char* ClassName() const override { return "TScoreItem"; }
};
