// Lasers: a straight beam made of small segment bullets every 4 pixels from its starting point to
// the edge of the screen, all on one timeline — a thin warning line, a widening, a full-width
// dangerous phase and a fade. TEnemyTamaLaser1 stands still and hits through its segments;
// TEnemyTamaLaser2 sweeps about its starting point and never hits. The laser object itself sits
// at (0, 0) with radius 0 and takes no part in the ordinary bullet tests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bullets/EnemyTama.h"
#include "objects/ObjectContext.h"

// One segment of a beam. Its hit radius is half the laser's hit diameter; its picture is drawn
// along the beam at the texture's width and across it at the beam's current width.
class TEnemyTamaLaserBullet : public TEnemyBullet1 {
 public:
  static constexpr int32_t WarningLead = 40;  // the warning line ends 40 frames before the charge
  static constexpr int32_t FadeFrames = 40;
  static constexpr uint8_t WarningAlpha = 175;
  static constexpr uint8_t AlphaStep = 2;

  TEnemyTamaLaserBullet(ObjectContext& context, int32_t picture, float x, float y, float angle,
                        float beamWidth, int32_t chargeFrames, int32_t activeFrames, int32_t radius);

  // One frame of the timeline.
  void Step();
  void Draw() override;
  [[nodiscard]] const char* ClassName() const override { return "TEnemyTamaLaserBullet"; }
  // Full width and able to hit: ChargeFrames ≤ SegmentAge < ChargeFrames + ActiveFrames.
  [[nodiscard]] bool Dangerous() const;

  int32_t ChargeFrames = 0;
  int32_t ActiveFrames = 0;
  float WidthScale = 0;  // fraction of BeamWidth shown now
  int32_t SegmentAge = 0;
  float BeamWidth = 0;  // pixels
  // Opacity. It stops at 0 and 255 instead of wrapping round, so a short-charge laser that fades
  // below nothing stays invisible rather than flashing bright.
  uint8_t Alpha = 0;
  bool SegmentDone = false;
};

// A fixed beam from (X, Y) along Angle, as LA01 orders it.
class TEnemyTamaLaser1 : public TEnemyTama {
 public:
  static constexpr float SegmentSpacing = 4;                   // pixels between segments along the beam
  static constexpr int ScreenWidth = 640, ScreenHeight = 480;  // segments are made up to this edge
  static constexpr int32_t HitCooldownFrames = 10;

  explicit TEnemyTamaLaser1(ObjectContext& context, const LaserOrder& order);
  ~TEnemyTamaLaser1() override;
  TEnemyTamaLaser1(const TEnemyTamaLaser1&) = delete;
  TEnemyTamaLaser1& operator=(const TEnemyTamaLaser1&) = delete;

  void Move() override;
  void Draw() override;
  void Update() override;
  [[nodiscard]] bool IsOut() override { return LaserFinished; }
  [[nodiscard]] const char* ClassName() const override { return "TEnemyTamaLaser1"; }
  [[nodiscard]] bool CollidesAsBullet() const override { return false; }
  // Graze per segment, every touching segment hits, then the beam rests for 10 frames.
  void LaserCollision(TPlayerBase& player) override;

  std::vector<std::unique_ptr<TEnemyTamaLaserBullet>> Segments;
  bool LaserFinished = false;
  int32_t HitCooldown = 0;

 protected:
  // hitDiameter is passed on so the turning laser can halve it.
  TEnemyTamaLaser1(ObjectContext& context, const LaserOrder& order, float hitDiameter);

 private:
  size_t& liveLasers_;  // the enemy lists' count, which this laser is part of
};

// A beam turning about its starting point by TurnRate degrees a frame.
class TEnemyTamaLaser2 : public TEnemyTamaLaser1 {
 public:
  explicit TEnemyTamaLaser2(ObjectContext& context, const LaserOrder& order);

  void Move() override;
  [[nodiscard]] const char* ClassName() const override { return "TEnemyTamaLaser2"; }

  float TurnRate = 0;  // degrees per frame
  float BeamAngle = 0;
  int32_t PivotX = 0, PivotY = 0;
  int32_t Ignored = 0;  // LA02's tenth value
};
