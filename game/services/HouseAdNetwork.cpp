/*
 * Each placement runs through four states: idle, loading, loaded and showing. Prepare starts a
 * load, Poll finishes it once its time has come, Show puts a loaded ad up, and Close takes it down
 * and starts the next load. Results are not raised inside the call that causes them; they wait in
 * pending_ as closures until Poll runs them. Configure has to come before Prepare, and Poll has to
 * run regularly, since without it no load finishes and no event goes out.
 */
#include "game/services/HouseAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WakeSchedule.h"
#include "game/services/BuildSettings.h"

namespace game {

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings) : settings_(settings) {}

// loadSeconds keeps its default, and a fill text that ParseFill does not know counts as Ok.
std::unique_ptr<AdNetwork> HouseAdNetwork::FromBuildSettings() {
    HouseAdSettings settings;
    settings.watchSeconds = BuildSettings::HouseAdSeconds();
    settings.fill = ParseFill(BuildSettings::HouseAdFill()).value_or(HouseAdFill::Ok);
    return std::make_unique<HouseAdNetwork>(settings);
}

// The match is exact and case-sensitive: "OK" gives nullopt, and the fallback is left to the
// caller.
std::optional<HouseAdFill> HouseAdNetwork::ParseFill(std::string_view text) {
    if (text == "ok") {
        return HouseAdFill::Ok;
    }
    if (text == "none") {
        return HouseAdFill::None;
    }
    if (text == "error") {
        return HouseAdFill::Error;
    }
    return std::nullopt;
}

HouseAdNetwork* HouseAdNetwork::Active() {
    return dynamic_cast<HouseAdNetwork*>(&AdNetwork::Current());
}

double HouseAdNetwork::Now() {
    return engine::Time::unscaledTime;
}

void HouseAdNetwork::Configure(const std::string& appId) {
    if (appId.empty()) {
        engine::Log::Warning("house ads: configured without an application id");
    }
    // The id is not stored, so an empty one still configures the network.
    configured_ = true;
}

void HouseAdNetwork::PrepareRewarded(const std::string& placementId) {
    Prepare(placementId, Kind::Rewarded);
}

void HouseAdNetwork::PrepareInterstitial(const std::string& placementId) {
    Prepare(placementId, Kind::Interstitial);
}

void HouseAdNetwork::Prepare(const std::string& placementId, Kind kind) {
    if (!configured_) {
        Queue([this, placementId] { RaiseError({placementId, "not configured"}); });
        return;
    }
    Placement& placement = placements_[placementId];
    placement.kind = kind;
    if (placement.status != Status::Idle) {
        return;  // already on its way, ready or on screen
    }
    placement.status = Status::Loading;
    // With loadSeconds 1.5, a prepare at 10.0 is finished by the first Poll at 11.5 or later.
    placement.readyAt = Now() + settings_.loadSeconds;
}

bool HouseAdNetwork::IsLoaded(const std::string& placementId) const {
    const auto found = placements_.find(placementId);
    return found != placements_.end() && found->second.status == Status::Loaded;
}

void HouseAdNetwork::Show(const std::string& placementId) {
    // showing_ and shownAt_ describe a single ad, so a second Show is refused even when its
    // placement is loaded.
    if (IsShowing()) {
        Queue([this, placementId] { RaiseError({placementId, "another ad is showing"}); });
        return;
    }
    if (!IsLoaded(placementId)) {
        Queue([this, placementId] { RaiseError({placementId, "no ad loaded"}); });
        return;
    }
    placements_[placementId].status = Status::Showing;
    showing_ = placementId;
    shownAt_ = Now();
    engine::Log::Debug("house ad shown: " + placementId);
}

bool HouseAdNetwork::ShowingRewarded() const {
    const auto found = placements_.find(showing_);
    return found != placements_.end() && found->second.kind == Kind::Rewarded;
}

double HouseAdNetwork::SecondsLeft() const {
    if (!IsShowing()) {
        return 0;
    }
    // With watchSeconds 15 and an ad shown at 100, this gives 11 at 104 and stays 0 from 115 on.
    return std::max(0.0, settings_.watchSeconds - (Now() - shownAt_));
}

void HouseAdNetwork::Close() {
    if (!IsShowing()) {
        return;
    }
    const std::string placementId = showing_;
    Placement& placement = placements_[placementId];
    if (placement.kind == Kind::Rewarded) {
        // Earned must be read while showing_ is still set: once that is cleared, SecondsLeft
        // returns 0 and an ad closed early would count as watched.
        const AdReward reward{placementId, Earned()};
        Queue([this, reward] { RaiseRewardedClosed(reward); });
    }
    showing_.clear();
    // The next ad of this placement starts loading at once.
    placement.status = Status::Loading;
    placement.readyAt = Now() + settings_.loadSeconds;
}

// Handlers run after the walk over placements_, so one that calls Prepare or Show cannot change
// the map in the middle of it. A load that finishes in this call is also reported in this call.
void HouseAdNetwork::Poll() {
    const double now = Now();
    for (auto& [id, placement] : placements_) {
        if (placement.status != Status::Loading) {
            continue;
        }
        if (placement.readyAt > now) {
            engine::WakeSchedule::WakeWithin(placement.readyAt - now);  // polled: ask for the tick
            continue;
        }
        // Before C++20 a lambda cannot capture a structured binding, so the id is copied into a
        // plain variable.
        const std::string placementId = id;
        switch (settings_.fill) {
            case HouseAdFill::Ok:
                placement.status = Status::Loaded;
                if (placement.kind == Kind::Rewarded) {
                    Queue([this, placementId] { RaiseRewardedLoaded(placementId); });
                } else {
                    Queue([this, placementId] { RaiseInterstitialLoaded(placementId); });
                }
                break;
            case HouseAdFill::None:
                // Back to Idle, here and on an error: nothing is retried until Prepare is called
                // again.
                placement.status = Status::Idle;
                Queue([this, placementId] { RaiseError({placementId, "no fill"}); });
                break;
            case HouseAdFill::Error:
                placement.status = Status::Idle;
                Queue([this, placementId] { RaiseError({placementId, "network error"}); });
                break;
        }
    }
    // Events queued by a handler wait for the next frame.
    std::deque<std::function<void()>> due;
    due.swap(pending_);
    for (auto& event : due) {
        event();
    }
}

void HouseAdNetwork::Queue(std::function<void()> event) {
    pending_.push_back(std::move(event));
    engine::WakeSchedule::WakeWithin(0);  // delivered by the next frame's Poll
}

std::string HouseAdNetwork::StatusName(const std::string& placementId) const {
    const auto found = placements_.find(placementId);
    if (found == placements_.end()) {
        return "idle";
    }
    switch (found->second.status) {
        case Status::Idle:
            return "idle";
        case Status::Loading:
            return "loading";
        case Status::Loaded:
            return "loaded";
        case Status::Showing:
            return "showing";
    }
    return "idle";
}

}  // namespace game
