// A texture stretched over a screen rectangle: the panels the shell draws over the play field
// (the error panel, the debug overlay).
#pragma once

#include <cstdint>

#include "platform/Graphics.h"

// The rectangle's corners in QuadCorners' order.
inline void PushScreenRectangle(TSXScene& scene, TKitTexture& texture, float x, float y, float width,
                                float height, uint32_t colour) {
  const float u = texture.MaxU, v = texture.MaxV;
  scene.PushQuad(x, y,
                 {QuadVertex{0, 0, colour, 0, 0}, QuadVertex{width, 0, colour, u, 0},
                  QuadVertex{0, height, colour, 0, v}, QuadVertex{width, height, colour, u, v}},
                 0, /*screenSpace=*/true, /*bilinear=*/true, BlendAlpha, &texture);
}
