// The play state's frame: the side panel and every overlay over the play field, in drawing
// order (later on top), drawn from what the session's rules did in the frame. While the game is paused each
// overlay is drawn exactly as the frame before showed it and nothing advances, so play resumes
// where it stopped; only PlayFrames counts on.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "backgrounds/TextureList.h"
#include "core/ObjectMath.h"
#include "platform/Graphics.h"
#include "screens/State.h"

namespace {

// ElseTextures numbers of the panel's and overlays' pictures.
namespace Pictures {
constexpr int Panel = 25;
constexpr int RowReference = 43, RowScore = 42, RowFrames = 44, RowLives = 40, RowBombs = 41, RowGraze = 39;
constexpr int Ship = 31, Bomb = 32, ShieldBar = 29;
constexpr int BossBar = 30;
constexpr int SpellCaptured = 46, SpellFailed = 47, SpellBonus = 45;
constexpr int Pause = 16, StageClear = 17, GameOver = 18;
constexpr int ClearBase = 49, ClearFrames = 50, ClearGraze = 52, ClearOne = 53;
}  // namespace Pictures

constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;
constexpr int LabelX = 430;
constexpr int ScreenRight = 640;
constexpr double NumberX = 600, RowScale = 0.6;
constexpr float FadeBandHeight = 50;  // the ship in the top 50 pixels fades the top elements
constexpr int BossBarWidth = 350;
constexpr int ResultPicturesBelow = 150;  // the result pictures show for the last 149 frames

// Sine and cosine of a whole number of degrees. Where the value is rational (0, ±1/2, ±1) it is
// returned exactly, so the halves it produces (sin 30° × 255 = 127.5, cos 60° = 0.5) round to
// even the same way on every machine and floating-point unit; elsewhere no result of the overlays
// lies near enough to a half for the last bit to matter.
double SinDeg(int degrees) {
  switch (((degrees % 360) + 360) % 360) {
    case 0:
    case 180:
      return 0;
    case 90:
      return 1;
    case 270:
      return -1;
    case 30:
    case 150:
      return 0.5;
    case 210:
    case 330:
      return -0.5;
    default:
      return std::sin(double(degrees) * kPi / 180.0);
  }
}
double CosDeg(int degrees) {
  return SinDeg(degrees + 90);
}

// White at the given alpha, 0–255.
uint32_t WhiteAtAlpha(int alpha) {
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  return (uint32_t(alpha) << 24) | 0x00FFFFFF;
}

}  // namespace

void TState::Update(const PlayRulesFrame& rules) {
  const bool frozen = rules.Frozen;
  const bool vertical = parts_.Field.ShotMode == ShotMode::VERTICAL;

  // Only the side panel with its rows, and the dialogue pages of each layout, depend on how the
  // ship faces. Every other overlay runs and shows in all shot modes, so a sideways or slanted
  // stage can be cleared or lost, and its spell cards count down and pay out.
  const PlayerView player = ReadPlayer();
  if (vertical) {
    DrawPanel(player, rules);
  } else if (parts_.Field.ShotMode == ShotMode::SIDEWAYS && RunnerMode() == RunnerMode::ModeNovel) {
    DrawNovelPageSideways();
  }
  const Fade fade = StepHudFade(player, frozen);
  if (rules.SpellActive) DrawSpellCard(fade, rules);
  DrawSpellResult(rules);
  UpdateMusicBanner(frozen);
  UpdateStageBanner(frozen);
  if (rules.ClearShown) DrawStageClear(rules);
  if (rules.GameOverShown)
    DrawPicture(30, 15, -1, -1, Label(Pictures::GameOver), false, 0, OverlayColour, true);
  // A confirmed result ends the stage: what follows is drawn by the screen play leads to.
  if (rules.ClearConfirmed || rules.GameOverConfirmed) return;
  if (RunnerMode() == RunnerMode::ModePause)
    DrawPicture(30, 15, -1, -1, Label(Pictures::Pause), false, 0, OverlayColour, true);
  if (!vertical) return;
  const ::RunnerMode mode = RunnerMode();
  if (mode == RunnerMode::ModeNovel) DrawNovelPageVertical();
  if (mode == RunnerMode::ModeAdv) DrawAdventurePage();
}

void TState::DrawPanel(const PlayerView& player, const PlayRulesFrame& rules) {
  // Queued after the play objects of the frame, the panel covers anything that strays under it.
  DrawPicture(0, 0, -1, -1, Label(Pictures::Panel), false, 0, OpaqueWhite, true);
  auto label = [&](int picture, int y) {
    DrawPicture(LabelX, y, -1, -1, Label(picture), false, 0, OpaqueWhite, true);
  };
  auto number = [&](int y, int32_t value) { DrawNumber(NumberX, y, RowScale, 0, false, value); };
  // A row of pictures from x0 to the screen's right edge: however large the count, only the
  // pictures that start on the screen are drawn.
  auto pictures = [&](int picture, int64_t count, int x0, int spacing, int y, int height) {
    const int64_t fit = (ScreenRight - x0 + spacing - 1) / spacing;
    const int shown = int(std::clamp<int64_t>(count, 0, fit));
    for (int i = 0; i < shown; ++i)
      DrawPicture(x0 + spacing * i, y, -1, height, Label(picture), false, 0, OpaqueWhite, true);
  };
  label(Pictures::RowReference, 40);
  number(40, rules.ReferenceScore);
  label(Pictures::RowScore, 60);
  number(60, rules.Score);
  label(Pictures::RowFrames, 90);
  number(90, rules.PlayFrames);
  label(Pictures::RowLives, 120);
  pictures(Pictures::Ship, int64_t(player.Lives) - 1, 500, 20, 120, -1);  // the ship in play is not shown
  label(Pictures::RowBombs, 140);
  pictures(Pictures::Bomb, player.Bombs, 500, 20, 140, -1);
  label(Pictures::RowGraze, 170);
  number(170, player.GrazeCount);
  pictures(Pictures::ShieldBar, player.Shield, 440, 50, 200, 5);
}

TState::Fade TState::StepHudFade(const PlayerView& player, bool frozen) {
  // Fading in takes 25 frames; leaving the band makes the elements opaque at once while the
  // step itself counts back down.
  const bool inBand = player.Y < FadeBandHeight;
  if (!frozen) {
    if (inBand && HudFade < HudFadeSteps) HudFade += 1;
    if (!inBand && HudFade > 0) HudFade -= 1;
  }
  return Fade{inBand, HudFade};
}

void TState::DrawSpellCard(const Fade& fade, const PlayRulesFrame& rules) {
  TKitTexture* bar = Label(Pictures::BossBar);
  const SpellCardFrame& card = rules.Card;

  // The introduction: the name rises and fades in and out while the bar fills, the boss immune.
  if (card.IntroShown) {
    const int c = card.IntroFrame;
    DrawPicture(300, 320 - c, -1, -1, Overlays.SpellNameTexture.get(), false, 0,
                WhiteAtAlpha(RoundToInt32(SinDeg(c) * 255)), false);
    // 0 at frame 20, the full 350 pixels at frame 180.
    if (bar && c > 20)
      DrawPicture(50, 20, RoundToInt32((350.0 * c - 7000.0) / 160.0), 2, bar, fade.on, fade.step, OpaqueWhite,
                  false);
  }

  // The boss's life.
  const PlaySession& s = Session;
  if (bar && rules.SpellIntroTimer == -1 && s.BossHp && s.BossMaxHp && *s.BossMaxHp > 0) {
    const int width = RoundToInt32(double(BossBarWidth) * *s.BossHp / *s.BossMaxHp);
    // A boss beaten below 0 HP shows an empty bar (−1 would mean "the picture's own width").
    DrawPicture(50, 20, width < 0 ? 0 : width, 2, bar, fade.on, fade.step, OpaqueWhite, false);
  }

  DrawNumber(400, 50, 0.4, fade.step, fade.on, rules.SpellBonus);
  // The clock as the frame found it: a running clock has counted down since, and a paused one
  // shows what the last running frame showed.
  if (card.ClockShown) DrawNumber(50, 15, 0.6, fade.step, fade.on, (rules.SpellTimeLeft + 1) / 60 + 1);
}

void TState::DrawSpellResult(const PlayRulesFrame& rules) {
  const SpellResultFrame& result = rules.Result;
  if (!result.Running || result.Timer >= ResultPicturesBelow) return;
  DrawPicture(100, 100, -1, -1, Label(rules.SpellCaptured ? Pictures::SpellCaptured : Pictures::SpellFailed),
              false, 0, OpaqueWhite, true);
  DrawPicture(50, 200, -1, -1, Label(Pictures::SpellBonus), false, 0, OpaqueWhite, true);
  DrawNumber(400, 200, 1.0, 0, false, result.Bonus);
}

void TState::UpdateMusicBanner(bool frozen) {
  if (Overlays.MusicBannerTimer == -1) return;
  int t = Overlays.MusicBannerTimer;
  if (!frozen) Overlays.MusicBannerTimer = ++t;
  if (Overlays.MusicTitleCell) {
    // One pixel a frame, resting while |cos t| rounds to 0: t from 60 to 120, cos ±0.5 going to
    // the even 0.
    if (!frozen) Overlays.MusicBannerX += std::abs(RoundToInt32(CosDeg(t)));
    Overlays.MusicBannerColour = WhiteAtAlpha(RoundToInt32(SinDeg(t) * 255));
    DrawPicture(Overlays.MusicBannerX, 300, -1, -1, Overlays.MusicTitleCell, false, 0,
                Overlays.MusicBannerColour, false);
  }
  if (!frozen && t == BannerFrames) {
    Overlays.MusicBannerTimer = -1;
    Overlays.MusicBannerX = 440;
  }
}

void TState::UpdateStageBanner(bool frozen) {
  if (Overlays.StageBannerTimer == -1) return;
  int t = Overlays.StageBannerTimer;
  if (!frozen) Overlays.StageBannerTimer = ++t;
  // Both lines glide 80 pixels to the right while fading in and out; the first is fainter.
  const int x = RoundToInt32(200 - 40 * CosDeg(t));
  const double s = SinDeg(t);
  DrawPicture(x - 30, 150, -1, -1, Label(Overlays.StageBannerPicture1), false, 0,
              WhiteAtAlpha(RoundToInt32(s * 153)), false);
  DrawPicture(x, 250, -1, -1, Label(Overlays.StageBannerPicture2), false, 0,
              WhiteAtAlpha(RoundToInt32(s * 255)), false);
  if (!frozen && t == BannerFrames) Overlays.StageBannerTimer = -1;
}

void TState::DrawStageClear(const PlayRulesFrame& rules) {
  DrawPicture(30, 15, -1, -1, Label(Pictures::StageClear), false, 0, OverlayColour, true);
  auto row = [&](int picture, int y, int32_t value) {
    DrawPicture(40, y, -1, -1, Label(picture), false, 0, OpaqueWhite, true);
    DrawNumber(400, y, 0.6, 0, false, value);
  };
  row(Pictures::ClearBase, 100, PlaySession::ClearBaseBonus);
  row(Pictures::ClearFrames, 140, rules.ClearFrames);
  row(Pictures::ClearGraze, 180, rules.Graze);
  row(Pictures::ClearOne, 220, 1);
  DrawNumber(400, 300, 0.6, 0, false, rules.ClearBonus);
}
