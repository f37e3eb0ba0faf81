/*
 * Scrolls a tiled picture layer and queues its quads into the scene. SetPicture remembers the
 * outgoing picture, starts the fade and takes tile size and speed from the new picture; Move then
 * shifts the centre X, Y, and drawLayer builds the tiles around it. Draw and DrawStill share
 * drawLayer and differ only in whether the fade counts down. The texture table and scene are
 * reached through the shared context at each use, so a replaced scene is picked up.
 */
#include "backgrounds/SpellBackTexture.h"

#include <algorithm>
#include <cmath>

#include "backgrounds/TextureList.h"
#include "platform/Graphics.h"

namespace {

struct ScrollSpeed {
  float x, y;
};

// Speeds of scroll types 0–18 in pixels per frame; types 9 and 10 keep the speed the layer had.
constexpr bool KeepsSpeed(uint8_t type) {
  return type == 9 || type == 10 || type >= 19;
}
constexpr ScrollSpeed ScrollSpeeds[19] = {
    {0, 0},     {0, 4},      {0, 4},       {-4, 0},       {4, 0},      {2, -2.8f}, {2, 2.8f},
    {-2, 2.8f}, {-2, -2.8f}, {0, 0} /*9*/, {0, 0} /*10*/, {0, 12},     {0, 12},    {-12, 0},
    {12, 0},    {6, -8.4f},  {6, 8.4f},    {-6, 8.4f},    {-6, -8.4f},
};

uint8_t clampByte(int value) {
  return uint8_t(std::clamp(value, 0, 255));
}

}  // namespace

uint8_t TSpellBackTexture::FadeAlpha(int part, uint8_t alpha) {
  const double exact = double(part * int(alpha)) / double(FadeLength);
  // Halves go to the even neighbour: part 30 of alpha 255 is 127.5 and gives 128, of alpha 253 is
  // 126.5 and gives 126.
  return clampByte(int(std::nearbyint(exact)));
}

void TSpellBackTexture::SetPicture(int picture, int type, int alpha) {
  // Saved before the early returns below, so a change to -1 is remembered too and the next picture
  // fades in from nothing.
  PreviousPicture = LayerPicture;
  PreviousAlpha = LayerAlpha;
  FadeFrames = FadeLength;
  LayerPicture = picture;
  if (picture == -1) return;

  TKitTexture* texture = context_.textures ? context_.textures->Get(TextureKind::Back, picture) : nullptr;
  if (!texture) {
    LayerPicture = -1;
    return;
  }
  // Scripts hand in whatever their expressions give; out-of-range values are held to a byte.
  ScrollType = clampByte(type);
  LayerAlpha = clampByte(alpha);
  TileWidth = texture->Width;
  TileHeight = texture->Height;
  X = float(TileWidth) / 2;
  Y = float(TileHeight) / 2;
  // This test also guards the table index: a clamped type can reach 255, but the table ends at 18.
  if (!KeepsSpeed(ScrollType)) {
    SpeedX = ScrollSpeeds[ScrollType].x;
    SpeedY = ScrollSpeeds[ScrollType].y;
  }
}

void TSpellBackTexture::Move() {
  if (ScrollType < StillFrom) {
    X += SpeedX;
    Y += SpeedY;
  }
  const float w = float(TileWidth);
  const float h = float(TileHeight);
  // Tiles repeat every w pixels, so moving the centre by one width leaves the image unchanged:
  // with w 640, 642 becomes 2.
  if (X > w) X -= w;
  if (X < 0) X += w;
  if (Y > h) Y -= h;
  if (Y < 0) Y += h;
}

void TSpellBackTexture::pushTile(TKitTexture* texture, float centreX, float centreY, uint8_t alpha) const {
  if (!texture || !context_.scene) return;
  const auto corners = QuadCorners(texture->Width, texture->Height, 0);
  const uint32_t colour = (uint32_t(alpha) << 24) | 0x00FFFFFF;
  const float us[4] = {0, texture->MaxU, 0, texture->MaxU};
  const float vs[4] = {0, 0, texture->MaxV, texture->MaxV};
  std::array<QuadVertex, 4> vertices;
  for (int i = 0; i < 4; ++i) vertices[i] = {corners[i].x, corners[i].y, colour, us[i], vs[i]};
  context_.scene->PushQuad(centreX, centreY, vertices, 0.0f, /*screenSpace=*/false,
                           /*bilinear=*/true, BlendAlpha, texture);
}

void TSpellBackTexture::Draw() {
  drawLayer(true);
}

void TSpellBackTexture::DrawStill() {
  drawLayer(false);
}

void TSpellBackTexture::drawLayer(bool advanceFade) {
  if (LayerPicture == -1) return;
  TTextureList* table = context_.textures;
  if (!table) return;

  uint8_t a = LayerAlpha;
  if (FadeFrames >= 1) {
    // Counted down before use, so the first Draw after a change shows the new picture at 1/60 and
    // the old at 59/60, and the sixtieth shows the new one at full LayerAlpha.
    if (advanceFade) FadeFrames -= 1;
    const int f = FadeFrames;
    a = FadeAlpha(FadeLength - f, LayerAlpha);
    if (PreviousPicture != -1)
      pushTile(table->Get(TextureKind::Back, PreviousPicture), X, Y, FadeAlpha(f, PreviousAlpha));
  }

  TKitTexture* texture = table->Get(TextureKind::Back, LayerPicture);
  if (!texture) return;
  const float w = float(TileWidth);
  const float h = float(TileHeight);
  // The main tile's top edge is Y - h / 2: with h 480 and Y 300 it lies at 60, leaving 60 rows for
  // the tile above.
  const bool above = Y > h / 2;  // room above the main tile
  const bool below = Y < h;
  const bool left = X > w / 2;
  const bool right = X < w;

  pushTile(texture, X, Y, a);
  if (above) pushTile(texture, X, Y - h, a);
  if (below) pushTile(texture, X, Y + h, a);
  if (left) pushTile(texture, X - w, Y, a);
  if (right) pushTile(texture, X + w, Y, a);
  if (above && right) pushTile(texture, X + w, Y - h, a);
  if (above && left) pushTile(texture, X - w, Y - h, a);
  if (below && right) pushTile(texture, X + w, Y + h, a);
  // Kept as the game has always drawn it: this corner asks for the centre in the upper half.
  if (Y < h / 2 && left) pushTile(texture, X - w, Y + h, a);
  // The sideways play field is wider than one tile: two tiles further out.
  if (context_.field->ShotMode == ShotMode::SIDEWAYS) {
    if (2 * w > X) pushTile(texture, X + 2 * w, Y, a);
    if (2 * w < X) pushTile(texture, X - 2 * w, Y, a);
  }
}
