#pragma once

#include <memory>

namespace engine {

// Shared with every Ref to an object; cleared when the object is destroyed.
struct Lifeline {
    bool alive = true;
};

// Base of GameObject and Component: carries the lifeline that weak Ref handles watch.
class Object {
public:
    Object() : lifeline_(std::make_shared<Lifeline>()) {}
    virtual ~Object() { lifeline_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifeline>& GetLifeline() const { return lifeline_; }
    // True once Destroy was called on it (the object still exists until the end of the frame).
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class World;
    std::shared_ptr<Lifeline> lifeline_;
    bool destroyPending_ = false;
};

}  // namespace engine
