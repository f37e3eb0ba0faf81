// The ship's shots: pooled objects owned by the player control and reused in a ring. A normal
// shot is drawn translucent, a bomb shot opaque; both hit enemies with a radius of 16.
#pragma once

#include <cstdint>

#include "objects/ObjectContext.h"

class TKitTexture;

class TPlayerTama : public TPlayerShotBase {
 public:
  static constexpr int32_t Radius = 16;
  static constexpr float ParkedAt = -100;  // where a pool slot waits before its first firing
  // White at alpha 170, added to the field (the picture at full alpha would wash out the bullets it
  // crosses; at a third it looked grey).
  static constexpr uint32_t ShotColour = 0xAAFFFFFF;

  explicit TPlayerTama(const FieldPictures& context);

  // Operations in their slot order: Move (TCharacter's: position += velocity), Draw.
  void Draw() override;

  // Left the play field: only in the vertical shot mode; in the others a shot flies on until it
  // hits or its slot is fired again.
  [[nodiscard]] bool IsOut() const;
  // The pool step of one slot: moved, deactivated once out, drawn while still active.
  void Step();
  // Re-initialises the slot whatever it was doing.
  void Launch(float x, float y, float angle, float speed, int32_t damage);

  int32_t DrawAngle = 0;  // the direction of flight in whole degrees, turning the sprite
  TKitTexture* ShotTexture = nullptr;

 protected:
  void DrawWith(uint32_t colour);

  FieldPictures Context;
};

class TPlayerBombTama : public TPlayerTama {
 public:
  using TPlayerTama::TPlayerTama;
  void Draw() override;
};
