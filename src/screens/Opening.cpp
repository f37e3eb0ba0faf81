#include "screens/Opening.h"

#include <cmath>

#include "backgrounds/Back.h"
#include "backgrounds/TextureList.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "screens/Title.h"

namespace {

constexpr int OpeningBackground = 30;  // BackTextures; the title fades in over the same picture
constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;

}  // namespace

TOpening::TOpening(TAppState& app, TTitle& title, TTextureList& textures, TBackGround& background,
                   TInputKit& input, const std::string& logoFile)
    : app_(app), title_(title), textures_(textures), background_(background), input_(input) {
  Logo = std::make_unique<TKitTexture>();
  if (logoFile.empty() || !Logo->LoadFromFile(logoFile)) Logo.reset();
}

TOpening::~TOpening() = default;

int TOpening::LogoAlpha(int32_t f) {
  if (f < FadeInFrames) return int(std::nearbyint(double(f * 255) / FadeInFrames));
  if (f > FadeOutAfter) {
    const int alpha = int(std::nearbyint(double(255 * (LastFrame - f)) / (LastFrame - FadeOutAfter)));
    return alpha < 0 ? 0 : alpha;
  }
  return 255;
}

bool TOpening::Update() {
  Frames += 1;
  const int32_t f = Frames;
  const uint32_t colour = (uint32_t(LogoAlpha(f)) << 24) | 0x00FFFFFF;

  TSXScene* scene = background_.Scene.get();
  if (scene) {
    if (TKitTexture* back = textures_.Get(TextureKind::Back, OpeningBackground)) {
      const float w = float(back->Width), h = float(back->Height);
      scene->PushQuad(0, 0,
                      {QuadVertex{0, 0, OpaqueWhite, 0, 0}, QuadVertex{w, 0, OpaqueWhite, back->MaxU, 0},
                       QuadVertex{0, h, OpaqueWhite, 0, back->MaxV},
                       QuadVertex{w, h, OpaqueWhite, back->MaxU, back->MaxV}},
                      0, /*screenSpace=*/true, /*bilinear=*/false, BlendAlpha, back);
    }
  }
  if (scene && Logo && !Logo->Empty()) {
    // The card turns about its vertical axis: its width swings between W and −W, and while the
    // cosine is negative the picture shows mirrored, its back seen through.
    const float k = float(std::cos(double(f) / SpinFramesPerRadian));
    const float half = k * float(Logo->Width) / 2;
    const float h = float(Logo->Height);
    const float u = Logo->MaxU, v = Logo->MaxV;
    // Point sampling: a filtered card would pick up the transparent padding beyond its right
    // edge as a faint seam.
    scene->PushQuad(float(AnchorX), float(AnchorY),
                    {QuadVertex{-half, 0, colour, 0, 0}, QuadVertex{half, 0, colour, u, 0},
                     QuadVertex{-half, h, colour, 0, v}, QuadVertex{half, h, colour, u, v}},
                    0, /*screenSpace=*/true, /*bilinear=*/false, BlendAlpha, Logo.get());
  }

  const bool ok = input_.ButtonDown(Button::Shot) || input_.ButtonDown(app_.ShotButton);
  if (!(ok || f > LastFrame)) return false;
  title_.Screen = TTitle::MainMenu;
  title_.Cooldown = TitleCooldown;
  return true;
}
