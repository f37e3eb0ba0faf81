// The lasers: building the segments, their timeline, the sweep, drawing and the segment hits.
#include "bullets/EnemyTamaLaser.h"

#include <algorithm>
#include <cmath>

#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "objects/EnemyControl.h"
#include "objects/Sprites.h"

namespace {

constexpr int32_t SegmentDamage = 1;

}  // namespace

// ---- Segments

TEnemyTamaLaserBullet::TEnemyTamaLaserBullet(ObjectContext& context, int32_t picture, float x, float y,
                                             float angle, float beamWidth, int32_t chargeFrames,
                                             int32_t activeFrames, int32_t radius)
    : TEnemyBullet1(context, picture, x, y, 0, angle, radius, SegmentDamage),
      ChargeFrames(chargeFrames),
      ActiveFrames(activeFrames),
      WidthScale(1.0f / beamWidth),
      BeamWidth(beamWidth) {}

void TEnemyTamaLaserBullet::Step() {
  SegmentAge = WrappingAdd(SegmentAge, 1);
  // In 64 bits: scripts may give any charge and active times.
  const int64_t n = SegmentAge, c = ChargeFrames, end = int64_t(ChargeFrames) + ActiveFrames;
  if (n < c - WarningLead) {
    WidthScale = 1.0f / BeamWidth;  // a line one pixel wide
    Alpha = WarningAlpha;
  }
  if (c - WarningLead < n && n < c) {
    WidthScale = float(n) / float(c);
    Alpha = uint8_t(std::min(255, Alpha + AlphaStep));
  }
  if (c <= n && n < end) WidthScale = 1;
  if (n > end) {
    WidthScale = 1.0f - float(n - end) / float(FadeFrames);
    Alpha = uint8_t(std::max(0, Alpha - AlphaStep));
  }
  // Reached exactly in every normal timeline; "at or past" also ends a laser whose active time
  // was negative, which would otherwise stay in the list for good.
  if (n >= end + FadeFrames) SegmentDone = true;
}

bool TEnemyTamaLaserBullet::Dangerous() const {
  return ChargeFrames <= SegmentAge && int64_t(SegmentAge) < int64_t(ChargeFrames) + ActiveFrames;
}

void TEnemyTamaLaserBullet::Draw() {
  TKitTexture* texture = Context.Texture(TextureKind::Bullet, Picture);
  TSXScene* scene = Context.Scene();
  if (!texture || !scene) return;
  const float across = BeamWidth * WidthScale;
  if (!std::isfinite(across)) return;  // a beam of width 0 shows nothing
  PushSprite(*scene, *texture, float(Context.Field.PlayFieldOriginX) + PosX,
             float(Context.Field.PlayFieldOriginY) + PosY, texture->Width, RoundToInt32(across), Angle,
             SpriteLook{(uint32_t(Alpha) << 24) | 0x00FFFFFF, /*Bilinear=*/false, BlendAlpha},
             TextureRect{0, 0, texture->MaxU, texture->MaxV});
}

// ---- The fixed laser

TEnemyTamaLaser1::TEnemyTamaLaser1(ObjectContext& context, const LaserOrder& order)
    : TEnemyTamaLaser1(context, order, order.HitDiameter) {}

TEnemyTamaLaser1::TEnemyTamaLaser1(ObjectContext& context, const LaserOrder& order, float hitDiameter)
    : TEnemyTama(context, 0, 0, 0, 0, 0, 0, 0), liveLasers_(context.Enemies.LiveLasers) {
  Kind_ = Kind::FixedLaser;
  const int32_t radius = RoundToInt32(double(hitDiameter) / 2);
  const double cosine = PortableCos(Radians(order.Angle)), sine = PortableSin(Radians(order.Angle));
  // From 4 pixels past the start, every 4 pixels, up to the first point outside the screen; a
  // start outside the screen makes none.
  int32_t x = RoundToInt32(order.X), y = RoundToInt32(order.Y);
  double offset = 0;
  while (0 < x && x < ScreenWidth && 0 < y && y < ScreenHeight) {
    offset += SegmentSpacing;
    x = RoundToInt32(double(order.X) + cosine * offset);
    y = RoundToInt32(double(order.Y) + sine * offset);
    Segments.push_back(std::make_unique<TEnemyTamaLaserBullet>(
        Context, order.Picture, float(x), float(y), order.Angle, order.BeamWidth, order.ChargeFrames,
        order.ActiveFrames, radius));
  }
  ++liveLasers_;  // last: a laser whose making failed never counted
}

TEnemyTamaLaser1::~TEnemyTamaLaser1() {
  --liveLasers_;
}

void TEnemyTamaLaser1::Update() {
  for (auto& segment : Segments) segment->Step();
  std::erase_if(Segments, [](const auto& segment) { return segment->SegmentDone; });
  if (Segments.empty()) LaserFinished = true;
}

void TEnemyTamaLaser1::Move() {}

void TEnemyTamaLaser1::Draw() {
  for (auto& segment : Segments) segment->Draw();
}

void TEnemyTamaLaser1::LaserCollision(TPlayerBase& player) {
  if (HitCooldown >= 1) {
    HitCooldown -= 1;
    return;
  }
  for (auto& segment : Segments) {
    if (!segment->Dangerous()) continue;
    const float radius = float(segment->HitRadius);
    if (!CirclesTouch(segment->PosX, segment->PosY, radius, player.X, player.Y, float(player.GrazeRadius)))
      continue;
    if (!segment->Grazed) {
      player.GrazeCount += 1;
      segment->Grazed = true;
    }
    // Every touching segment hits: three overlapping ones cost three points at once.
    if (CirclesTouch(segment->PosX, segment->PosY, radius, player.X, player.Y, float(player.HitRadius))) {
      player.HitBy(segment->HitDamage, "laser");
      HitCooldown = HitCooldownFrames;
    }
  }
}

// ---- The turning laser

TEnemyTamaLaser2::TEnemyTamaLaser2(ObjectContext& context, const LaserOrder& order)
    : TEnemyTamaLaser1(context, order, order.HitDiameter / 2),
      TurnRate(order.TurnRate),
      BeamAngle(order.Angle),
      PivotX(RoundToInt32(order.X)),
      PivotY(RoundToInt32(order.Y)),
      Ignored(order.Ignored) {
  Kind_ = Kind::TurningLaser;
}

void TEnemyTamaLaser2::Move() {
  BeamAngle += TurnRate;
  const double cosine = PortableCos(Radians(BeamAngle)), sine = PortableSin(Radians(BeamAngle));
  // Segment i lies 4i pixels from the pivot: the first one on it.
  for (std::size_t i = 0; i < Segments.size(); ++i) {
    TEnemyTamaLaserBullet& segment = *Segments[i];
    segment.PosX = float(RoundToInt32(cosine * double(SegmentSpacing) * double(i) + PivotX));
    segment.PosY = float(RoundToInt32(sine * double(SegmentSpacing) * double(i) + PivotY));
    segment.Angle = BeamAngle;
  }
}
