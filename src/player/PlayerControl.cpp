// The ship's frame: death and respawn, timers, movement, the volley and the bomb, the shots and
// the drawing, in the order the game has always run them.
#include "player/PlayerControl.h"

#include <cmath>
#include <span>
#include <utility>

#include "backgrounds/SoundList.h"
#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "core/PlaySession.h"
#include "core/Random.h"
#include "objects/EnemyControl.h"
#include "objects/Sprites.h"
#include "platform/Sound.h"
#include "script/StageOverlays.h"

namespace {

// The volleys, in firing order (degrees; −90 is straight up, 0 to the right).
constexpr float VerticalFast[] = {-90, -100, -110, -120, -80, -70, -60};
constexpr float VerticalSlow[] = {-90, -93, -96, -99, -102, -87, -84, -81, -78};
constexpr float SidewaysFast[] = {0, -5, -10, 5, 10};
constexpr float SidewaysSlow[] = {0, -2, -5, 2, 5};

// The bomb burst: three fans of four shots, 120° apart, six degrees between shots.
constexpr int BurstFans = 3, ShotsPerFan = 4;
constexpr int32_t BurstFirstPicture = 60, BurstPictures = 8;  // bullet pictures 60–67 in turn
constexpr int32_t BurstTurnPeriod = 60;
constexpr float BurstStep = 6;

// Power without its fraction, held inside the integer range.
int32_t TruncatePower(float power) {
  return RoundToInt32(std::trunc(double(power)));
}

}  // namespace

TPlayerControl::TPlayerControl(ObjectContext& context, StageSide stage)
    : Player(context), Context(context), Stage(std::move(stage)) {
  Shots.reserve(ShotSlots);
  for (int i = 0; i < ShotSlots; ++i) Shots.emplace_back(context.Drawing());
  BombShots.reserve(BombShotSlots);
  for (int i = 0; i < BombShotSlots; ++i) BombShots.emplace_back(context.Drawing());
}

void TPlayerControl::Respawn() {
  TPlayer& p = Player;
  p.X = TPlayer::StartX;
  p.Y = TPlayer::StartY;
  p.Shield = TPlayer::StartShield;
  p.Bombs = TPlayer::StartBombs;
  p.HitRadius = TPlayer::StartHitRadius;
  p.GrazeRadius = TPlayer::StartGrazeRadius;
  p.Power = TPlayer::StartPower;
  p.PowerLevel = 1;
  p.InvincibleTimer = TPlayer::InvincibleFrames;
  p.BombTimer = 0;
  p.DeathTimer = 0;
  p.Alive = true;
  p.Active = true;
  TSoundChannel& volley = Context.Sound.Channels[ObjectContext::VolleyChannel];
  volley.SetWave(Context.Sounds.Sound(VolleySound));
  volley.SetVolume(VolleyVolume);
  ShotCursor = 0;
  BombShotCursor = 0;
}

void TPlayerControl::DeactivateShots() {
  for (TPlayerTama& shot : Shots) shot.ShotActive = false;
  for (TPlayerBombTama& shot : BombShots) shot.ShotActive = false;
}

void TPlayerControl::Update() {
  // A pause that pauses: the ship and its shots stand where they were.
  if (Stage.RunnerMode == RunnerMode::ModePause) {
    DrawStill();
    return;
  }
  TPlayer& p = Player;
  if (!p.Active) return;
  p.PowerLevel = TruncatePower(p.Power);
  if (p.DeathTimer == 1) {
    if (p.Lives < 2) {
      // The last ship is lost: the play state shows the game over and every script stops.
      Context.Session.LastShipLost();
      p.Active = false;
      if (Stage.EndPlay) Stage.EndPlay();
    } else {
      Respawn();
      p.Lives -= 1;
    }
  }
  CountDownTimers();
  if (p.Alive) p.Steer();
  // Neither volley nor bomb while a dialogue window is open.
  if (p.Alive && Context.Overlays.WindowFrames == -1) FireAndBomb();
  StepShots();
  // After its shots, so the ship covers them.
  p.Draw();
}

void TPlayerControl::CountDownTimers() {
  TPlayer& p = Player;
  if (p.BombTimer > 0) p.BombTimer -= 1;
  if (p.InvincibleTimer > 0) p.InvincibleTimer -= 1;
  if (p.DeathTimer > 0) {
    p.DeathTimer -= 1;
    if (p.DeathTimer % 5 == 0) {
      p.ExplodeNearby();
      Context.RestartChannel(ObjectContext::ExplosionChannel);
    }
  }
}

bool TPlayerControl::SlowHeld() const {
  return Context.Input.ShiftHeld() || Context.Input.Held(Context.App.SlowButton);
}

void TPlayer::Steer() {
  const int dx = Context.Input.DirectionX();
  const int dy = Context.Input.DirectionY();
  float vx = Speed * float(dx);
  float vy = Speed * float(dy);
  if (dx != 0 && dy != 0) {
    vx = float(double(vx) / DiagonalDivisor);
    vy = float(double(vy) / DiagonalDivisor);
  }
  if (Context.Input.ShiftHeld() || Context.Input.Held(Context.App.SlowButton)) {
    vx *= SlowFactor;
    vy *= SlowFactor;
  }
  Y += vy;
  X += vx;

  // Banking: ten frames of the first picture, then the full bank; level flight at once.
  if (dx != 0) {
    const bool left = dx < 0;
    if (BankFrames > BankFullAfter) {
      Picture = left ? 5 : 3;
    } else {
      Picture = left ? 4 : 2;
      BankFrames += 1;
    }
  } else {
    Picture = 1;
    BankFrames = 0;
  }

  auto keepWithin = [](float& v, float low, float high) { v = v < low ? low : (v > high ? high : v); };
  if (Context.Field.ShotMode == ShotMode::VERTICAL) {
    keepWithin(X, 0, 400);
    keepWithin(Y, 0, 440);
  } else if (Context.Field.ShotMode == ShotMode::SIDEWAYS) {
    keepWithin(X, 0, 640);
    keepWithin(Y, 0, 640);
  }
  // SLANT: no bounds at all.
}

void TPlayerControl::FireAndBomb() {
  TPlayer& p = Player;
  if (p.BombTimer > 0) {
    Context.Enemies.ClearBullets();
    if (p.BombTimer < TPlayer::BurstBelow) BombBurst(p.BombTimer);
  }
  const TAppState& app = Context.App;
  if (Context.Input.Held(app.ShotButton) && p.ShotCooldown <= 0 &&
      Context.Field.ShotMode != ShotMode::SLANT) {
    Volley();
    p.ShotCooldown = TPlayer::VolleyInterval;
    Context.RestartChannel(ObjectContext::VolleyChannel);
  }
  if (Context.Input.Held(app.BombButton) && p.BombTimer == 0 && p.Bombs > 0) {
    p.Bombs -= 1;
    p.BombTimer = TPlayer::BombFrames;
    Context.Session.BombUsed();
  }
  if (p.ShotCooldown > 0) p.ShotCooldown -= 1;
}

void TPlayerControl::Volley() {
  const bool slow = SlowHeld();
  std::span<const float> angles;
  if (Context.Field.ShotMode == ShotMode::VERTICAL)
    angles = slow ? std::span<const float>(VerticalSlow) : std::span<const float>(VerticalFast);
  else
    angles = slow ? std::span<const float>(SidewaysSlow) : std::span<const float>(SidewaysFast);
  const bool tab = Context.Input.TabHeld();
  for (const float angle : angles) {
    FireShot(angle, Player.PowerLevel);
    // Tab fires the same slot again at once, with the damage that ends anything.
    if (tab) Shots[size_t(ShotCursor)].Launch(Player.X, Player.Y, angle, ShotSpeed, TabShotDamage);
  }
}

void TPlayerControl::BombBurst(int32_t t) {
  const int32_t picture = BurstFirstPicture + t % BurstPictures;
  const int32_t a = t % BurstTurnPeriod;
  for (int fan = 0; fan < BurstFans; ++fan) {
    const float first = BurstStep * float(a - 20 * fan);
    for (int k = 0; k < ShotsPerFan; ++k) FireBombShot(picture, first + BurstStep * float(k));
  }
}

void TPlayerControl::FireShot(float angle, int32_t damage) {
  ShotCursor = ShotCursor + 1 >= ShotSlots ? 0 : ShotCursor + 1;
  Shots[size_t(ShotCursor)].Launch(Player.X, Player.Y, angle, ShotSpeed, damage);
}

void TPlayerControl::FireBombShot(int32_t picture, float angle) {
  BombShotCursor = BombShotCursor == BombShotCursorWrap ? 0 : BombShotCursor + 1;
  TPlayerBombTama& shot = BombShots[size_t(BombShotCursor)];
  shot.Launch(Player.X, Player.Y, angle, BombShotSpeed, BombShotDamage);
  shot.ShotTexture = Context.Texture(TextureKind::Bullet, picture);
}

void TPlayerControl::StepShots() {
  // Shots fired this frame are moved and drawn in this same frame.
  for (TPlayerTama& shot : Shots) shot.Step();
  for (TPlayerBombTama& shot : BombShots) shot.Step();
}

void TPlayerControl::DrawStill() {
  if (!Player.Active) return;
  for (TPlayerTama& shot : Shots)
    if (shot.ShotActive) shot.Draw();
  for (TPlayerBombTama& shot : BombShots)
    if (shot.ShotActive) shot.Draw();
  Player.Draw();
}

void TPlayerControl::DrawSlowMarker() {
  if (!SlowHeld() && !HitCircleShown) return;
  TKitTexture* marker = Context.Texture(TextureKind::Player, TPlayer::SlowMarkerPicture);
  TSXScene* scene = Context.Scene();
  if (!marker || !scene) return;
  PushSprite(*scene, *marker, float(Context.Field.PlayFieldOriginX) + Player.X,
             float(Context.Field.PlayFieldOriginY) + Player.Y, 0.0f,
             SpriteLook{OpaqueWhite, true, BlendAlpha});
}

// ---- The ship

void TPlayer::Draw() {
  if (DeathTimer > 0 && DeathTimer < HiddenBelow) return;
  TKitTexture* texture = Context.Texture(TextureKind::Player, Picture);
  TSXScene* scene = Context.Scene();
  if (!texture || !scene) return;
  // No blinking while invincible.
  PushSprite(*scene, *texture, float(Context.Field.PlayFieldOriginX) + X,
             float(Context.Field.PlayFieldOriginY) + Y, 0.0f, SpriteLook{OpaqueWhite, true, BlendAlpha});
}

void TPlayer::ExplodeNearby() {
  // x's offset is drawn first.
  const auto r = float(GameRandomBelow(ExplosionSpread));
  const auto r2 = float(GameRandomBelow(ExplosionSpread));
  Context.AddExplosion(0, X + r - 50, Y + r2 - 50);
}

void TPlayer::Hit(int32_t damage) {
  if (InvincibleTimer > 0) return;
  if (HitWatch && HitWatch(HitCause)) return;
  Shield = WrappingSub(Shield, damage);
  if (Shield > 0) {
    Context.Session.CaptureFailed();
    for (int i = 0; i < HitExplosions; ++i) ExplodeNearby();
    Context.RestartChannel(ObjectContext::ExplosionChannel);
  }
  // A shield of exactly 0 is still a ship: the fifth hit of damage 1 is the one that kills.
  if (Shield < 0 && DeathTimer == 0) {
    Alive = false;
    DeathTimer = DeathFrames;
  }
}
