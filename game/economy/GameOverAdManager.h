#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/services/AdError.h"
#include "game/services/AdListener.h"

namespace game {

class AdNetwork;

// The levels scene's interstitial. It is prepared when the controller starts and shown only when
// the player leaves a finished round for the level select: loading one never interrupts a round.
class GameOverAdManager : public engine::Component {
public:
    AdListener listener;

    // Bound to the finished round's way back to the level select.
    void ShowGameOverAd();

    void OnInterstitialAdLoaded(AdNetwork& sender, const std::string& placementId);
    void OnError(AdNetwork& sender, const AdError& error);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
