#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class RectTransform;

// Behaviour attached to a GameObject. Lifecycle guarantees:
// - Awake runs once, when the component is created on an active object; for the components of a
//   scene being loaded, after the whole scene is built, in creation order. A component on an
//   inactive object gets Awake when the object is first activated.
// - Start runs once, at the beginning of the first frame in which the component is active and
//   enabled, before its first FixedUpdate and Update; all pending Starts run in creation order.
// - FixedUpdate runs every 0.02 s of game time (zero or more times a frame), Update once a frame,
//   then routines are resumed, then LateUpdate.
// - OnDestroy runs at the end of the frame in which Destroy was called (or when its scene is
//   unloaded), for components that had their Awake; the component is freed right after, its
//   routines with it.
// - OnActivatedAgain runs when SetActive(true) is called on the object while it is already
//   active (for awoken, enabled components): a component playing an exit before it deactivates
//   the object takes it as the call to stay.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    RectTransform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // This component as a T, or null. Of a final class the component's exact class, noted when
    // it was added, tells at once; of any other, a cast does.
    template <class T>
    T* As();
    template <class T>
    const T* As() const;

    // Runs `routine` now up to its first wait; the frame loop resumes it from then on.
    void StartCoroutine(Task routine);
    void StopAllCoroutines();
    std::size_t RunningCoroutineCount() const {
        return routines_.size() + startedWhileStepping_.size();
    }
    // Real seconds until the soonest of its routines can resume (infinity with none waiting on
    // time).
    double SecondsUntilRoutineDue() const;

    // The per-frame phases a class of component defines: the world walks each phase only over
    // the components whose class defines it, so an idle frame's dozens of fixed steps do not
    // call every component's empty body. A phase counts as defined unless the class plainly
    // inherits Component's own (one it declares private or protected counts as defined).
    enum Phase : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    static constexpr std::uint8_t kEveryPhase = kFixedUpdate | kUpdate | kLateUpdate;
    template <class T>
    static constexpr std::uint8_t PhasesOf();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnActivatedAgain() {}

private:
    friend class GameObject;
    friend class World;

    void StepCoroutines();

    // One address per class, the exact class a component was added as; never read, and not
    // const, so that no two can be merged into one.
    template <class T>
    static inline char classKey_ = 0;

    GameObject* gameObject_ = nullptr;
    const void* class_ = nullptr;
    std::uint64_t creationOrder_ = 0;
    std::uint8_t phases_ = kEveryPhase;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool stepping_ = false;
    bool stopRequested_ = false;
    bool holdsRoutines_ = false;  // in the world's list of those running routines
    std::vector<Task> routines_;
    std::vector<Task> startedWhileStepping_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
constexpr std::uint8_t Component::PhasesOf() {
    using Empty = void (Component::*)();
    std::uint8_t phases = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Empty>; }) {
        phases |= kFixedUpdate;
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Empty>; }) {
        phases |= kUpdate;
    }
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Empty>; }) {
        phases |= kLateUpdate;
    }
    return phases;
}

template <class T>
T* Component::As() {
    if constexpr (std::is_final_v<T>) {
        return class_ == &classKey_<std::remove_cv_t<T>> ? static_cast<T*>(this) : nullptr;
    } else {
        return dynamic_cast<T*>(this);
    }
}

template <class T>
const T* Component::As() const {
    return const_cast<Component*>(this)->As<const T>();
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
