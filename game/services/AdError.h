#pragma once

#include <string>

namespace game {

// An ad that could not be loaded or shown.
struct AdError {
    std::string placementId;
    std::string reason;
};

}  // namespace game
