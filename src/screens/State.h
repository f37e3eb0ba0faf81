// The play state: what a game in progress shows besides the moving objects — the side panel with
// the play session's score and frames and the ship's figures, and every overlay over the play
// field (spell card, banners, stage clear, game over, pause, dialogue pages) with their timers.
// One instance for the whole run; Update draws the panel and the overlays once per play frame,
// after the play objects and the session's rules, so they lie on top.
#pragma once

#include <cstdint>

#include "core/GameValues.h"
#include "core/PlaySession.h"
#include "play/PlayRules.h"
#include "script/StageOverlays.h"

class TBackGround;
class TKitTexture;
class TPlayer;
class TTextureList;

// The ship's figures the side panel shows, and its height for the fade of the top elements.
struct PlayerView {
  int32_t Lives = 0;
  int32_t Bombs = 0;
  int32_t Shield = 0;
  int32_t GrazeCount = 0;
  float Y = 0;  // play-field pixels
};

// What the play state shows and where it draws, all owned by the composition root.
struct PlayStateParts {
  const TPlayField& Field;         // the shot mode, which decides what is drawn
  PlaySession& Session;            // score, frames, spell card, stage clear, game over
  TStageOverlays& Overlays;        // banners, the dialogue page, the spell card's name
  const ::RunnerMode& RunnerMode;  // the stage runner's Mode: paused frames stand still
  const TPlayer& Ship;
  TTextureList& Textures;
  TBackGround& Background;  // its Scene receives every picture
};

class TState {
 public:
  static constexpr int32_t BannerFrames = 180;
  static constexpr uint8_t HudFadeSteps = 25;
  static constexpr uint32_t OverlayColour = 0x88FFFFFF;  // clear, game over and pause pictures

  explicit TState(const PlayStateParts& parts);
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;

  // The overlays and the session's per-stage values back to their start (by GameStart and by the
  // stage unload). The session's score and frames and the records are kept.
  void Reset();
  // Once per play frame, after the session's rules: the panel and every overlay, in drawing
  // order, showing the figures as the rules left them. While the runner is paused everything is
  // drawn as it stood and only the banners' own timers stand still too.
  void Update(const PlayRulesFrame& rules);
  // The frame-rate figure, drawn on every screen.
  void DrawFps(int32_t value);

  // One screen-space picture with its top-left corner at (x, y); width or height −1 means the
  // texture's own. Fade on replaces colour by white at alpha 255 − 5 × fadeStep. Shaded pictures
  // get a darker bottom edge (colour − 0x444444). Point sampling, alpha blend. No texture: nothing.
  void DrawPicture(int x, int y, int width, int height, TKitTexture* texture, bool fadeOn, int fadeStep,
                   uint32_t colour, bool shaded);
  // A decimal number from the digit pictures ElseTextures 0–9, digits 20 × scale pixels apart,
  // ending 20 × scale pixels left of x. Fade on: alpha 255 − 6 × fadeStep. A missing digit
  // picture (or a minus sign) ends the number there.
  void DrawNumber(double x, double y, double scale, int fadeStep, bool fadeOn, int32_t value);

  // Dialogue pages, drawn by Update at their place; the dialogue scenes fill them in.
  void DrawNovelPageVertical();
  void DrawNovelPageSideways();
  void DrawAdventurePage();

  // ---- Fields, in the game's order.
  PlaySession& Session;      // the run it shows
  TStageOverlays& Overlays;  // what the scripts put over the field
  uint8_t HudFade = 0;       // 0–25: fade step of the elements at the top of the play field

 private:
  struct Fade {
    bool on = false;
    int step = 0;
  };

  void DrawPanel(const PlayerView& player, const PlayRulesFrame& rules);
  Fade StepHudFade(const PlayerView& player, bool frozen);
  void DrawSpellCard(const Fade& fade, const PlayRulesFrame& rules);
  void DrawSpellResult(const PlayRulesFrame& rules);
  void UpdateMusicBanner(bool frozen);
  void UpdateStageBanner(bool frozen);
  void DrawStageClear(const PlayRulesFrame& rules);

  [[nodiscard]] TKitTexture* Label(int n) const;
  [[nodiscard]] PlayerView ReadPlayer() const;
  [[nodiscard]] ::RunnerMode RunnerMode() const { return parts_.RunnerMode; }

  const PlayStateParts parts_;
};
