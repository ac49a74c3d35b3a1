/*
 * Computes where a rectangle lies from its anchors, pivot, offset and size, relative to its parent
 * or, for a root, to the canvas. Nothing derived is cached: size, position and matrices are worked
 * out on each call by walking up the parents, so a change above shows at once. Setters store the
 * inputs and request a redraw. Bounds and hit tests combine the local rectangle with the matrix to
 * the canvas.
 */
#include "engine/core/RectTransform.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Redraw.h"

namespace engine {

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Redraw::Request();
}
void RectTransform::SetPivot(Vec2 pivot) {
    pivot_ = pivot;
    Redraw::Request();
}
void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition_ = position;
    Redraw::Request();
}
void RectTransform::SetSizeDelta(Vec2 size) {
    sizeDelta_ = size;
    Redraw::Request();
}
void RectTransform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    Redraw::Request();
}
void RectTransform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Redraw::Request();
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    Redraw::Request();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    // Insets become a negative size beyond the full-parent anchors, and the centre shifts by half
    // their difference. In a parent 1000 wide, left 10 and right 30 give size 960 and offset -10,
    // so the edges land at 10 and 970.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    anchoredPosition_ = {(left - right) / 2, (bottom - top) / 2};
    Redraw::Request();
}

Vec2 RectTransform::CanvasSize() {
    const float width = static_cast<float>(Application::ScreenWidth());
    const float height = static_cast<float>(Application::ScreenHeight());
    // Without a usable screen size the reference stands in, which also keeps the divisions below
    // from dividing by zero.
    if (!(width > 0) || !(height > 0)) {
        return {kCanvasWidth, kCanvasHeight};
    }
    // Scaled so the reference just fits; the other side takes what the screen has left.
    if (width * kCanvasHeight > height * kCanvasWidth) {
        // A 1600 x 1200 screen is wider than the reference, so the canvas becomes 2560 x 1920.
        return {kCanvasHeight * width / height, kCanvasHeight};
    }
    // A 1000 x 2000 screen is taller, so the canvas becomes 1080 x 2160.
    return {kCanvasWidth, kCanvasWidth * height / width};
}

Vec2 RectTransform::ParentSize() const {
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform().size() : CanvasSize();
}

Vec2 RectTransform::ParentRectMin() const {
    const GameObject* parent = owner_.parent();
    if (!parent) {
        // The canvas has its origin at the lower-left corner, whereas a parent's local origin is
        // its pivot.
        return {0, 0};
    }
    const Rect r = parent->transform().rect();
    return {r.x, r.y};
}

// With both anchors equal the span is zero and sizeDelta is the whole size; with anchors apart the
// size follows the parent.
Vec2 RectTransform::size() const {
    const Vec2 parentSize = ParentSize();
    return {(anchorMax_.x - anchorMin_.x) * parentSize.x + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * parentSize.y + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    // A 100 x 40 rectangle with pivot (0.5, 0) starts at (-50, 0).
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
    const Vec2 parentSize = ParentSize();
    const Vec2 origin = ParentRectMin();
    const Vec2 lo = origin + anchorMin_ * parentSize;
    const Vec2 hi = origin + anchorMax_ * parentSize;
    // The pivot picks the point between the anchors, per axis. Under a canvas 1080 wide, anchors 0
    // and 1 with pivot 0.25 give x = 270.
    return lo + (hi - lo) * pivot_;
}

Vec3 RectTransform::localPosition() const {
    const Vec2 p = AnchorReference() + anchoredPosition_;
    return {p.x, p.y, localZ_};
}

void RectTransform::SetLocalPosition(Vec3 position) {
    // Inverts localPosition for the current anchors, pivot and parent size; changing any of these
    // later can move the object again.
    anchoredPosition_ = Vec2{position.x, position.y} - AnchorReference();
    localZ_ = position.z;
    Redraw::Request();
}

Affine RectTransform::LocalToParent() const {
    const Vec3 p = localPosition();
    // Scale applies first, then rotation, then translation, so both turn and grow the rectangle
    // about its pivot. The z scale plays no part.
    return Affine::Translate({p.x, p.y}) * Affine::RotateDegrees(localRotation_) *
           Affine::Scale({localScale_.x, localScale_.y});
}

Affine RectTransform::LocalToCanvas() const {
    const GameObject* parent = owner_.parent();
    const Affine local = LocalToParent();
    // The parent's matrix goes on the left because it must act after the local one.
    return parent ? parent->transform().LocalToCanvas() * local : local;
}

Vec3 RectTransform::position() const {
    const GameObject* parent = owner_.parent();
    const Vec3 local = localPosition();
    if (!parent) {
        return local;
    }
    const Vec2 p = parent->transform().LocalToCanvas().Apply({local.x, local.y});
    // Only x and y pass through the parents; z stays the local value.
    return {p.x, p.y, local.z};
}

void RectTransform::SetPosition(Vec3 position) {
    const GameObject* parent = owner_.parent();
    if (!parent) {
        SetLocalPosition(position);
        return;
    }
    // The parent's inverse turns the canvas point into parent space, which is what
    // SetLocalPosition expects.
    const Vec2 p = parent->transform().LocalToCanvas().Inverse().Apply({position.x, position.y});
    SetLocalPosition({p.x, p.y, position.z});
}

namespace {

// The upright box around all four mapped corners, since rotation or a negative scale can make any
// corner the extreme one. A 100 x 40 rectangle turned by 90 degrees gives a box about 40 x 100.
Rect BoundsOf(const Rect& r, const Affine& toCanvas) {
    const Vec2 corners[] = {toCanvas.Apply({r.x, r.y}), toCanvas.Apply({r.x + r.width, r.y}),
                            toCanvas.Apply({r.x, r.y + r.height}),
                            toCanvas.Apply({r.x + r.width, r.y + r.height})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

Rect RectTransform::CanvasBounds() const {
    return BoundsOf(rect(), LocalToCanvas());
}

Rect RectTransform::LayoutBounds() const {
    const GameObject* parent = owner_.parent();
    const Vec3 p = localPosition();
    // Only the object's own rotation and scale are dropped; those of its ancestors still come in
    // through the parent's matrix.
    const Affine local = Affine::Translate({p.x, p.y});
    return BoundsOf(rect(), parent ? parent->transform().LocalToCanvas() * local : local);
}

bool RectTransform::ContainsCanvasPoint(Vec2 point) const {
    // Testing in local space follows the rotated shape itself, where CanvasBounds would also
    // accept the empty corners of its box.
    return rect().Contains(LocalToCanvas().Inverse().Apply(point));
}

}  // namespace engine
