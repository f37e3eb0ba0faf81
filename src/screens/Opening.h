// The opening: the three-second studio card shown once after loading. The logo spins about its
// vertical axis over a fixed background while it fades in and out; the OK button or the end of
// the animation ends it, and Update says so. Runs while AppMode is Opening, one Update per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/GameValues.h"

class TBackGround;
class TInputKit;
class TKitTexture;
class TTextureList;
class TTitle;

class TOpening {
 public:
  static constexpr int32_t FadeInFrames = 30;
  static constexpr int32_t FadeOutAfter = 150;            // frames 151–180 fade out
  static constexpr int32_t LastFrame = 180;               // frame 181 hands over
  static constexpr int32_t AnchorX = 300, AnchorY = 200;  // top centre of the logo
  static constexpr double SpinFramesPerRadian = 10;       // one turn in 20π ≈ 62.8 frames
  static constexpr int TitleCooldown = 30;  // so the press that ends the opening does not act on the title

  // Loads the logo (a missing file leaves the card blank, with one line on standard error; no file
  // name, blank without a word). The card is drawn over a back picture into the background's
  // scene; the OK button ends it.
  TOpening(TAppState& app, TTitle& title, TTextureList& textures, TBackGround& background, TInputKit& input,
           const std::string& logoFile = "data/Graphic/Other/9.bmp");
  ~TOpening();
  TOpening(const TOpening&) = delete;
  TOpening& operator=(const TOpening&) = delete;

  // One frame of the opening; true when it is over (the OK button, or its last frame passed):
  // the title is set to its main menu, and whoever runs the screens shows it.
  [[nodiscard]] bool Update();

  // The logo's alpha in frame f (0–255).
  [[nodiscard]] static int LogoAlpha(int32_t f);

  int32_t Frames = 0;  // never reset: the opening is shown once
  std::unique_ptr<TKitTexture> Logo;

 private:
  TAppState& app_;
  TTitle& title_;
  TTextureList& textures_;
  TBackGround& background_;
  TInputKit& input_;
};
