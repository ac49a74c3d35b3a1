#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/services/AdListener.h"

namespace game {

// The ad network as the game uses it. Listeners are held weakly: a listener whose owner is gone
// receives nothing, and RemoveListener takes one out at once. Events are queued as they arrive
// and delivered by Poll on the main thread, at most once a frame per event.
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

    void AddListener(const std::shared_ptr<AdListener>& listener);
    void RemoveListener(const AdListener* listener);
    std::size_t ListenerCount() const;

    // The network in use; until Set installs another, a HouseAdNetwork with the build settings.
    static AdNetwork& Current();
    // A null network puts back a fresh default one.
    static void Set(std::unique_ptr<AdNetwork> network);

protected:
    void RaiseError(const AdError& error);
    void RaiseRewardedLoaded(const std::string& placementId);
    void RaiseRewardedClosed(const AdReward& reward);
    void RaiseInterstitialLoaded(const std::string& placementId);

private:
    // Walks a snapshot of the live listeners, skipping one removed on the way: a handler may end
    // another controller.
    template <class F>
    void ForEachListener(F&& call);
    static std::unique_ptr<AdNetwork>& Slot();

    std::vector<std::weak_ptr<AdListener>> listeners_;
};

}  // namespace game
