/*
 * Requests an interstitial at the start and offers it on the way from a finished round to the
 * menu. Start subscribes handlers that capture this object, Update polls the network, and
 * OnDestroy lets the subscriptions go. ShowGameOverAd checks the round's state, shows the ad if
 * one is loaded, and then moves the game to the menu whether or not an ad was there.
 */
#include "game/economy/GameOverAdManager.h"

#include "engine/core/Log.h"
#include "game/flow/GameManagerLevels.h"
#include "game/services/AdNetwork.h"
#include "game/services/BuildSettings.h"

namespace game {

void GameOverAdManager::Start() {
    AdNetwork& network = AdNetwork::Current();
    network.Configure(BuildSettings::AdAppId());
    network.PrepareInterstitial(BuildSettings::InterstitialPlacementId());
    listener.onError = network.onError.Subscribe(
        [this](AdNetwork& sender, const AdError& error) { OnError(sender, error); });
    listener.onInterstitialLoaded = network.onInterstitialLoaded.Subscribe(
        [this](AdNetwork& sender, const std::string& placementId) {
            OnInterstitialAdLoaded(sender, placementId);
        });
}

void GameOverAdManager::Update() {
    AdNetwork::Current().Poll();
}

void GameOverAdManager::OnDestroy() {
    listener = {};
}

void GameOverAdManager::ShowGameOverAd() {
    GameManagerLevels* levels = GameManagerLevels::instance.get();
    // Only a finished round (or the level select itself) may give way to an ad.
    if (levels && levels->gameState != GameStateLevels::LevelComplete &&
        levels->gameState != GameStateLevels::Gameover &&
        levels->gameState != GameStateLevels::Menu) {
        return;
    }
    AdNetwork& network = AdNetwork::Current();
    const std::string& placement = BuildSettings::InterstitialPlacementId();
    if (network.IsLoaded(placement)) {
        network.Show(placement);
    }
    // From the level select itself the state is already Menu, so it is not set a second time.
    if (levels && levels->gameState != GameStateLevels::Menu) {
        levels->SetGameState(GameStateLevels::Menu);
    }
}

void GameOverAdManager::OnInterstitialAdLoaded(AdNetwork& /*sender*/,
                                               const std::string& placementId) {
    engine::Log::Debug("interstitial loaded: " + placementId);
}

void GameOverAdManager::OnError(AdNetwork& /*sender*/, const AdError& error) {
    engine::Log::Debug("placement: " + error.placementId + " error: " + error.reason);
}

}  // namespace game
