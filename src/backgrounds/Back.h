// The stage background: owns the one scene that every sprite of the game is queued into, the 3-D
// corridor of a stage (11 copies of one mesh flowing toward the camera), and the three scrolling
// picture layers. Each play frame calls UpdateAndDrawLayers; every frame ends with PresentFrame.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "backgrounds/SpellBackTexture.h"
#include "platform/Graphics.h"

class TTextureList;

// The three set-ups of the 3-D background, chosen by the stage type.
enum class BackgroundSetup { A, B, C };

struct BackgroundSetupFiles {
  const char* mesh;     // relative to the data root
  const char* texture;  // white is transparent
};

class TBackGround {
  // First, so that they exist before the layers that refer to them.
  TGraphicsDevice& device_;
  std::string dataRoot_;
  LayerContext layerContext_;  // kept current by ResetScene

 public:
  static constexpr int CopyCount = 11;

  // textures is the game's picture table, read by the layers; field tells them the shot mode.
  // dataRoot is the folder that holds "data/"; left empty, it is the picture table's (or the
  // working directory without a table).
  TBackGround(TGraphicsDevice& device, TTextureList* textures, const TPlayField& field,
              std::string dataRoot = {});
  ~TBackGround();
  TBackGround(const TBackGround&) = delete;
  TBackGround& operator=(const TBackGround&) = delete;

  // Replaces the scene by a fresh, empty "Scene2" without camera or lights, and takes the 3-D
  // copies out of the frame tree so an earlier stage's corridor is no longer drawn.
  void ResetScene();

  // Loads and places the 3-D background of set-up A, B or C; AnimationFrame := 0. Variant is
  // left to the caller (see PrepareForGameType).
  void SetupVariant(BackgroundSetup setup);

  // The stage-start step for a stage type: 0, 1 → A (Variant 1); 2, 3 → C (Variant 3);
  // 4, 5 → B (Variant 2); any other type → ResetScene with Variant unchanged.
  void PrepareForGameType(int gameType);

  // Per play frame: animates the 3-D background by Variant unless the stage is in its adventure
  // scene, then moves and draws Layer1, Layer2, Layer3.
  void UpdateAndDrawLayers(bool adventureMode);
  // A paused frame: the layers drawn as they stand; nothing moves, fades or animates.
  void DrawLayersStill();

  // Ends a frame: begin, clear to black (and the depth buffer in full screen), render the scene
  // with everything queued, let the platform handle pending window messages (pumpMessages, when
  // given), end, present.
  void PresentFrame(const std::function<void()>& pumpMessages = {});

  [[nodiscard]] static BackgroundSetupFiles FilesFor(BackgroundSetup setup);

  std::unique_ptr<TSXScene> Scene;
  TMostBackGroundPicture Layers;
  std::unique_ptr<TSXFrame> RootFrame;
  std::array<std::unique_ptr<TSXFrame>, CopyCount> Copies;  // null until a set-up
  std::unique_ptr<TSXFrame> CameraFrame;
  std::unique_ptr<TSXMesh> Mesh;
  std::unique_ptr<TSXLightGroup> Lights;
  int AnimationFrame = 0;  // the fast-forwarding frame loop adds 1 per extra update
  int Variant = 0;         // 1, 2, 3 animate; 0 = none (set on stage unload)

  [[nodiscard]] TKitTexture* CopyTexture(int i) const { return copyTextures_[size_t(i)].get(); }
  // The device the scene is drawn on; text writers made for the scene's pictures use it.
  [[nodiscard]] TGraphicsDevice& Device() const { return device_; }

 private:
  void freeCopies();
  void animateRow(int step);  // variants 1 and 3
  void animateRolling();      // variant 2

  std::array<std::unique_ptr<TKitTexture>, CopyCount> copyTextures_;
  // Corridor pictures that could not be loaded: named once, not read again by every copy and stage.
  std::set<std::string> unreadableTextures_;
};
