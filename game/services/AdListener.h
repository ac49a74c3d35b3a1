#pragma once

#include <functional>
#include <string>

#include "game/services/AdError.h"
#include "game/services/AdReward.h"

namespace game {

class AdNetwork;

// The handler set a controller registers with the ad network. Every handler runs on the main
// thread; an empty handler is skipped.
struct AdListener {
    std::function<void(AdNetwork& sender, const AdError& error)> onError;
    std::function<void(AdNetwork& sender, const std::string& placementId)> onRewardedLoaded;
    std::function<void(AdNetwork& sender, const AdReward& reward)> onRewardedClosed;
    std::function<void(AdNetwork& sender, const std::string& placementId)> onInterstitialLoaded;
};

}  // namespace game
