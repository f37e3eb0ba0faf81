// The play state's stage start and end, and its two drawing primitives.
#include "screens/State.h"

#include <string>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "platform/Graphics.h"
#include "player/PlayerControl.h"

namespace {

// Draws pictures and right-aligned numbers as textured quads in the background's scene, resets the
// overlays and the session together, and gathers the ship's values into a view. Numbers are built
// from digit pictures found through Label, and both drawing methods share RectangleVertices for
// their corners. With no scene, or no usable texture, they queue nothing more and return.
constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t ShadeOffset = 0x444444;        // the darker bottom edge of shaded pictures
// Both fade steps touch the alpha byte alone. The step count must stay at 51 or less here and 42
// or less for numbers, or the subtraction wraps and the picture turns nearly opaque again.
constexpr uint32_t PictureFadeStep = 0x05000000;  // alpha 255 − 5 × step: 130 at step 25
constexpr uint32_t NumberFadeStep = 0x06000000;   // alpha 255 − 6 × step: 105 at step 25
constexpr double DigitSpacing = 20;               // pixels between digits at scale 1

// Corners go top left, top right, bottom left, bottom right. Separate top and bottom colours give
// the vertical shading, and texture coordinates stop at MaxU and MaxV instead of 1.
std::array<QuadVertex, 4> RectangleVertices(float width, float height, uint32_t top, uint32_t bottom,
                                            const TKitTexture& texture) {
  const float u = texture.MaxU;
  const float v = texture.MaxV;
  return {QuadVertex{0, 0, top, 0, 0}, QuadVertex{width, 0, top, u, 0}, QuadVertex{0, height, bottom, 0, v},
          QuadVertex{width, height, bottom, u, v}};
}

}  // namespace

TState::TState(const PlayStateParts& parts)
    : Session(parts.Session), Overlays(parts.Overlays), parts_(parts) {}

void TState::Reset() {
  Overlays.Reset();
  Session.ResetStage();
}

void TState::DrawFps(int32_t value) {
  DrawNumber(600, 450, 0.6, 0, false, value);
}

TKitTexture* TState::Label(int n) const {
  return parts_.Textures.Get(TextureKind::Else, n);
}

PlayerView TState::ReadPlayer() const {
  const TPlayer& p = parts_.Ship;
  return PlayerView{p.Lives, p.Bombs, p.Shield, p.GrazeCount, p.Y};
}

void TState::DrawPicture(int x, int y, int width, int height, TKitTexture* texture, bool fadeOn, int fadeStep,
                         uint32_t colour, bool shaded) {
  if (!texture || texture->Empty()) return;
  TSXScene* scene = parts_.Background.Scene.get();
  if (!scene) return;
  if (width == -1) width = texture->Width;
  if (height == -1) height = texture->Height;
  // A fade replaces the caller's colour, so a tint is lost while fadeOn is set.
  if (fadeOn) colour = OpaqueWhite - uint32_t(fadeStep) * PictureFadeStep;
  // This subtracts from the whole word: white becomes 0xFFBBBBBB, but a colour channel below 0x44
  // would borrow from its neighbour.
  const uint32_t bottom = shaded ? colour - ShadeOffset : colour;
  scene->PushQuad(float(x), float(y),
                  RectangleVertices(float(width), float(height), colour, bottom, *texture), 0,
                  /*screenSpace=*/true, /*bilinear=*/false, BlendAlpha, texture);
}

void TState::DrawNumber(double x, double y, double scale, int fadeStep, bool fadeOn, int32_t value) {
  TSXScene* scene = parts_.Background.Scene.get();
  if (!scene) return;
  const std::string text = std::to_string(value);
  const int n = int(text.size());
  const uint32_t colour = fadeOn ? OpaqueWhite - uint32_t(fadeStep) * NumberFadeStep : OpaqueWhite;
  const uint32_t bottom = colour - ShadeOffset;
  // Digits go out from the left; a negative value stops at its sign, so nothing of it is drawn.
  for (int i = 1; i <= n; ++i) {
    const char c = text[size_t(i - 1)];
    // A minus sign has no picture: like a missing digit picture, it ends the number.
    if (c < '0' || c > '9') return;
    TKitTexture* digit = Label(c - '0');
    if (!digit || digit->Empty()) return;
    // x is the right edge of the last digit's slot. DrawFps with 60 at x = 600 and scale 0.6 has
    // slots 12 pixels wide, so the digits start at 576 and 588.
    const double left = x - scale * DigitSpacing * double(n - i + 1);
    const float width = float(double(digit->Width) * scale);
    const float height = float(double(digit->Height) * scale);
    scene->PushQuad(float(left), float(y), RectangleVertices(width, height, colour, bottom, *digit), 0,
                    /*screenSpace=*/true, /*bilinear=*/true, BlendAlpha, digit);
  }
}
