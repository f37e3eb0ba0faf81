/*
 * Measures the play update and draws a text panel and hit circles over the play field.
 * UpdateStarting and UpdateEnded bracket the update and leave its duration in UpdateMicroseconds.
 * Draw then queues the circles, asks Lines for the current text, turns each line into a texture
 * and lays these over the panel. Lines only reads the world, so it also works without drawing.
 */
#include "shell/DebugOverlay.h"

#include <cstdio>

#include "backgrounds/TextureList.h"
#include "core/TextEncoding.h"
#include "platform/Graphics.h"
#include "play/PlayWorld.h"
#include "shell/ScreenRectangle.h"

namespace {

constexpr int PanelPicture = 19;  // ElseTextures: the adventure scene's panel, stretched
constexpr int RingPicture = 90;   // BulletTextures: a ring, the hit circles' shape
constexpr uint32_t PanelColour = 0xA0FFFFFF;
constexpr uint32_t ShipColour = 0xFF40FF40, BulletColour = 0xFFFF4040, EnemyColour = 0xFF40C0FF;
constexpr float Left = 36, Width = 300, LineStep = 16;
// The panel sits at the field's bottom, or at its top (under the card's clock) while the ship is
// in the lower half, so it never covers the ship.
constexpr float BottomTop = 392, TopTop = 40, LowerHalf = 225;

const char* ModeName(RunnerMode mode) {
  switch (mode) {
    case RunnerMode::ModeGame:
      return "game";
    case RunnerMode::ModePause:
      return "pause";
    case RunnerMode::ModeNovel:
      return "novel scene";
    case RunnerMode::ModeAdv:
      return "adventure scene";
  }
  // Reached only by a mode value outside the cases above.
  return "?";
}

}  // namespace

TDebugOverlay::TDebugOverlay(TGraphicsDevice& device, const TTextureList& textures)
    : Device(device), Textures(textures) {}

TDebugOverlay::~TDebugOverlay() = default;

void TDebugOverlay::UpdateStarting() {
  Started = std::chrono::steady_clock::now();
}

void TDebugOverlay::UpdateEnded() {
  // The figure stays until the next call, so Lines shows the last update that was timed.
  UpdateMicroseconds =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Started).count();
}

std::vector<std::string> TDebugOverlay::Lines(const PlayWorld& world) const {
  const TEnemyControl& enemies = world.Enemies;
  std::size_t bosses = 0;
  for (const TEnemyBase* enemy : enemies.Enemies)
    if (enemy->EnemyKind() == TEnemyBase::Kind::Boss) ++bosses;
  char cost[48];
  std::snprintf(cost, sizeof cost, "%.2f ms", UpdateMicroseconds / 1000.0);
  // Live lasers are taken out of the bullet count: 50 entries with 3 lasers read as 47 bullets and
  // 3 lasers.
  return {
      "TIME " + std::to_string(world.ScriptRun.MainCount) + "   mode " + ModeName(world.ScriptRun.Mode) +
          "   RANK " + std::to_string(world.ScriptRun.Rank),
      "enemies " + std::to_string(enemies.Enemies.size()) + " (bosses " + std::to_string(bosses) +
          ")   bullets " + std::to_string(enemies.Bullets.size() - enemies.LiveLasers) + "   lasers " +
          std::to_string(enemies.LiveLasers) + "   items " + std::to_string(enemies.Items.size()),
      std::string("scripts and play this frame: ") + cost,
  };
}

void TDebugOverlay::Draw(TSXScene& scene, const PlayWorld& world) {
  // The hit circles, in play-field pixels moved to the field's place on the screen.
  if (TKitTexture* ring = Textures.Get(TextureKind::Bullet, RingPicture)) {
    const float ox = float(world.Field.PlayFieldOriginX), oy = float(world.Field.PlayFieldOriginY);
    // With the side panel (VERTICAL) the field is 400 x 450: what is beyond it is not drawn over the HUD.
    const bool bounded = world.Field.ShotMode == ShotMode::VERTICAL;
    const auto circle = [&](float x, float y, int32_t radius, uint32_t colour) {
      // A radius of 0 or less is drawn as 1.5, so the object still gets a mark 3 pixels wide.
      const float r = radius > 0 ? float(radius) : 1.5f;
      // Only the centre is tested, so a ring centred just inside the edge can still reach past it.
      if (bounded && (x < 0 || x > 400 || y < 0 || y > 450)) return;
      PushScreenRectangle(scene, *ring, ox + x - r, oy + y - r, 2 * r, 2 * r, colour);
    };
    for (const TEnemyBase* enemy : world.Enemies.Enemies)
      circle(enemy->X, enemy->Y, enemy->HitRadius, EnemyColour);
    for (const TBulletBase* bullet : world.Enemies.Bullets)
      if (bullet->CollidesAsBullet()) circle(bullet->PosX, bullet->PosY, bullet->HitRadius, BulletColour);
    const TPlayer& ship = world.Players.Player;
    circle(ship.X, ship.Y, ship.HitRadius, ShipColour);
  }
  // The writer is made on the first Draw and reused afterwards.
  if (!Writer) {
    Writer = std::make_unique<TSXTextWriter>(&Device, 16);
    Writer->SetFontHeight(12);
  }
  const std::vector<std::string> lines = Lines(world);
  // A ship at Y 300 puts the panel at 40; at exactly 225 it stays at 392.
  const float Top = world.Players.Player.Y > LowerHalf ? TopTop : BottomTop;
  // This frees the previous call's line textures; the new ones are held in the member, so they
  // outlive this call.
  Pictures.clear();
  for (const std::string& line : lines) Pictures.push_back(Writer->MakeTextTexture(Utf8ToShiftJis(line)));
  // The height follows the line count: three lines give 16 * 3 + 12 = 60 pixels.
  if (TKitTexture* panel = Textures.Get(TextureKind::Else, PanelPicture))
    PushScreenRectangle(scene, *panel, Left, Top, Width, LineStep * float(lines.size()) + 12, PanelColour);
  for (std::size_t i = 0; i < Pictures.size(); ++i) {
    // A line without a picture is skipped but still uses up its index, so later lines keep their
    // rows.
    if (!Pictures[i]) continue;
    PushScreenRectangle(scene, *Pictures[i], Left + 8, Top + 6 + LineStep * float(i),
                        float(Pictures[i]->Width), float(Pictures[i]->Height), 0xFFFFFFFF);
  }
}
