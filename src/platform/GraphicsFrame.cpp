// The 3-D frame tree: each frame a rigid transform relative to its parent, in the row-vector,
// left-handed form of the game's data. Also the matrix helpers the tree and the back end share.
#include <algorithm>

#include "platform/Graphics.h"
#include "platform/GraphicsMath.h"

namespace sxmath {

// Builds a tree of frames, each holding one local matrix, and gives the inverse and projection
// matrices used with it. A frame's place in the world is worked out on demand by multiplying local
// matrices up the parent chain, so nothing is cached or needs refreshing. The setters take values
// in any frame's space, carry them to world space, then through the inverse of the parent's world
// matrix into the local one. Parents own their children: deleting a frame deletes its whole
// subtree.
SXMatrix Inverse(const SXMatrix& src) {
  const auto& m = src.m;
  std::array<float, 16> inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // The first row's cofactors are already in inv[0], inv[4], inv[8] and inv[12], so the
  // determinant costs four products.
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  SXMatrix r;
  // Covers a determinant that overflowed or picked up a NaN as well as zero; r is still the
  // identity here.
  if (det == 0 || !std::isfinite(det)) return r;
  for (int i = 0; i < 16; ++i) r.m[size_t(i)] = inv[size_t(i)] / det;
  return r;
}

SXMatrix Perspective(float farZ, float nearZ, float aspect, float fieldOfView) {
  const float yScale = 1.0f / std::tan(fieldOfView * 0.5f);
  const float xScale = aspect * yScale;
  const float depth = farZ - nearZ;
  SXMatrix p;
  p.m.fill(0);
  p.at(0, 0) = xScale;
  p.at(1, 1) = yScale;
  // With near 1 and far 3 the terms are 2 and -3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3 = 1.
  // Equal planes leave both terms zero instead of dividing by zero.
  if (depth != 0) {
    p.at(2, 2) = (farZ + nearZ) / depth;
    p.at(3, 2) = -2.0f * farZ * nearZ / depth;
  }
  p.at(2, 3) = 1;  // w = view z: the left-handed divide
  return p;
}

}  // namespace sxmath

using namespace sxmath;

TSXFrame::TSXFrame(TSXFrame* parent) : parent_(parent) {
  // The parent will delete this pointer, so a frame with a parent must come from new and have no
  // other owner.
  if (parent_) parent_->children_.push_back(this);
}

TSXFrame::~TSXFrame() {
  // Children die with their parent; they must not try to detach from a parent being destroyed.
  for (TSXFrame* child : children_) {
    child->parent_ = nullptr;
    delete child;
  }
  // A child deleted before its parent takes itself off the list, or the parent would delete it
  // again.
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

SXMatrix TSXFrame::WorldMatrix() const {
  SXMatrix world = local_;
  // Row vectors apply the leftmost matrix first, so each ancestor multiplies on the right, nearest
  // first.
  for (const TSXFrame* p = parent_; p; p = p->parent_) world = Multiply(world, p->local_);
  return world;
}

namespace {
// A null frame stands for world space itself.
SXMatrix WorldOf(const TSXFrame* frame) {
  return frame ? frame->WorldMatrix() : SXMatrix{};
}
}  // namespace

void TSXFrame::SetPosition(TSXFrame* relative, SXVector v) {
  // For a parent moved to (10, 0, 0) and a null relative, v = (11, 0, 0) is stored as (1, 0, 0).
  // Passing the frame itself as relative moves it along its own axes.
  const SXVector world = TransformPoint(v, WorldOf(relative));
  const SXVector local = TransformPoint(world, Inverse(WorldOf(parent_)));
  local_.at(3, 0) = local.x;
  local_.at(3, 1) = local.y;
  local_.at(3, 2) = local.z;
}

void TSXFrame::SetOrientation(TSXFrame* relative, SXVector direction, SXVector up) {
  const SXMatrix toWorld = WorldOf(relative);
  const SXMatrix toParent = Inverse(WorldOf(parent_));
  // Normalized only after both transforms, since a scaled frame changes the length.
  SXVector z = Normalize(TransformDirection(TransformDirection(direction, toWorld), toParent));
  const SXVector upParent = TransformDirection(TransformDirection(up, toWorld), toParent);
  if (Length(z) == 0) return;  // no direction: keep the old orientation
  SXVector x = Normalize(Cross(upParent, z));
  // A zero up vector also ends here.
  if (Length(x) == 0) {
    // Up parallel to the direction: any perpendicular will do; pick one that is stable.
    x = Normalize(Cross(std::fabs(z.y) < 0.9f ? SXVector{0, 1, 0} : SXVector{1, 0, 0}, z));
  }
  // Up need not be perpendicular to the direction: up (0, 1, 1) with z (0, 0, 1) gives x (1, 0, 0)
  // and y (0, 1, 0).
  const SXVector y = Cross(z, x);
  const SXVector rows[3] = {x, y, z};
  // Replaces the three axis rows, dropping any scale they held; the position in row 3 stays.
  for (int r = 0; r < 3; ++r) {
    local_.at(r, 0) = rows[r].x;
    local_.at(r, 1) = rows[r].y;
    local_.at(r, 2) = rows[r].z;
    local_.at(r, 3) = 0;
  }
}

// Relative to the parent, not the world, as are the two getters below.
SXVector TSXFrame::Position() const {
  return {local_.at(3, 0), local_.at(3, 1), local_.at(3, 2)};
}
SXVector TSXFrame::Direction() const {
  return {local_.at(2, 0), local_.at(2, 1), local_.at(2, 2)};
}
// After SetOrientation this is the squared-up y axis, which can differ from the up vector passed
// in.
SXVector TSXFrame::Up() const {
  return {local_.at(1, 0), local_.at(1, 1), local_.at(1, 2)};
}
