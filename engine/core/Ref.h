#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a GameObject or Component: reads as null once the object is destroyed, so
// a stale reference can never be followed into freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object != nullptr) {
            lifeline_ = object->GetLifeline();
            ptr_ = object;
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : lifeline_(other.lifeline_), ptr_(other.ptr_) {}

    T* get() const { return lifeline_ && lifeline_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsAlive() const { return get() != nullptr; }
    void Reset() {
        lifeline_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<const Lifeline> lifeline_;
    T* ptr_ = nullptr;
};

}  // namespace engine
