#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class GameObject;
class World;

// Turns pointer input (screen pixels) into events on the objects under the pointer. The object
// hit is the last-drawn active graphic with raycastTarget whose rectangle holds the point,
// outside any canvas group that lets rays through; handlers are looked up from it towards the
// root. A press that moves further than the drag threshold becomes a drag and no longer clicks.
class EventSystem {
public:
    static constexpr float kDragThresholdPixels = 10;

    static void PointerDown(Vec2 screenPosition);
    static void PointerMove(Vec2 screenPosition);
    static void PointerUp(Vec2 screenPosition);
    static void Cancel();
    static bool IsPressed() { return pressed_; }
    // While a press could still click (not dragged, the pointer back over what it pressed): the
    // object whose click handler would take it, else null. Drawn as pressed.
    static GameObject* HeldObject();

    // The topmost raycast target under a canvas point, or null.
    static GameObject* HitTest(const World& world, Vec2 canvasPoint);

    // What a touch at a screen point would reach: the object hit and the object whose click
    // handler would take the click (either may be null). Off the screen a touch reaches nothing.
    struct Touch {
        bool onScreen = false;
        GameObject* hit = nullptr;
        GameObject* clicked = nullptr;
    };
    static Touch TouchAt(Vec2 screenPosition);
    // The centre of the object's rectangle on the screen.
    static Vec2 ScreenCentre(const GameObject& object);
    // True when a touch at the centre of the object's rectangle would click a handler on it. Keys
    // and automation use this to obey whatever covers the object, as a finger would.
    static bool ReachesCentre(const GameObject& object);

private:
    static inline bool pressed_ = false;
    static inline bool dragging_ = false;
    static inline PointerEventData data_;
    static inline Ref<GameObject> pressObject_;
    static inline Ref<GameObject> dragObject_;
};

}  // namespace engine
