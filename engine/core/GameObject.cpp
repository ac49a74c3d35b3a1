/*
 * Keeps the scene tree's links and its cached active state in step. SetParent moves an object
 * between a parent's children and the world's roots, and the order within those lists is what
 * DrawnAfter compares. SetParent and SetActive both note the old hierarchy state, make their
 * change, and let PropagateActivation update the subtree and tell the World about the affected
 * components.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Redraw.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string objectName, Scene* scene)
    : name_(std::move(objectName)), world_(world), scene_(scene), rectTransform_(*this) {}

// Frees the components it owns; children_ holds plain pointers, so child objects are not freed
// here.
GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    if (name == name_) {
        return;
    }
    // Taken out of the index while name_ still holds the old name, then entered again under the
    // new one.
    world_.Unindex(this);
    name_ = std::move(name);
    world_.Index(this);
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) {
        return;
    }
    // Read before the move, since PropagateActivation compares it with the state under the new
    // parent.
    const bool wasActive = activeInHierarchy();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        world_.RemoveRoot(this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        world_.AddRoot(this);
    }
    PropagateActivation(wasActive);
    Redraw::Request();
}

void GameObject::SetAsLastSibling() {
    auto& siblings = parent_ ? parent_->children_ : world_.roots_;
    std::erase(siblings, this);
    siblings.push_back(this);
    Redraw::Request();
}

int GameObject::SiblingIndex() const {
    // A root takes its position from the world's list; an object missing from its list gives -1.
    const auto& siblings = parent_ ? parent_->children_ : world_.roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

bool GameObject::DrawnAfter(const GameObject& other) const {
    auto path = [](const GameObject& object) {
        std::vector<int> indices;
        for (const GameObject* o = &object; o; o = o->parent_) {
            indices.push_back(o->SiblingIndex());
        }
        std::reverse(indices.begin(), indices.end());
        return indices;
    };
    const std::vector<int> mine = path(*this);
    // Paths compare position by position from the root: 0,2 comes after 0,1,5 because 2 exceeds 1.
    // Equal paths give false.
    const std::vector<int> theirs = path(other);
    // A descendant compares greater than its ancestor: its path goes on where the other's ends.
    return std::lexicographical_compare(theirs.begin(), theirs.end(), mine.begin(), mine.end());
}

// Takes the first child matching each part and never backtracks to a later sibling of the same
// name. Inactive children match too, and an empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const GameObject* child : current->children_) {
            if (child->name_ == part) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::SetActive(bool active) {
    // Setting true again changes no flag but still notifies this object's awake, enabled
    // components; setting false again does nothing.
    if (active == activeSelf_) {
        if (active) {
            // A snapshot: a handler may change the object.
            std::vector<Component*> awake;
            for (const auto& component : components_) {
                if (component->awoken_ && component->enabled_ && !component->IsDestroyPending()) {
                    awake.push_back(component.get());
                }
            }
            for (Component* component : awake) {
                component->OnActivatedAgain();
            }
        }
        return;
    }
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    PropagateActivation(wasActive);
    Redraw::Request();
}

void GameObject::PropagateActivation(bool wasActive) {
    const bool isActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // A change under an inactive parent leaves the hierarchy state as it was, so it ends here
    // without callbacks.
    if (wasActive == isActive) {
        return;
    }
    // Only the subtree below that follows this object's change is affected. Its flags change
    // first, so the callbacks below see the whole tree as it now is.
    auto mark = [&](auto& self, GameObject& object) -> void {
        // A child switched off itself is inactive before and after, so its whole branch is
        // skipped.
        if (&object != this && !object.activeSelf_) {
            return;
        }
        object.activeInHierarchy_ = isActive;
        for (GameObject* child : object.children_) {
            self(self, *child);
        }
    };
    mark(mark, *this);
    auto visit = [&](auto& self, GameObject& object) -> void {
        if (&object != this && !object.activeSelf_) {
            return;
        }
        for (auto& component : object.components_) {
            if (isActive) {
                world_.Activated(component.get());
            } else {
                world_.Deactivated(component.get());
            }
        }
        for (GameObject* child : object.children_) {
            self(self, *child);
        }
    };
    visit(visit, *this);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t phases,
                        const void* exactClass) {
    Component* raw = component.get();
    // Filled in before Register, so the World receives a component that already has its owner,
    // phases and class.
    raw->gameObject_ = this;
    raw->phases_ = phases;
    raw->class_ = exactClass;
    components_.push_back(std::move(component));
    world_.Register(raw);
}

}  // namespace engine
