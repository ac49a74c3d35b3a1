/*
 * Keeps the configuration in two maps: fetched_ holds the newest good reply, active_ is what
 * GetValue answers from. Fetch hands the reply to Take, which checks it and reports changed keys;
 * values become visible only when ActivateFetched copies them over. A failed fetch leaves both
 * maps as they were.
 */
#include "game/services/BackendRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/Http.h"

namespace game {

BackendRemoteConfig::BackendRemoteConfig(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {}

BackendRemoteConfig::~BackendRemoteConfig() {
    *alive_ = false;
}

void BackendRemoteConfig::CheckAndFixDependencies(DependencyDone done) {
    // Nothing to install: a plain HTTP request is all it needs.
    if (done) {
        done(DependencyStatus::Available, {});
    }
}

// The expiry is ignored, so every call sends a request. `done` receives true even after a failure;
// callers learn the outcome from LastFetchStatus.
void BackendRemoteConfig::Fetch(double /*cacheExpirySeconds*/, FetchDone done) {
    status_ = FetchStatus::Pending;
    std::weak_ptr<bool> alive = alive_;
    engine::Http::Get(baseUrl_ + "/remote-config")
        .Then([this, alive, done](const engine::HttpResponse& response) {
            const auto live = alive.lock();
            // Tested before any member is touched, because `this` may be gone by the time the
            // reply arrives.
            if (!live || !*live) {
                return;
            }
            if (response.IsSuccess()) {
                Take(response.body);
            } else {
                engine::Log::Warning("remote config: " + response.error);
                status_ = FetchStatus::Failure;
            }
            if (done) {
                done(true);
            }
        });
}

void BackendRemoteConfig::Take(const std::string& body) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and is refused below.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Warning("remote config: the reply is not a JSON object");
        status_ = FetchStatus::Failure;
        return;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else {
            engine::Log::Warning("remote config: \"" + key + "\" is not a string; skipped");
        }
    }
    ConfigUpdate update;
    // The first good reply has nothing to be compared with, so it raises no update.
    if (fetchedOnce_) {
        for (const auto& [key, value] : values) {
            const auto old = fetched_.find(key);
            if (old == fetched_.end() || old->second != value) {
                update.updatedKeys.push_back(key);
            }
        }
        // Finds removed keys, which the loop above cannot see: going from {a, b} to {a, c} reports
        // c there and b here.
        for (const auto& [key, value] : fetched_) {
            if (!values.contains(key)) {
                update.updatedKeys.push_back(key);
            }
        }
    }
    fetched_ = std::move(values);
    fetchedOnce_ = true;
    status_ = FetchStatus::Success;
    fetchTime_ = std::chrono::system_clock::now();
    // Raised last, so a handler that calls ActivateFetched already gets the new values.
    if (!update.updatedKeys.empty()) {
        RaiseConfigUpdate(update);
    }
}

void BackendRemoteConfig::ActivateFetched(std::function<void()> done) {
    active_ = fetched_;
    if (done) {
        done();
    }
}

std::string BackendRemoteConfig::GetValue(const std::string& key) const {
    const auto found = active_.find(key);
    return found == active_.end() ? std::string() : found->second;
}

}  // namespace game
