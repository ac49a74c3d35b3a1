#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/services/AdError.h"
#include "game/services/AdReward.h"

namespace game {

// The ad network as the game uses it. Only the network raises its events; controllers subscribe
// and keep the connections in their AdListener, so a controller that is gone receives nothing.
// Events are queued as they arrive and delivered by Poll on the main thread, at most once a frame
// per event; handlers run in subscription order over a snapshot, so one may end another
// controller.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void Configure(const std::string& appId) = 0;
    virtual void PrepareRewarded(const std::string& placementId) = 0;
    virtual void PrepareInterstitial(const std::string& placementId) = 0;
    virtual bool IsLoaded(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
    // Delivers what is due. Any number of callers a frame is fine.
    virtual void Poll() {}

    engine::Event<AdNetwork, AdNetwork&, const AdError&> onError;
    engine::Event<AdNetwork, AdNetwork&, const std::string&> onRewardedLoaded;
    engine::Event<AdNetwork, AdNetwork&, const AdReward&> onRewardedClosed;
    engine::Event<AdNetwork, AdNetwork&, const std::string&> onInterstitialLoaded;

    // The network in use; until Set installs another, a HouseAdNetwork with the build settings.
    static AdNetwork& Current();
    // A null network puts back a fresh default one.
    static void Set(std::unique_ptr<AdNetwork> network);

protected:
    void RaiseError(const AdError& error) { onError.Raise(*this, error); }
    void RaiseRewardedLoaded(const std::string& placementId) {
        onRewardedLoaded.Raise(*this, placementId);
    }
    void RaiseRewardedClosed(const AdReward& reward) { onRewardedClosed.Raise(*this, reward); }
    void RaiseInterstitialLoaded(const std::string& placementId) {
        onInterstitialLoaded.Raise(*this, placementId);
    }

private:
    static std::unique_ptr<AdNetwork>& Slot();
};

}  // namespace game
