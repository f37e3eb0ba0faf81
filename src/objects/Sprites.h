// The one sprite draw of the game objects: a texture on a quad centred on a screen point, turned
// by an angle with QuadCorners, queued screen-space into the scene.
#pragma once

#include <bit>
#include <cstdint>

#include "objects/Other.h"
#include "platform/Graphics.h"

inline constexpr uint32_t OpaqueWhite = 0xFFFFFFFF;

struct SpriteLook {
  uint32_t Colour = OpaqueWhite;
  bool Bilinear = false;
  int Blend = BlendAlpha;
};

// A part of the texture in texture coordinates (0 to MaxU, 0 to MaxV for the whole picture).
struct TextureRect {
  float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
};

inline void PushSprite(TSXScene& scene, TKitTexture& texture, float centreX, float centreY, int width,
                       int height, QuadTurn turn, const SpriteLook& look, const TextureRect& rect) {
  const auto c = QuadCorners(width, height, turn);
  // The bottom corners are the top ones mirrored through the centre (always so but for a NaN
  // turn): queued as such without the corners being looked at again.
  const auto mirrored = [](CornerOffset a, CornerOffset b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(-b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(-b.y);
  };
  if (mirrored(c[3], c[0]) && mirrored(c[2], c[1])) {
    scene.PushQuad(centreX, centreY,
                   QuadShape::TurnedAbout(c[0].x, c[0].y, c[1].x, c[1].y, look.Colour, rect.U0, rect.V0,
                                          rect.U1, rect.V1),
                   0, /*screenSpace=*/true, look.Bilinear, look.Blend, &texture);
    return;
  }
  scene.PushQuad(centreX, centreY,
                 {QuadVertex{c[0].x, c[0].y, look.Colour, rect.U0, rect.V0},
                  QuadVertex{c[1].x, c[1].y, look.Colour, rect.U1, rect.V0},
                  QuadVertex{c[2].x, c[2].y, look.Colour, rect.U0, rect.V1},
                  QuadVertex{c[3].x, c[3].y, look.Colour, rect.U1, rect.V1}},
                 0, /*screenSpace=*/true, look.Bilinear, look.Blend, &texture);
}

inline void PushSprite(TSXScene& scene, TKitTexture& texture, float centreX, float centreY, int width,
                       int height, float angle, const SpriteLook& look, const TextureRect& rect) {
  PushSprite(scene, texture, centreX, centreY, width, height, QuadTurnOf(angle), look, rect);
}

// The whole picture at its own size.
inline void PushSprite(TSXScene& scene, TKitTexture& texture, float centreX, float centreY, QuadTurn turn,
                       const SpriteLook& look) {
  PushSprite(scene, texture, centreX, centreY, texture.Width, texture.Height, turn, look,
             TextureRect{0, 0, texture.MaxU, texture.MaxV});
}
inline void PushSprite(TSXScene& scene, TKitTexture& texture, float centreX, float centreY, float angle,
                       const SpriteLook& look) {
  PushSprite(scene, texture, centreX, centreY, QuadTurnOf(angle), look);
}
