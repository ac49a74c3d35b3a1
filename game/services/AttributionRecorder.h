#pragma once

#include <string_view>

namespace game {

// Where the attribution layer puts the events it is sent.
class AttributionRecorder {
public:
    virtual ~AttributionRecorder() = default;
    virtual void Record(std::string_view eventId) = 0;
};

}  // namespace game
