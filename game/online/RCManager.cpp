/*
 * Runs a chain of callbacks: Awake starts a fetch, FetchComplete checks it and activates the
 * values, and Activated compares the remote version with the installed one. A failure at any step
 * is logged and ends the chain with no popup. The flag that limits the popup lives in Data,
 * outside the component, so a later instance sees it as well.
 */
#include "game/online/RCManager.h"

#include <chrono>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Appear.h"
#include "game/core/Data.h"
#include "game/online/GameVersion.h"
#include "game/online/StoreLink.h"
#include "game/services/OutsideServices.h"

namespace game {

namespace {

std::string DayOfWeek(std::chrono::system_clock::time_point when) {
    static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    // Floors to a whole UTC day; c_encoding counts from Sunday as 0, which the order of kDays must
    // match.
    const std::chrono::weekday day{std::chrono::floor<std::chrono::days>(when)};
    return kDays[day.c_encoding()];
}

}  // namespace

void RCManager::Awake() {
    // Only the instance that wins the claim fetches, so duplicates send no request.
    if (engine::SingleInstance::Claim(instance, this)) {
        CheckRemoteConfigValues();
    }
}

void RCManager::CheckRemoteConfigValues() {
    engine::Log::Debug("Fetching data...");
    // The reply can arrive after the component is destroyed; the Ref is resolved first and the
    // reply dropped if nothing is left.
    engine::Ref<RCManager> self(this);
    OutsideServices::RemoteConfig().Fetch(0, [self](bool completed) {
        if (RCManager* live = self.get()) {
            live->FetchComplete(completed);
        }
    });
}

void RCManager::FetchComplete(bool completed) {
    if (!completed) {
        engine::Log::Error("Retrieval hasn't finished.");
        return;
    }
    RemoteConfigService& config = OutsideServices::RemoteConfig();
    // A completed fetch can still have failed, so the status is checked separately before anything
    // is activated.
    if (config.LastFetchStatus() != RemoteConfigService::FetchStatus::Success) {
        engine::Log::Error(std::string("FetchComplete was unsuccessful\nLastFetchStatus: ") +
                           RemoteConfigService::StatusName(config.LastFetchStatus()));
        return;
    }
    engine::Ref<RCManager> self(this);
    // The version is read only in the callback, once the fetched values are active.
    config.ActivateFetched([self] {
        if (RCManager* live = self.get()) {
            live->Activated();
        }
    });
}

void RCManager::Activated() {
    RemoteConfigService& config = OutsideServices::RemoteConfig();
    engine::Log::Debug("Remote data loaded and ready for use. Last fetch time " +
                       DayOfWeek(config.LastFetchTime()) + ".");
    const std::string remote = config.GetValue(kVersionKey);
    // Only a real, newer version is worth a popup: an empty or older value is not.
    if (GameVersion::IsNewer(remote, engine::Application::Version()) && !Data::isUpdateAvailable) {
        if (updatePopup) {
            engine::Appear::Show(updatePopup.get());
        } else {
            engine::Log::Warning("RCManager: no update popup to show");
        }
        // Set even when there is no popup object, so the offer and the warning are not repeated in
        // this run.
        Data::isUpdateAvailable = true;
    }
}

void RCManager::GotoBazaar() {
    StoreLink::Open();
    HideUpdatePopup();
}

void RCManager::HideUpdatePopup() {
    engine::Appear::Hide(updatePopup.get());
}

}  // namespace game
