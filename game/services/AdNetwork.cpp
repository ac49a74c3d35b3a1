#include "game/services/AdNetwork.h"

#include <algorithm>

#include "game/services/HouseAdNetwork.h"

namespace game {

void AdNetwork::AddListener(const std::shared_ptr<AdListener>& listener) {
    if (listener) {
        listeners_.push_back(listener);
    }
}

void AdNetwork::RemoveListener(const AdListener* listener) {
    std::erase_if(listeners_, [listener](const std::weak_ptr<AdListener>& weak) {
        const auto live = weak.lock();
        return !live || live.get() == listener;
    });
}

std::size_t AdNetwork::ListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(listeners_.begin(), listeners_.end(),
                      [](const std::weak_ptr<AdListener>& weak) { return !weak.expired(); }));
}

template <class F>
void AdNetwork::ForEachListener(F&& call) {
    std::erase_if(listeners_, [](const std::weak_ptr<AdListener>& weak) { return weak.expired(); });
    std::vector<std::shared_ptr<AdListener>> snapshot;
    for (const auto& weak : listeners_) {
        if (auto listener = weak.lock()) {
            snapshot.push_back(std::move(listener));
        }
    }
    for (const auto& listener : snapshot) {
        const bool registered = std::any_of(
            listeners_.begin(), listeners_.end(),
            [&](const std::weak_ptr<AdListener>& weak) { return weak.lock() == listener; });
        if (registered) {
            call(*listener);
        }
    }
}

void AdNetwork::RaiseError(const AdError& error) {
    ForEachListener([&](AdListener& l) {
        if (l.onError) {
            l.onError(*this, error);
        }
    });
}

void AdNetwork::RaiseRewardedLoaded(const std::string& placementId) {
    ForEachListener([&](AdListener& l) {
        if (l.onRewardedLoaded) {
            l.onRewardedLoaded(*this, placementId);
        }
    });
}

void AdNetwork::RaiseRewardedClosed(const AdReward& reward) {
    ForEachListener([&](AdListener& l) {
        if (l.onRewardedClosed) {
            l.onRewardedClosed(*this, reward);
        }
    });
}

void AdNetwork::RaiseInterstitialLoaded(const std::string& placementId) {
    ForEachListener([&](AdListener& l) {
        if (l.onInterstitialLoaded) {
            l.onInterstitialLoaded(*this, placementId);
        }
    });
}

std::unique_ptr<AdNetwork>& AdNetwork::Slot() {
    static std::unique_ptr<AdNetwork> network = HouseAdNetwork::FromBuildSettings();
    return network;
}

AdNetwork& AdNetwork::Current() {
    return *Slot();
}

void AdNetwork::Set(std::unique_ptr<AdNetwork> network) {
    Slot() = network ? std::move(network) : HouseAdNetwork::FromBuildSettings();
}

}  // namespace game
