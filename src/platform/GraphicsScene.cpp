// The scene: projection, viewport, camera and lights for the 3-D tree, and the two quad queues
// that every sprite of the game goes through.
#include <bit>
#include <limits>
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

namespace {

// Bitwise equality: the corners rebuilt from a shape must be the very floats that were pushed
// (−0 and +0 differ, a NaN is never rebuilt from another).
bool Same(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool TurnedAboutAnchor(const std::array<QuadVertex, 4>& c) {
  return Same(c[3].x, -c[0].x) && Same(c[3].y, -c[0].y) && Same(c[2].x, -c[1].x) && Same(c[2].y, -c[1].y);
}

bool UprightBox(const std::array<QuadVertex, 4>& c) {
  return Same(c[0].x, c[2].x) && Same(c[1].x, c[3].x) && Same(c[0].y, c[1].y) && Same(c[2].y, c[3].y);
}

bool Compact(const std::array<QuadVertex, 4>& c) {
  const uint32_t colour = c[0].colour;
  if (c[1].colour != colour || c[2].colour != colour || c[3].colour != colour) return false;
  // An upright texture rectangle: left corners share u, top corners share v.
  const bool uprightTexture =
      Same(c[0].u, c[2].u) && Same(c[1].u, c[3].u) && Same(c[0].v, c[1].v) && Same(c[2].v, c[3].v);
  return uprightTexture && (TurnedAboutAnchor(c) || UprightBox(c));
}

}  // namespace

QuadShape::QuadShape(const std::array<QuadVertex, 4>& c) {
  if (!Compact(c)) {
    kind_ = Free;
    d_.corners = new std::array<QuadVertex, 4>(c);
    return;
  }
  colour_ = c[0].colour;
  d_.fit.uv[0] = c[0].u;
  d_.fit.uv[1] = c[0].v;
  d_.fit.uv[2] = c[3].u;
  d_.fit.uv[3] = c[3].v;
  kind_ = TurnedAboutAnchor(c) ? Turned : Box;
  const size_t second = kind_ == Turned ? 1 : 3;  // top-right, or bottom-right for a box
  d_.fit.a[0] = c[0].x;
  d_.fit.a[1] = c[0].y;
  d_.fit.a[2] = c[second].x;
  d_.fit.a[3] = c[second].y;
}

QuadShape::QuadShape(const QuadShape& other) : kind_(other.kind_), colour_(other.colour_), d_(other.d_) {
  if (kind_ == Free) d_.corners = new std::array<QuadVertex, 4>(*other.d_.corners);
}

QuadShape& QuadShape::operator=(const QuadShape& other) {
  if (this != &other) *this = QuadShape(other);
  return *this;
}

QuadShape& QuadShape::operator=(QuadShape&& other) noexcept {
  if (this != &other) {
    if (kind_ == Free) delete d_.corners;
    kind_ = other.kind_;
    colour_ = other.colour_;
    d_ = other.d_;
    other.kind_ = Box;
  }
  return *this;
}

void QuadShape::deleteCorners() {
  delete d_.corners;
}

QuadVertex QuadShape::operator[](size_t k) const {
  if (kind_ == Free) return (*d_.corners)[k];
  const bool right = (k & 1) != 0, bottom = (k & 2) != 0;
  QuadVertex out;
  out.colour = colour_;
  out.u = d_.fit.uv[right ? 2 : 0];
  out.v = d_.fit.uv[bottom ? 3 : 1];
  if (kind_ == Turned) {
    // Bottom corners mirror the top ones: bottom-left = −top-right, bottom-right = −top-left.
    const size_t top = (right != bottom) ? 2 : 0;
    out.x = bottom ? -d_.fit.a[top] : d_.fit.a[top];
    out.y = bottom ? -d_.fit.a[top + 1] : d_.fit.a[top + 1];
  } else {
    out.x = d_.fit.a[right ? 2 : 0];
    out.y = d_.fit.a[bottom ? 3 : 1];
  }
  return out;
}

static_assert(sizeof(QueuedQuad) <= 64, "a queued quad stays within one cache line");

void TSXScene::PushQuad(float anchorX, float anchorY, const std::array<QuadVertex, 4>& vertices, float z,
                        bool screenSpace, bool bilinear, int blend, TKitTexture* texture) {
  if (!texture) return;
  PushQuad(anchorX, anchorY, QuadShape(vertices), z, screenSpace, bilinear, blend, texture);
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
