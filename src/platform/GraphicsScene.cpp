// The scene: projection, viewport, camera and lights for the 3-D tree, and the two quad queues
// that every sprite of the game goes through.
#include <utility>

#include "platform/Graphics.h"

TSXScene::TSXScene(TGraphicsDevice* device, std::string name) : device_(device), name_(std::move(name)) {}

TSXScene::~TSXScene() = default;

void TSXScene::SetProjection(float far, float near, float aspectRatio, float fieldOfViewRadians) {
  farZ = far;
  nearZ = near;
  aspect = aspectRatio;
  fieldOfView = fieldOfViewRadians;
}

void TSXScene::SetViewport(int x, int y, int width, int height) {
  viewportX = x;
  viewportY = y;
  viewportWidth = width;
  viewportHeight = height;
}

void TSXScene::PushQuad(float anchorX, float anchorY, const std::array<QuadVertex, 4>& vertices, float z,
                        bool screenSpace, bool bilinear, int blend, TKitTexture* texture) {
  if (!texture) return;
  (screenSpace ? screenQueue_ : worldQueue_)
      .push_back(QueuedQuad{anchorX, anchorY, vertices, z, screenSpace, bilinear, blend, texture});
}

void TSXScene::Render(TSXFrame* root) {
  if (device_) device_->RenderScene(*this, root);
  DiscardQueued();
}

void TSXScene::DiscardQueued() {
  // clear() keeps the capacity: a busy frame does not reallocate the next one.
  screenQueue_.clear();
  worldQueue_.clear();
  keptPictures_.clear();
}

void TSXScene::KeepUntilRendered(std::unique_ptr<TKitTexture> picture) {
  if (!picture || (screenQueue_.empty() && worldQueue_.empty())) return;
  keptPictures_.push_back(std::move(picture));
}

void ReplacePicture(TSXScene* scene, std::unique_ptr<TKitTexture>& slot,
                    std::unique_ptr<TKitTexture> picture) {
  std::unique_ptr<TKitTexture> old = std::exchange(slot, std::move(picture));
  if (scene) scene->KeepUntilRendered(std::move(old));
}
