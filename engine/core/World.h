#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;

// Owns every live object and runs the lifecycle phases in creation order. Structural changes
// (destruction, scene loads) wait for the end of the frame so no list changes while it is walked.
class World {
public:
    static World& Current();

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    Scene* activeScene() const { return activeScene_; }
    Scene* persistentScene() { return &persistentScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }

    // While building, Awake is held back; EndBuild runs it for every held component in creation
    // order.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return building_; }

    // Each phase walks only the components that take part in it, in creation order: Start those
    // not started yet, each update those whose class defines it, routines those running any.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void FlushDestroyed();
    // Real seconds until the soonest routine of any component can resume (infinity with none
    // waiting on time).
    double SecondsUntilRoutineDue() const;
    void NotifyPause(bool paused);
    void NotifyQuit();

    // Destroys every object of `scene` now, OnDestroy first for all, then frees them.
    void UnloadScene(const Scene* scene);
    void Clear();

    // Roots in sibling order: the order they are drawn in.
    const std::vector<GameObject*>& RootObjects() const { return roots_; }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // The first live object with this name in creation order (active or not).
    GameObject* FindObject(std::string_view name) const;
    // Every object of this name, in creation order, without looking at the others; those
    // destroyed this frame are still there (IsDestroyPending) until the frame ends.
    const std::vector<GameObject*>& ObjectsNamed(std::string_view name) const;
    GameObject* FindPath(std::string_view path) const;

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* component);
    void HoldRoutines(Component* component);
    static bool CreatedBefore(const Component* a, const Component* b);
    void CallAwake(Component* component);
    void Activated(Component* component);
    void Deactivated(Component* component);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    template <class Phase>
    void ForEachLive(const std::vector<Component*>& walked, Phase phase, bool requireStarted);
    void DestroyNow(std::vector<GameObject*> objects, std::vector<Component*> components);
    void Index(GameObject* object);
    void Unindex(GameObject* object);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order
    // Those whose class defines the phase, in creation order.
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> unstarted_;
    std::vector<Component*> routineHolders_;  // may be running routines
    std::vector<Component*> heldAwake_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextObjectOrder_ = 1;
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
    bool building_ = false;
    Scene persistentScene_{-1, "DontDestroyOnLoad"};
    Scene* activeScene_ = nullptr;
};

}  // namespace engine
