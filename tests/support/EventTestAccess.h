#pragma once

#include <utility>

#include "engine/core/Event.h"

namespace engine {

// Raises an owner's event from a test that stands in for the owner (a unit test of a listener
// without the whole scene that would raise it).
struct EventTestAccess {
    template <class Owner, class... Args, class... Values>
    static void Raise(const Event<Owner, Args...>& event, Values&&... values) {
        event.Raise(std::forward<Values>(values)...);
    }
};

}  // namespace engine
