#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace scenes {

// Keeps event subscriptions made by a scene builder for as long as the scene lives: the wiring
// of a notification to an operation, the way a button's click is wired to one.
class EventLink : public engine::Component {
public:
    void Hold(engine::Connection connection) { connections_.emplace_back(std::move(connection)); }

private:
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace scenes
