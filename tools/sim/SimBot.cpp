/*
 * Plays the ship by trying nine moves over a short look-ahead and pressing the keys of the
 * cheapest one. Hazards first turns the enemy side's bullet list into plain circles with a
 * velocity. Decide then flies the ship and the circles forward together, adds up how close they
 * come, and mixes in a pull towards a home spot and a push away from the field's edges. Nothing is
 * kept between calls, so a decision depends only on the arguments.
 */
#include "SimBot.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "bullets/EnemyTama.h"
#include "bullets/EnemyTamaLaser.h"
#include "objects/EnemyControl.h"
#include "player/PlayerControl.h"

namespace {

// A laser segment is felt from the end of its warning line on, so the bot leaves the beam's path
// while it widens.
constexpr int32_t LaserFeltBefore = 30;

struct Move {
  int dx, dy;
};
// Standing still comes first: Decide takes a later move only when its score is strictly lower, so
// a tie with it keeps the ship in place.
constexpr Move kMoves[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

}  // namespace

std::vector<BotHazard> SimDodgeBot::Hazards(const TEnemyControl& lists) {
  std::vector<BotHazard> out;
  for (const TBulletBase* b : lists.Bullets) {
    // The turning laser never hits; the fixed one hits through its segments.
    if (std::strcmp(b->ClassName(), "TEnemyTamaLaser2") == 0) continue;
    if (const auto* laser = dynamic_cast<const TEnemyTamaLaser1*>(b)) {
      for (const auto& s : laser->Segments) {
        // With ChargeFrames 60 and ActiveFrames 40 a segment is listed from age 30 to age 99.
        if (s->SegmentAge + LaserFeltBefore < s->ChargeFrames) continue;
        if (s->SegmentAge >= s->ChargeFrames + s->ActiveFrames) continue;
        out.push_back({s->PosX, s->PosY, 0, 0, float(s->HitRadius)});
      }
      continue;
    }
    const auto* tama = dynamic_cast<const TEnemyTama*>(b);
    if (!tama) continue;
    out.push_back({b->PosX, b->PosY, tama->VelX, tama->VelY, float(b->HitRadius)});
  }
  return out;
}

InputState SimDodgeBot::Decide(const TPlayer& ship, const TEnemyControl& lists, bool sideways) const {
  InputState keys;
  keys.Press(Key::Z);
  keys.Press(Key::Shift);
  if (!ship.Alive) return keys;

  const std::vector<BotHazard> hazards = Hazards(lists);
  const float* home = sideways ? HomeSideways : HomeVertical;
  const float maxX = sideways ? 600.0f : 400.0f, maxY = sideways ? 450.0f : 440.0f;
  const float step = TPlayer::Speed * TPlayer::SlowFactor;

  double best = std::numeric_limits<double>::max();
  Move chosen{0, 0};
  for (const Move m : kMoves) {
    float vx = step * float(m.dx), vy = step * float(m.dy);
    if (m.dx != 0 && m.dy != 0) {
      vx = float(vx / TPlayer::DiagonalDivisor);
      vy = float(vy / TPlayer::DiagonalDivisor);
    }
    double danger = 0;
    float sx = ship.X, sy = ship.Y;
    for (int k = 1; k <= LookAhead; ++k) {
      sx = std::fmin(std::fmax(sx + vx, 0.0f), maxX);
      sy = std::fmin(std::fmax(sy + vy, 0.0f), maxY);
      // Near frames count most: they cannot be undone.
      const double weight = double(LookAhead + 1 - k);
      for (const BotHazard& h : hazards) {
        const float dx = h.x + h.vx * float(k) - sx, dy = h.y + h.vy * float(k) - sy;
        const float reach = h.radius + float(ship.HitRadius) + Comfort;
        // A cheap box test spares the square root; its corners still let through distances beyond
        // Comfort, which the clearance test below drops.
        if (std::fabs(dx) >= reach || std::fabs(dy) >= reach) continue;
        const float clearance = std::sqrt(dx * dx + dy * dy) - h.radius - float(ship.HitRadius);
        if (clearance >= Comfort) continue;
        const double gap = double(Comfort - clearance);
        // A clearance of 4 gives a gap of 10 and, one frame ahead, 12 * 100 = 1200; touching
        // circles cost fifty times more.
        danger += weight * gap * gap * (clearance <= 0 ? 50.0 : 1.0);
      }
    }
    // Without danger, drift back home; walls are cornered traps.
    const double homeDistance = std::hypot(double(sx - home[0]), double(sy - home[1]));
    // The position is now the one after the last step. In the vertical field the push begins at x
    // below 24 or above 376, and at y below 84 or above 430.
    double wall = 0;
    const float margin = 24;
    if (sx < margin) wall += margin - sx;
    if (sx > maxX - margin) wall += sx - (maxX - margin);
    if (sy < margin + 60) wall += margin + 60 - sy;
    if (sy > maxY - 10) wall += sy - (maxY - 10);
    const double score = danger * 10 + homeDistance * 0.5 + wall * 4;
    if (score < best) {
      best = score;
      chosen = m;
    }
  }
  if (chosen.dx < 0) keys.Press(Key::Left);
  if (chosen.dx > 0) keys.Press(Key::Right);
  if (chosen.dy < 0) keys.Press(Key::Up);
  if (chosen.dy > 0) keys.Press(Key::Down);
  return keys;
}
