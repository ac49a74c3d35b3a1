#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/services/AttributionRecorder.h"

namespace game {

// Keeps the events in order, for tests and for runs without a file.
class MemoryAttributionRecorder : public AttributionRecorder {
public:
    void Record(std::string_view eventId) override { events_.emplace_back(eventId); }
    const std::vector<std::string>& events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    std::vector<std::string> events_;
};

}  // namespace game
