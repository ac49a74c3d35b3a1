#pragma once

#include "engine/core/Event.h"

namespace game {

// The handler set a controller registered with the ad network: one connection per event it
// listens to. Resetting it (or destroying it with its controller) takes every handler out at once.
struct AdListener {
    engine::ScopedConnection onError;
    engine::ScopedConnection onRewardedLoaded;
    engine::ScopedConnection onRewardedClosed;
    engine::ScopedConnection onInterstitialLoaded;
};

}  // namespace game
