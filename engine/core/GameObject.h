#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"

namespace engine {

class Component;
class Scene;
class World;

// A node of the scene tree: a name, an active flag, a parent and children, a rectangle in the
// reference canvas, and components. Create objects through World::CreateObject (or the helpers in
// engine/core/Objects.h); destroy them with World::Destroy, which takes effect at the end of the
// frame.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name, Scene* scene);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    // Renames it; World keeps its index of names current.
    void SetName(std::string name);

    RectTransform& transform() { return rectTransform_; }
    const RectTransform& transform() const { return rectTransform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void SetParent(GameObject* parent);
    void SetAsLastSibling();
    int SiblingIndex() const;
    // Drawn after `other` (so over it where they meet): later in sibling order along the paths
    // from the roots, or a descendant of it.
    bool DrawnAfter(const GameObject& other) const;
    // Child by name, or by a path of names joined with '/'.
    GameObject* Find(std::string_view path) const;
    std::string Path() const;  // names from the root, joined with '/'

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by SetActive and SetParent: the frame loop asks it of every component.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    World& world() const { return world_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;

    // Depth-first, this object first, children in sibling order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->parent_) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;

    void Attach(std::unique_ptr<Component> component, std::uint8_t phases, const void* exactClass);
    void PropagateActivation(bool wasActive);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const;

    std::string name_;
    World& world_;
    std::uint64_t order_ = 0;  // creation order, set by World
    Scene* scene_;
    RectTransform rectTransform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

}  // namespace engine

// Component's templates need GameObject and GameObject's need Component: each header includes
// the other after its own class.
#include "engine/core/Component.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), Component::PhasesOf<T>(), &Component::classKey_<T>);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* typed = component->template As<T>()) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
        return;
    }
    for (const auto& component : components_) {
        if (auto* typed = component->template As<T>()) {
            found.push_back(typed);
        }
    }
    for (const GameObject* child : children_) {
        child->CollectInChildren<T>(found, includeInactive);
    }
}

}  // namespace engine
