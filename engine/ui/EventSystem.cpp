/*
 * Routes pointer input to component handlers by a hit test over the scene and a lookup from the
 * object hit towards the root. PointerDown stores the object hit and a drag target, PointerMove
 * drives the drag once the threshold is crossed, and PointerUp either ends the drag or tries the
 * click. The state is static, so one pointer is followed at a time, and its objects are kept as
 * Refs, so one destroyed between events reads as null. data_ stays in screen pixels; positions
 * become canvas points just for hit tests.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {

// Returns the nearest usable Handler on `object` or above it, and through `owner` the object that
// carries it. `owner` is left untouched when nothing is found, so callers preset it to null. A
// null `object` finds nothing, which lets callers pass an expired Ref's pointer straight in.
template <class Handler>
Handler* FindHandler(GameObject* object, GameObject** owner = nullptr) {
    for (GameObject* o = object; o; o = o->parent()) {
        for (const auto& component : o->components()) {
            if (!component->isActiveAndEnabled() || component->IsDestroyPending()) {
                continue;
            }
            if (auto* handler = component->As<Handler>()) {
                if (owner) {
                    *owner = o;
                }
                return handler;
            }
        }
    }
    return nullptr;
}

// The topmost raycast target under `point` in this subtree: the last one in drawing order
// (depth-first, later siblings on top). Children are searched last-first and the search stops at
// the first hit; each object's transform is built once from its parent's, not again from the
// root for every object.
GameObject* TopmostHit(GameObject* object, const Affine* parentToCanvas, Vec2 point) {
    if (!object->activeSelf() || object->IsDestroyPending()) {
        return nullptr;
    }
    for (const auto& component : object->components()) {
        // A group that lets rays through, or a mask that does not hold the point, rules out the
        // whole subtree, so this comes before the children are searched.
        if (auto* group = component->As<CanvasGroup>();
            group && group->enabled() && !group->blocksRaycasts()) {
            return nullptr;
        }
        if (auto* mask = component->As<RectMask>();
            mask && mask->enabled() && !object->transform().CanvasBounds().Contains(point)) {
            return nullptr;
        }
    }
    const Affine local = object->transform().LocalToParent();
    const Affine toCanvas = parentToCanvas ? *parentToCanvas * local : local;
    const auto& children = object->children();
    // Children are drawn over their parent, so they are asked before the object's own graphic.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (GameObject* hit = TopmostHit(*child, &toCanvas, point)) {
            return hit;
        }
    }
    for (const auto& component : object->components()) {
        auto* graphic = component->As<Graphic>();
        if (graphic && graphic->enabled() && graphic->raycastTarget()) {
            // The point is brought into the object's own space, so the test holds for rotated and
            // scaled objects too. The first raycast graphic decides, as graphics on one object
            // share its rectangle.
            return object->transform().rect().Contains(toCanvas.Inverse().Apply(point)) ? object
                                                                                        : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

GameObject* EventSystem::HitTest(const World& world, Vec2 canvasPoint) {
    const auto& roots = world.RootObjects();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        if (GameObject* hit = TopmostHit(*root, nullptr, canvasPoint)) {
            return hit;
        }
    }
    return nullptr;
}

EventSystem::Touch EventSystem::TouchAt(Vec2 screenPosition) {
    Touch touch;
    touch.onScreen = screenPosition.x >= 0 && screenPosition.y >= 0 &&
                     screenPosition.x <= static_cast<float>(Application::ScreenWidth()) &&
                     screenPosition.y <= static_cast<float>(Application::ScreenHeight());
    if (!touch.onScreen) {
        return touch;
    }
    touch.hit = HitTest(World::Current(), CanvasScaler::ScreenToCanvas(screenPosition));
    if (touch.hit) {
        FindHandler<IPointerClickHandler>(touch.hit, &touch.clicked);
    }
    return touch;
}

Vec2 EventSystem::ScreenCentre(const GameObject& object) {
    const RectTransform& transform = object.transform();
    const Rect r = transform.rect();
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    return CanvasScaler::CanvasToScreen(transform.LocalToCanvas().Apply(centre));
}

bool EventSystem::ReachesCentre(const GameObject& object) {
    const Touch touch = TouchAt(ScreenCentre(object));
    // A hit on a child such as a label still counts when the lookup climbs to this object; a
    // cover, or a child with its own click handler, does not.
    return touch.clicked == &object;
}

GameObject* EventSystem::HeldObject() {
    GameObject* pressObject = pressObject_.get();
    if (!pressed_ || dragging_ || !pressObject) {
        return nullptr;
    }
    GameObject* owner = nullptr;
    if (!FindHandler<IPointerClickHandler>(pressObject, &owner)) {
        return nullptr;
    }
    GameObject* over = HitTest(World::Current(), CanvasScaler::ScreenToCanvas(data_.position));
    GameObject* overOwner = nullptr;
    // Owners are compared, not the objects hit, so sliding from a button's label to its background
    // keeps it held.
    if (!over || !FindHandler<IPointerClickHandler>(over, &overOwner) || overOwner != owner) {
        return nullptr;
    }
    return owner;
}

void EventSystem::PointerDown(Vec2 screenPosition) {
    // A press that arrives without a release in between first ends the old one at its last
    // position, so its handlers still get their closing events.
    if (pressed_) {
        PointerUp(data_.position);
    }
    pressed_ = true;
    dragging_ = false;
    data_ = {screenPosition, screenPosition, {}};
    GameObject* hit = HitTest(World::Current(), CanvasScaler::ScreenToCanvas(screenPosition));
    pressObject_ = hit;
    dragObject_ = nullptr;
    if (!hit) {
        return;
    }
    if (auto* handler = FindHandler<IPointerDownHandler>(hit)) {
        handler->OnPointerDown(data_);
    }
    GameObject* dragOwner = nullptr;
    // An object that handles just the end of a drag is a target too, but a drag handler further up
    // wins over it.
    if (FindHandler<IDragHandler>(hit, &dragOwner) ||
        FindHandler<IEndDragHandler>(hit, &dragOwner)) {
        dragObject_ = dragOwner;
    }
}

void EventSystem::PointerMove(Vec2 screenPosition) {
    if (!pressed_) {
        return;
    }
    // The delta must be taken before the position is overwritten: from 100 to 104 gives 4, the
    // other way round 0.
    data_.delta = screenPosition - data_.position;
    data_.position = screenPosition;
    GameObject* dragObject = dragObject_.get();
    // Without a drag target dragging_ stays false, so a release over the pressed handler still
    // clicks however far the pointer went.
    if (!dragObject) {
        return;
    }
    if (!dragging_) {
        const Vec2 moved = data_.position - data_.pressPosition;
        // Measured from the press point, so slow movement adds up: three moves of 4 pixels in a
        // line make 12 and start the drag, though none reaches 10 alone.
        if (std::hypot(moved.x, moved.y) < kDragThresholdPixels) {
            return;
        }
        dragging_ = true;
        if (auto* handler = FindHandler<IBeginDragHandler>(dragObject)) {
            handler->OnBeginDrag(data_);
        }
    }
    // The Ref is read again because OnBeginDrag may have destroyed the object or called Cancel.
    if (auto* handler = FindHandler<IDragHandler>(dragObject_.get())) {
        handler->OnDrag(data_);
    }
}

void EventSystem::PointerUp(Vec2 screenPosition) {
    if (!pressed_) {
        return;
    }
    // The last stretch of movement is delivered first; it can itself cross the threshold and turn
    // this release into the end of a drag.
    if (screenPosition != data_.position) {
        PointerMove(screenPosition);
    }
    // Cleared before the handlers run, so IsPressed and HeldObject already report no press to
    // them.
    pressed_ = false;
    data_.delta = {};
    GameObject* pressObject = pressObject_.get();
    if (pressObject) {
        if (auto* handler = FindHandler<IPointerUpHandler>(pressObject)) {
            handler->OnPointerUp(data_);
        }
    }
    if (dragging_) {
        if (auto* handler = FindHandler<IEndDragHandler>(dragObject_.get())) {
            handler->OnEndDrag(data_);
        }
    } else if (pressObject) {
        // A click needs the release over the same handler that was pressed.
        GameObject* upHit = HitTest(World::Current(), CanvasScaler::ScreenToCanvas(screenPosition));
        auto* pressed = FindHandler<IPointerClickHandler>(pressObject);
        if (pressed && upHit && FindHandler<IPointerClickHandler>(upHit) == pressed) {
            pressed->OnPointerClick(data_);
        }
    }
    dragging_ = false;
    pressObject_ = nullptr;
    dragObject_ = nullptr;
}

// Drops the press without any up, end-drag or click event; a PointerUp that follows returns at
// once.
void EventSystem::Cancel() {
    pressed_ = false;
    dragging_ = false;
    pressObject_ = nullptr;
    dragObject_ = nullptr;
}

}  // namespace engine
