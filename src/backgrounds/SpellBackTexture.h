// One scrolling picture layer: a picture of the back-picture list tiled over the screen, moving at
// one of a fixed set of speeds, cross-fading for one second when its picture changes. Its quads go
// to the scene's world queue at depth 0, so they lie over the 3-D background and under every
// sprite. X, Y are screen pixels (not play-field pixels): the layer ignores the play-field origin.
#pragma once

#include <cstdint>

#include "core/Character.h"
#include "core/GameValues.h"

class TSXScene;
class TTextureList;
class TKitTexture;

// What a layer draws with. The owner keeps it current (the scene is replaced when the stage
// background resets), so layers hold a reference to it rather than copies of the pointers.
struct LayerContext {
  TTextureList* textures = nullptr;
  TSXScene* scene = nullptr;
  const TPlayField* field = nullptr;  // never null once drawn: the sideways field is wider
};

class TSpellBackTexture : public TCharacter {
 public:
  static constexpr int FadeLength = 60;     // frames of a cross-fade: one second
  static constexpr uint8_t StillFrom = 19;  // scroll types from here on never move

  explicit TSpellBackTexture(const LayerContext& context) : context_(context) {}

  // Shows back picture `picture` (−1: nothing, at once) scrolling by `type` at opacity `alpha`
  // (0–255). A picture whose slot is empty also leaves the layer empty at once.
  void SetPicture(int picture, int type, int alpha);

  // Scrolls by the speed, then wraps the centre back into the main tile.
  void Move() override;
  // Queues the tiles that cover the screen; advances the cross-fade.
  void Draw() override;
  // Queues the same tiles as the last Draw without advancing the cross-fade (a paused frame).
  void DrawStill();

  int32_t LayerPicture = -1;     // back picture shown, −1 for none
  int32_t PreviousPicture = -1;  // picture shown before the last change, −1 for none
  uint8_t LayerAlpha = 0;
  uint8_t PreviousAlpha = 0;
  int32_t FadeFrames = 0;  // frames of cross-fade left
  int32_t TileWidth = 0;
  int32_t TileHeight = 0;
  uint8_t ScrollType = 0;

  // Round(part / 60 × alpha) with halves to even, computed exactly: the product is formed in
  // integers so an exact half is never nudged off by the division.
  [[nodiscard]] static uint8_t FadeAlpha(int part, uint8_t alpha);

 private:
  void drawLayer(bool advanceFade);
  void pushTile(TKitTexture* texture, float centreX, float centreY, uint8_t alpha) const;
  const LayerContext& context_;
};

// The three layers of the stage background, drawn 1, 2, 3 (later ones on top).
struct TMostBackGroundPicture {
  explicit TMostBackGroundPicture(const LayerContext& context)
      : Layer1(context), Layer2(context), Layer3(context) {}
  TSpellBackTexture Layer1;
  TSpellBackTexture Layer2;
  TSpellBackTexture Layer3;
};
