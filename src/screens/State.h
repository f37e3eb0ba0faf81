// The play state: what a game in progress shows besides the moving objects — the side panel with
// the play session's score and frames, and every overlay drawn over the play field (spell card,
// banners, stage clear, game over, pause, dialogue pages) with their timers. One instance for the
// whole run; Update steps the session's timers and draws the overlays once per play frame, after
// the play objects, so they lie on top.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameValues.h"
#include "core/PlaySession.h"

class TBackGround;
class TInputKit;
class TKitTexture;
class TMusicPlayer;
class TTextureList;

// The ship's figures the side panel shows, and its height for the fade of the top elements.
struct PlayerView {
  int32_t Lives = 0;
  int32_t Bombs = 0;
  int32_t Shield = 0;
  int32_t GrazeCount = 0;
  float Y = 0;  // play-field pixels
};

// What the play state needs from the rest of the game; the shell sets them, tests supply fakes.
// An empty hook does nothing (a missing Player reads as all zero, a missing RunnerMode as
// ModeGame).
struct StateHooks {
  std::function<PlayerView()> Player;
  std::function<uint8_t()> RunnerMode;  // the stage runner's Mode
  std::function<void()> Unload;         // the stage runner's Unload (which calls Reset)
  std::function<void(int32_t gameType)> GameStart;
  // Puts the title on its main menu; titleCooldown > 0 also sets the title's own key cooldown.
  std::function<void(int titleCooldown)> ShowTitleMainMenu;
};

class TState {
 public:
  static constexpr int LinePictureCount = 12;
  static constexpr int32_t BannerFrames = 180;
  static constexpr uint8_t HudFadeSteps = 25;
  static constexpr uint32_t OverlayColour = 0x88FFFFFF;  // clear, game over and pause pictures

  // app: the screen switch the clear and game-over confirmations write; field: the shot mode,
  // which decides what is drawn; session: the run whose figures and spell card are shown. music
  // may be null (tests, or a run without sound); the state owns it from here on.
  TState(TAppState& app, const TPlayField& field, PlaySession& session,
         std::unique_ptr<TMusicPlayer> music = nullptr);
  ~TState();
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;

  // Wiring, set by the shell once the managers exist. Without textures or a background nothing
  // is drawn; without input the shot button reads as released.
  TTextureList* Textures = nullptr;
  TBackGround* Background = nullptr;  // its Scene receives every picture
  TInputKit* Input = nullptr;
  StateHooks Hooks;

  // The overlays and the session's per-stage values back to their start (by GameStart and by the
  // stage unload). The session's score and frames and the records are kept.
  void Reset();
  // Once per play frame: the panel and every overlay, in drawing order. While the runner is
  // paused everything is drawn as it stood and nothing advances except PlayFrames.
  void Update();
  // The frame-rate figure, drawn on every screen.
  void DrawFps(int32_t value);
  // Starts background music n (does nothing without a music player).
  void PlayMusic(int n);

  // One screen-space picture with its top-left corner at (x, y); width or height −1 means the
  // texture's own. Fade on replaces colour by white at alpha 255 − 5 × fadeStep. Shaded pictures
  // get a darker bottom edge (colour − 0x444444). Point sampling, alpha blend. No texture: nothing.
  void DrawPicture(int x, int y, int width, int height, TKitTexture* texture, bool fadeOn, int fadeStep,
                   uint32_t colour, bool shaded);
  // A decimal number from the digit pictures ElseTextures 0–9, digits 20 × scale pixels apart,
  // ending 20 × scale pixels left of x. Fade on: alpha 255 − 6 × fadeStep. A missing digit
  // picture (or a minus sign) ends the number there.
  void DrawNumber(double x, double y, double scale, int fadeStep, bool fadeOn, int32_t value);

  // The names of the hooks and managers that are not set; the game checks at start-up that none
  // is missing.
  [[nodiscard]] std::vector<std::string> MissingLinks() const;

  // Dialogue pages, drawn by Update at their place; the dialogue display fills them in.
  void DrawNovelPageVertical();
  void DrawNovelPageSideways();
  void DrawAdventurePage();

  // ---- Fields, in the game's order.
  PlaySession& Session;  // score, frames, spell card, stage clear, game over
  uint8_t HudFade = 0;   // 0–25: fade step of the elements at the top of the play field

  // Dialogue pages.
  std::array<std::unique_ptr<TKitTexture>, LinePictureCount> LinePictures;
  int32_t AdvLineCount = 0;    // last filled adventure line, −1 when empty
  uint32_t TextColour = 0;     // ARGB of the text lines
  int32_t WindowFrames = 0;    // frames since the dialogue window opened, −1 when closed
  int32_t BackPicture = 0;     // −1 none
  int32_t PortraitCentre = 0;  // −1 none
  int32_t PortraitLeft = 0;
  int32_t PortraitRight = 0;

  TKitTexture* MusicTitleCell = nullptr;  // picture of the music-title banner (not owned)
  int32_t MusicBannerTimer = -1;          // −1 idle, else frames shown (ends at 180)
  int32_t MusicBannerX = 440;
  uint32_t MusicBannerColour = 0;   // the banner's colour this frame
  int32_t StageBannerTimer = 0;     // −1 idle, else frames shown (ends at 180)
  int32_t StageBannerPicture1 = 0;  // ElseTextures numbers of the two stage-title lines
  int32_t StageBannerPicture2 = 0;

  std::unique_ptr<TKitTexture> SpellNameTexture;  // the card's name, as the boss declared it

  std::unique_ptr<TMusicPlayer> Music;

 private:
  struct Fade {
    bool on = false;
    int step = 0;
  };

  void DrawPanel(const PlayerView& player);
  Fade StepHudFade(const PlayerView& player, bool frozen);
  void UpdateSpellCard(const Fade& fade, bool frozen);
  void UpdateSpellResult(bool frozen);
  void UpdateMusicBanner(bool frozen);
  void UpdateStageBanner(bool frozen);
  void UpdateStageClear(const PlayerView& player, bool frozen);
  void UpdateGameOver(bool frozen);
  void ConfirmStageClear();

  [[nodiscard]] TKitTexture* Label(int n) const;
  [[nodiscard]] PlayerView ReadPlayer() const;
  [[nodiscard]] uint8_t RunnerMode() const;
  [[nodiscard]] bool ShotHeld() const;

  TAppState& app_;
  const TPlayField& field_;
};
