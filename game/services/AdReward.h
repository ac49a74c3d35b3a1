#pragma once

#include <string>

namespace game {

// What the ad network hands over when a rewarded ad is closed.
struct AdReward {
    std::string placementId;
    bool rewarded = false;  // the player watched far enough to earn the reward
};

}  // namespace game
