/*
 * Runs the menu's moves to the levels, daily and shop scenes. Leaving for levels or daily goes
 * through a coroutine that shows a cloud, sets the mode flag in Data and waits before loading.
 * Daily also depends on the network date: FixedUpdate polls Data::isFetchingOkay to unlock its
 * button or offer a retry, and GoToDaily tests it again with the date last played.
 */
#include "game/flow/GameManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Appear.h"
#include "game/core/PrefsKeys.h"
#include "game/flow/GameManagerT.inl"
#include "game/online/WorldTimeAPI.h"

namespace game {

template class GameManagerT<RecordMode, GameManager>;

void GameManager::Start() {
    // Both clouds start hidden; either may be unassigned.
    for (engine::GameObject* cloud : {cloudDovaveruzB4Levels.get(), cloudVivezB4Daily.get()}) {
        if (cloud != nullptr) {
            cloud->SetActive(false);
        }
    }
}

void GameManager::GoToLevels() {
    StartCoroutine(WaifForGoToLevels());
}

engine::Task GameManager::WaifForGoToLevels() {
    if (cloudDovaveruzB4Levels) {
        cloudDovaveruzB4Levels->SetActive(true);
    }
    // Set before the wait, so the flag is already true when the levels scene loads.
    Data::isInLevels = true;
    co_await engine::WaitForSeconds{kTransitionSeconds};
    engine::SceneManager::LoadScene(SceneIndex::Levels);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    engine::Appear::SetShown(object.get(), shown);
}

// Until the first network date fetch of the run has ended there is nothing to retry yet.
bool FirstFetchPending() {
    const WorldTimeAPI* api = WorldTimeAPI::Instance.get();
    // With no time component nothing is pending, so FixedUpdate treats the date as failed and
    // offers the retry.
    return api != nullptr && api->IsFirstFetchPending();
}

}  // namespace

void GameManager::FixedUpdate() {
    const bool known = Data::isFetchingOkay;
    // Three states follow: date known, button enabled and no error; first fetch running, button
    // disabled and no error; fetch failed, button disabled with the retry and error shown.
    const bool waiting = !known && FirstFetchPending();
    Show(dailyTime, false);
    Show(retryFetch, !known && !waiting);
    if (dailyButton) {
        dailyButton->SetInteractable(known);
    }
    Show(popupNetError, !known && !waiting);
}

void GameManager::Update() {
    // Frames and fixed steps run at different rates, so this hides the retry without waiting for
    // the next fixed step.
    if (Data::isFetchingOkay) {
        Show(retryFetch, false);
    }
}

void GameManager::RetryFetching() {
    if (retryAnim) {
        retryAnim->Play("Rounding");
    }
    if (WorldTimeAPI* api = WorldTimeAPI::Instance.get()) {
        // No result is read here; Update and FixedUpdate watch Data::isFetchingOkay instead.
        api->RetryGetDate();
    } else {
        engine::Log::Warning("RetryFetching: no network time component");
    }
}

void GameManager::GoToDaily() {
    StartCoroutine(WaifForGoToDaily());
}

engine::Task GameManager::WaifForGoToDaily() {
    // A lambda rather than a stored value, so each test reads the preferences afresh.
    auto lastDateAttempted = [] {
        return engine::PlayerPrefs::GetString(PrefsKeys::kLastDateAttempted,
                                              PrefsKeys::kLastDateAttemptedDefault);
    };
    // Daily opens only with a fetched date that differs from the last one attempted. If today's
    // was already attempted, control falls to the last test, which shows the received popup.
    if (Data::isFetchingOkay && lastDateAttempted() != WorldTimeAPI::GetCurrentDateString()) {
        Show(cloudVivezB4Daily, true);
        // The new word becomes the last secret word before the daily scene loads.
        engine::PlayerPrefs::SetString(
            PrefsKeys::kLastSecretWord,
            engine::PlayerPrefs::GetString(PrefsKeys::kNewSecretWord,
                                           PrefsKeys::kNewSecretWordDefaultMenu));
        Data::isInDaily = true;
        co_await engine::WaitForSeconds{kTransitionSeconds};
        engine::SceneManager::LoadScene(SceneIndex::Daily);
    }
    if (!Data::isFetchingOkay) {
        // While the first fetch is still running there is no failure to report, so the press is
        // only logged.
        if (FirstFetchPending()) {
            engine::Log::Debug("GoToDaily: the network date is still being fetched");
        } else {
            StartCoroutine(WaitForFetchPopUp());
        }
    }
    if (lastDateAttempted() == WorldTimeAPI::GetCurrentDateString()) {
        StartCoroutine(WaitForReceived());
    }
}

// Only the error popup is hidden after the wait; the retry object is left to Update and
// FixedUpdate.
engine::Task GameManager::WaitForFetchPopUp() {
    Show(retryFetch, true);
    Show(popupFetchError, true);
    co_await engine::WaitForSeconds{kTransitionSeconds};
    Show(popupFetchError, false);
}

engine::Task GameManager::WaitForReceived() {
    Show(popupReceived, true);
    co_await engine::WaitForSeconds{kTransitionSeconds};
    Show(popupReceived, false);
}

void GameManager::GoToShop() {
    engine::SceneManager::LoadScene(SceneIndex::Shop);
}

}  // namespace game
