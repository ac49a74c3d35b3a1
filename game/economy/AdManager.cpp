/*
 * Drives the rewarded ad from request to payment. Start configures the network and subscribes the
 * handlers, Update polls it, and OnDestroy drops the subscriptions. ShowB4Ad brings up an
 * explanation the first time and goes straight to ShowAd afterwards. Showing an ad pays nothing:
 * coins are credited only when the closed event reports a reward for this placement, and a close
 * without one brings up a different popup for a few seconds.
 */
#include "game/economy/AdManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Appear.h"
#include "game/core/DataManager.h"
#include "game/core/PrefsKeys.h"
#include "game/economy/RewardManagerAd.h"
#include "game/services/AdNetwork.h"
#include "game/services/BuildSettings.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    engine::Appear::SetShown(object.get(), shown);
}

}  // namespace

void AdManager::Start() {
    AdNetwork& network = AdNetwork::Current();
    network.Configure(BuildSettings::AdAppId());
    network.PrepareRewarded(BuildSettings::RewardedPlacementId());
    // The connections go with this controller (OnDestroy ends them at once), so the handlers
    // never run on a controller that is gone.
    listener.onError = network.onError.Subscribe(
        [this](AdNetwork& sender, const AdError& error) { OnError(sender, error); });
    listener.onRewardedLoaded = network.onRewardedLoaded.Subscribe(
        [this](AdNetwork& sender, const std::string& placementId) {
            OnRewardedLoaded(sender, placementId);
        });
    listener.onRewardedClosed = network.onRewardedClosed.Subscribe(
        [this](AdNetwork& sender, const AdReward& reward) { OnRewardedClosed(sender, reward); });
}

void AdManager::Update() {
    AdNetwork::Current().Poll();
}

void AdManager::OnDestroy() {
    listener = {};
}

void AdManager::ShowB4Ad() {
    if (engine::PlayerPrefs::GetInt(PrefsKeys::kAdTutorial, PrefsKeys::kTutorialShownDefault) !=
        0) {
        ShowAd();
        return;
    }
    SetShown(popupAdBefore, true);
    // Stored as soon as the popup is put up, so a player who backs out of it goes straight to the
    // ad next time.
    engine::PlayerPrefs::SetInt(PrefsKeys::kAdTutorial, 1);
}

void AdManager::ShowB4AdOKBtn() {
    ShowAd();
}

void AdManager::BackButton() {
    SetShown(popupAdBefore, false);
}

void AdManager::ShowAd() {
    AdNetwork& network = AdNetwork::Current();
    const std::string& placement = BuildSettings::RewardedPlacementId();
    // Without a loaded ad the call ends quietly and leaves the popups as they are.
    if (network.IsLoaded(placement)) {
        network.Show(placement);
    }
}

void AdManager::OnRewardedLoaded(AdNetwork& /*sender*/, const std::string& /*placementId*/) {
    SetShown(popupAdBefore, false);
}

void AdManager::OnRewardedClosed(AdNetwork& /*sender*/, const AdReward& reward) {
    // The network object is shared, so the placement is checked before anything else: a close
    // reported for another one neither pays nor opens a popup.
    if (reward.placementId != BuildSettings::RewardedPlacementId()) {
        return;
    }
    if (reward.rewarded) {
        // The ledger and the coin pile are looked up separately and the credit comes first, so a
        // scene without the animation still pays the coins.
        if (DataManager* ledger = DataManager::instance.get()) {
            ledger->AddCoins(kRewardCoins);
        } else {
            engine::Log::Warning("AdManager: no DataManager to credit the ad's coins to");
        }
        engine::Log::Debug("Ad Success");
        if (RewardManagerAd* pile = RewardManagerAd::instance.get()) {
            pile->CountCoins();
        } else {
            engine::Log::Warning("AdManager: no RewardManagerAd for the ad's coin animation");
        }
        return;
    }
    StartCoroutine(WaitForAdPopupWatchAll());
}

void AdManager::OnError(AdNetwork& /*sender*/, const AdError& error) {
    engine::Log::Debug("placement: " + error.placementId + " error: " + error.reason);
}

engine::Task AdManager::WaitForAdPopupWatchAll() {
    SetShown(popupAd, true);
    // Suspends the coroutine instead of blocking, so the game keeps running while the popup is up.
    co_await engine::WaitForSeconds{kWatchAllSeconds};
    SetShown(popupAd, false);
}

}  // namespace game
