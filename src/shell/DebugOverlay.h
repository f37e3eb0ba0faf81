// The stage writer's debug overlay (F7 while a stage file or a practice plays; never in a ranked
// game): the script's TIME, the runner's mode, how many enemies, bullets, lasers and items are
// alive, what the frame's play update cost, and the hit circles of the ship, the bullets and the
// enemies over the field.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class PlayWorld;
class TGraphicsDevice;
class TKitTexture;
class TSXScene;
class TSXTextWriter;
class TTextureList;

class TDebugOverlay {
 public:
  TDebugOverlay(TGraphicsDevice& device, const TTextureList& textures);
  ~TDebugOverlay();
  TDebugOverlay(const TDebugOverlay&) = delete;
  TDebugOverlay& operator=(const TDebugOverlay&) = delete;

  bool Shown = false;

  // The play update of a frame is timed between these two.
  void UpdateStarting();
  void UpdateEnded();

  // The lines it shows for the world as it is (UTF-8), for tests and the drawing.
  [[nodiscard]] std::vector<std::string> Lines(const PlayWorld& world) const;
  // Queues the panel and the hit circles on top of what the frame queued so far.
  void Draw(TSXScene& scene, const PlayWorld& world);

 private:
  TGraphicsDevice& Device;
  const TTextureList& Textures;
  std::unique_ptr<TSXTextWriter> Writer;
  std::vector<std::unique_ptr<TKitTexture>> Pictures;
  std::chrono::steady_clock::time_point Started;
  double UpdateMicroseconds = 0;
};
