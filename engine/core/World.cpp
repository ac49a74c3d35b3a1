/*
 * Takes components through their life: registration, Awake, OnEnable, Start, the per-frame phases
 * and destruction. Register sorts each component into the lists of the phases it takes part in,
 * and the Run methods walk those lists. Destroy only marks and queues; FlushDestroyed does the
 * freeing, so it must not run while a list is being walked. The lists and the name index hold raw
 * pointers to what objects_ owns, so they have to be purged before an owner lets go.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Redraw.h"

namespace engine {

World& World::Current() {
    static World world;
    return world;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    // A child joins its parent's scene, even when another scene is active.
    Scene* scene = parent ? parent->scene() : activeScene_;
    auto object = std::make_unique<GameObject>(*this, std::move(name), scene);
    GameObject* raw = object.get();
    // Set before Index, which sorts by it.
    raw->order_ = nextObjectOrder_++;
    objects_.push_back(std::move(object));
    Index(raw);
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(raw);
    } else {
        roots_.push_back(raw);
    }
    Redraw::Request();
    return raw;
}

void World::AddRoot(GameObject* object) {
    roots_.push_back(object);
}

void World::RemoveRoot(GameObject* object) {
    std::erase(roots_, object);
}

// Appending in call order keeps every phase list sorted by creationOrder_, which the binary
// searches elsewhere in the class depend on.
void World::Register(Component* component) {
    // Counting starts at 1, so 0 marks a component that is not registered yet.
    component->creationOrder_ = nextOrder_++;
    components_.push_back(component);
    if (component->phases_ & Component::kFixedUpdate) {
        fixedUpdaters_.push_back(component);
    }
    if (component->phases_ & Component::kUpdate) {
        updaters_.push_back(component);
    }
    if (component->phases_ & Component::kLateUpdate) {
        lateUpdaters_.push_back(component);
    }
    unstarted_.push_back(component);
    // HoldRoutines turned away routines started before this point, as the component had no
    // creation order then.
    if (component->RunningCoroutineCount() > 0) {
        HoldRoutines(component);
    }
    if (building_) {
        heldAwake_.push_back(component);
    } else if (component->gameObject().activeInHierarchy()) {
        CallAwake(component);
    }
}

// Runs Awake at most once, then OnEnable if the component is still enabled, active and not marked
// for destruction; Awake itself may have changed any of these.
void World::CallAwake(Component* component) {
    if (component->awoken_ || component->IsDestroyPending()) {
        return;
    }
    // Set before the call, so that a nested activation from within Awake does not run Awake again.
    component->awoken_ = true;
    component->Awake();
    if (component->enabled_ && component->gameObject().activeInHierarchy() &&
        !component->IsDestroyPending()) {
        component->OnEnable();
    }
}

// Wakes a component whose object became active for the first time; one already awake just gets
// OnEnable. During a build nothing happens, since EndBuild does the waking.
void World::Activated(Component* component) {
    if (building_) {
        return;
    }
    if (!component->awoken_) {
        CallAwake(component);
    } else if (component->enabled_) {
        component->OnEnable();
    }
}

void World::Deactivated(Component* component) {
    // Without Awake there was no OnEnable, so there is nothing to undo.
    if (!component->awoken_) {
        return;
    }
    if (component->enabled_) {
        component->OnDisable();
    }
    component->StopAllCoroutines();
}

void World::BeginBuild() {
    building_ = true;
}

void World::EndBuild() {
    // Cleared first, and the list moved out, so that components registered by an Awake below wake
    // at once instead of growing the list being walked.
    building_ = false;
    auto held = std::move(heldAwake_);
    heldAwake_.clear();
    for (Component* component : held) {
        // A component on an inactive object is dropped from the held ones and wakes later through
        // Activated.
        if (component->gameObject().activeInHierarchy()) {
            CallAwake(component);
        }
    }
}

template <class Phase>
void World::ForEachLive(const std::vector<Component*>& walked, Phase phase, bool requireStarted) {
    // Index loop: components created during the walk are appended and wait for the next frame.
    const std::size_t count = walked.size();
    // The state is tested just before each call, because an earlier callback in the same walk may
    // have disabled or destroyed a later component.
    for (std::size_t i = 0; i < count && i < walked.size(); ++i) {
        Component* component = walked[i];
        if (component->IsDestroyPending() || !component->awoken_ ||
            (requireStarted && !component->started_) || !component->isActiveAndEnabled()) {
            continue;
        }
        phase(component);
    }
}

void World::RunStarts() {
    ForEachLive(
        unstarted_,
        [](Component* component) {
            if (!component->started_) {
                // Set before Start, so the component counts as started even while its Start is
                // still running.
                component->started_ = true;
                component->Start();
            }
        },
        false);
    // Removed after the walk to keep its indices valid. Components that are inactive or disabled
    // stay listed and are tried again in the next frame.
    std::erase_if(unstarted_, [](Component* component) { return component->started_; });
}

void World::RunFixedUpdate() {
    ForEachLive(
        fixedUpdaters_, [](Component* component) { component->FixedUpdate(); }, true);
}

void World::RunUpdate() {
    ForEachLive(
        updaters_, [](Component* component) { component->Update(); }, true);
}

void World::RunLateUpdate() {
    ForEachLive(
        lateUpdaters_, [](Component* component) { component->LateUpdate(); }, true);
}

void World::RunRoutines() {
    // By creation order rather than by index: a routine may start one on a component before or
    // after its own, which enters the list where it belongs. Those created during the walk wait
    // for the next frame.
    const std::uint64_t end = nextOrder_;
    // Below every creation order, so the first search finds the first holder.
    std::uint64_t after = 0;
    for (;;) {
        // Searched anew each time, as an insertion can invalidate iterators. With holders 3 and 7,
        // if the routine of 3 starts one on 5, the next search after 3 finds 5.
        const auto next = std::upper_bound(
            routineHolders_.begin(), routineHolders_.end(), after,
            [](std::uint64_t order, const Component* c) { return order < c->creationOrder_; });
        if (next == routineHolders_.end() || (*next)->creationOrder_ >= end) {
            break;
        }
        Component* component = *next;
        after = component->creationOrder_;
        // Being enabled is not required here: a disabled component's routines go on, while
        // deactivating its object stops them in Deactivated.
        if (!component->IsDestroyPending() && component->awoken_) {
            component->StepCoroutines();
        }
    }
    // Holders with nothing left to run leave after the walk; clearing the flag lets HoldRoutines
    // list them again.
    std::erase_if(routineHolders_, [](Component* component) {
        if (component->RunningCoroutineCount() > 0) {
            return false;
        }
        component->holdsRoutines_ = false;
        return true;
    });
}

bool World::CreatedBefore(const Component* a, const Component* b) {
    return a->creationOrder_ < b->creationOrder_;
}

void World::HoldRoutines(Component* component) {
    if (component->holdsRoutines_ || component->creationOrder_ == 0) {
        return;  // listed already, or listed when registered
    }
    component->holdsRoutines_ = true;
    // Inserted at its sorted place rather than appended, because a routine can start long after
    // its component was created.
    routineHolders_.insert(
        std::upper_bound(routineHolders_.begin(), routineHolders_.end(), component, CreatedBefore),
        component);
}

double World::SecondsUntilRoutineDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Component* component : routineHolders_) {
        // A holder may have finished its routines since the last clean-up and must not shorten the
        // wait.
        if (component->RunningCoroutineCount() > 0) {
            soonest = std::min(soonest, component->SecondsUntilRoutineDue());
        }
    }
    return soonest;
}

// Components that are awake but have not had Start are told as well.
void World::NotifyPause(bool paused) {
    ForEachLive(
        components_, [paused](Component* component) { component->OnApplicationPause(paused); },
        false);
}

void World::NotifyQuit() {
    ForEachLive(
        components_, [](Component* component) { component->OnApplicationQuit(); }, false);
}

// Marks the whole subtree at once, so walks and FindObject skip it from here on, while its memory
// stays valid until FlushDestroyed. A null or already marked object is ignored, so a second call
// does not queue it twice.
void World::Destroy(GameObject* object) {
    if (!object || object->IsDestroyPending()) {
        return;
    }
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->destroyPending_ = true;
        for (auto& component : o->components_) {
            component->destroyPending_ = true;
        }
        for (GameObject* child : o->children_) {
            mark(child);
        }
    };
    mark(object);
    // Only the top is queued; DestroyNow finds the children again.
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->IsDestroyPending()) {
        return;
    }
    component->destroyPending_ = true;
    componentDestroyQueue_.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    if (object->parent_) {
        // Only whole trees survive a load.
        object->SetParent(nullptr);
    }
    // Each object carries its own scene pointer, so the whole subtree has to be moved over.
    std::function<void(GameObject*)> move = [&](GameObject* o) {
        o->scene_ = &persistentScene_;
        for (GameObject* child : o->children_) {
            move(child);
        }
    };
    move(object);
}

void World::DestroyNow(std::vector<GameObject*> objects, std::vector<Component*> components) {
    // Collect whole subtrees, then call OnDestroy on all before freeing any, so OnDestroy may still
    // look at its neighbours.
    std::vector<GameObject*> doomed;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        doomed.push_back(o);
        for (GameObject* child : o->children_) {
            collect(child);
        }
    };
    for (GameObject* object : objects) {
        collect(object);
    }
    // A child destroyed before its parent is queued by itself and collected again below the
    // parent. Sorting brings the two entries together for unique and allows the binary searches
    // below.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());

    // Mirrors what the component has been through: without Awake it gets no callbacks, and
    // OnDisable comes only if it was enabled and active.
    auto finish = [&](Component* component) {
        if (!component->awoken_) {
            return;
        }
        if (component->enabled_ && component->gameObject().activeInHierarchy()) {
            component->OnDisable();
        }
        component->StopAllCoroutines();
        component->OnDestroy();
    };
    // OnDestroy in creation order.
    std::vector<Component*> dying = components;
    for (GameObject* object : doomed) {
        for (auto& component : object->components_) {
            dying.push_back(component.get());
        }
    }
    // A component queued by itself may also sit on a doomed object; creation orders are unique, so
    // equal entries end up side by side.
    std::sort(dying.begin(), dying.end(), CreatedBefore);
    dying.erase(std::unique(dying.begin(), dying.end()), dying.end());
    for (Component* component : dying) {
        finish(component);
    }

    // The search reads creationOrder_ through the pointers, so the lists must be purged before any
    // component is freed.
    const auto isDying = [&](Component* c) {
        return std::binary_search(dying.begin(), dying.end(), c, CreatedBefore);
    };
    for (std::vector<Component*>* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_,
                                          &unstarted_, &routineHolders_}) {
        std::erase_if(*list, isDying);
    }
    std::erase_if(heldAwake_, [&](Component* c) { return c->IsDestroyPending(); });

    for (Component* component : components) {
        auto& list = component->gameObject_->components_;
        // Erasing the owning pointer frees the component, so its entry in dying must not be used
        // after this.
        std::erase_if(list, [component](const std::unique_ptr<Component>& c) {
            return c.get() == component;
        });
    }
    for (GameObject* object : objects) {
        if (std::binary_search(doomed.begin(), doomed.end(), object) && object->parent_ &&
            !object->parent_->IsDestroyPending()) {
            std::erase(object->parent_->children_, object);
        }
    }
    std::erase_if(
        roots_, [&](GameObject* o) { return std::binary_search(doomed.begin(), doomed.end(), o); });
    // Unindex reads the object's name, so it has to come before the objects are freed.
    for (GameObject* object : doomed) {
        Unindex(object);
    }
    // Frees the objects together with the components they still own.
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
        return std::binary_search(doomed.begin(), doomed.end(), o.get());
    });
    Redraw::Request();
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more: repeat until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queues are moved out first, so what OnDestroy queues lands in empty ones and is
        // handled in the next round.
        auto objects = std::move(destroyQueue_);
        auto components = std::move(componentDestroyQueue_);
        destroyQueue_.clear();
        componentDestroyQueue_.clear();
        DestroyNow(std::move(objects), std::move(components));
    }
}

// Testing the roots is enough, as their children are destroyed with them. Objects kept by
// DontDestroyOnLoad point to the persistent scene and so do not match an ordinary one.
void World::UnloadScene(const Scene* scene) {
    FlushDestroyed();
    std::vector<GameObject*> roots;
    for (GameObject* root : roots_) {
        if (root->scene_ == scene) {
            roots.push_back(root);
        }
    }
    for (GameObject* root : roots) {
        Destroy(root);
    }
    FlushDestroyed();
}

// Takes the persistent objects too. The order counters run on, so later objects and components
// still sort after all earlier ones.
void World::Clear() {
    std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) {
        Destroy(root);
    }
    FlushDestroyed();
    heldAwake_.clear();
    building_ = false;
    activeScene_ = nullptr;
}

void World::Index(GameObject* object) {
    // Reads the current name, so a rename must be stored before this call. An object with order 5
    // renamed to a name held by 2 and 9 goes between them.
    std::vector<GameObject*>& named = byName_[object->name_];
    // Creation order, also for an object renamed after others of its new name were made.
    const auto at = std::upper_bound(
        named.begin(), named.end(), object,
        [](const GameObject* a, const GameObject* b) { return a->order_ < b->order_; });
    named.insert(at, object);
}

// Must be called while the object still has the name it was indexed under. An emptied list is
// removed, so names no longer used do not pile up.
void World::Unindex(GameObject* object) {
    const auto found = byName_.find(object->name_);
    if (found == byName_.end()) {
        return;
    }
    std::erase(found->second, object);
    if (found->second.empty()) {
        byName_.erase(found);
    }
}

const std::vector<GameObject*>& World::ObjectsNamed(std::string_view name) const {
    // Gives the reference something lasting to refer to when the name is unknown.
    static const std::vector<GameObject*> kNone;
    const auto found = byName_.find(name);
    return found == byName_.end() ? kNone : found->second;
}

GameObject* World::FindObject(std::string_view name) const {
    for (GameObject* object : ObjectsNamed(name)) {
        if (!object->IsDestroyPending()) {
            return object;
        }
    }
    return nullptr;
}

GameObject* World::FindPath(std::string_view path) const {
    const auto slash = path.find('/');
    // "A/B/C" gives root "A" and the rest "B/C"; without a slash, npos makes the whole path the
    // root's name.
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name_ == rootName && !root->IsDestroyPending()) {
            return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

}  // namespace engine
