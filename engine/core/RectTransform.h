#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Where an object sits in the reference canvas. Coordinates are canvas pixels with y up. As in
// common UI toolkits: the anchors are fractions of the parent's rectangle, the pivot is a
// fraction of this rectangle, `anchoredPosition` is the pivot's offset from the anchor reference
// point, and `sizeDelta` is the size beyond the anchors' span. Root objects sit in the canvas
// rectangle (0, 0)-CanvasSize().
class RectTransform {
public:
    // The reference canvas: what every layout is drawn for.
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;

    // The canvas on the current screen: the reference grown along one side to the screen's
    // proportions (a taller screen gets a taller canvas, a wider one a wider canvas), so that it
    // fills the screen and the reference always fits inside it. At least 1080 x 1920.
    static Vec2 CanvasSize();

    explicit RectTransform(GameObject& owner) : owner_(owner) {}

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec3 localScale() const { return localScale_; }
    float localRotation() const { return localRotation_; }  // degrees, counter-clockwise

    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 size);
    void SetLocalScale(Vec3 scale);
    void SetLocalRotation(float degrees);

    // Convenience: anchors and pivot at `anchor`, the pivot at `position` from it, size `size`.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    // Stretch over the parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    Vec2 size() const;           // the rectangle's size
    Rect rect() const;           // in local space: the pivot is the origin
    Vec3 localPosition() const;  // the pivot in the parent's local space
    void SetLocalPosition(Vec3 position);
    Vec3 position() const;  // the pivot in canvas space
    void SetPosition(Vec3 position);

    Affine LocalToParent() const;
    Affine LocalToCanvas() const;
    bool ContainsCanvasPoint(Vec2 point) const;
    // The rectangle's bounds on the canvas, as drawn: scales and rotations on the way included.
    Rect CanvasBounds() const;
    // The same as laid out: the object's own scale and rotation left out, so that a squash or a
    // spin of its own (a pressed look, a tween) does not change them.
    Rect LayoutBounds() const;

private:
    Vec2 ParentSize() const;
    Vec2 ParentRectMin() const;  // the parent rectangle's lower-left corner in parent space
    Vec2 AnchorReference() const;

    GameObject& owner_;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    float localZ_ = 0;
};

}  // namespace engine
