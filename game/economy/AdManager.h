#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/services/AdError.h"
#include "game/services/AdListener.h"
#include "game/services/AdReward.h"

namespace game {

class AdNetwork;

// The watch-an-ad button's controller: explains rewarded ads once, shows one when the network
// has it, pays 5 coins for an ad watched to the end. Its listener goes with it, so a scene loaded
// again never pays twice.
class AdManager : public engine::Component {
public:
    static constexpr int kRewardCoins = 5;
    static constexpr double kWatchAllSeconds = 3;

    AdListener listener;
    engine::Ref<engine::GameObject> popupAd;
    engine::Ref<engine::GameObject> popupAdBefore;

    void ShowB4Ad();
    void ShowB4AdOKBtn();
    void BackButton();
    void ShowAd();

    void OnRewardedLoaded(AdNetwork& sender, const std::string& placementId);
    void OnRewardedClosed(AdNetwork& sender, const AdReward& reward);
    void OnError(AdNetwork& sender, const AdError& error);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Task WaitForAdPopupWatchAll();
};

}  // namespace game
