#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace game {

// The remote configuration as the game uses it. Every completion runs on the main thread.
class RemoteConfigService {
public:
    enum class DependencyStatus { Available, Unavailable };
    enum class FetchStatus { Success, Failure, Pending };
    // Keys changed by a later fetch, or an error code (0: none).
    struct ConfigUpdate {
        std::vector<std::string> updatedKeys;
        int error = 0;
    };
    // `failure` is empty unless the check itself could not run.
    using DependencyDone = std::function<void(DependencyStatus status, const std::string& failure)>;
    using FetchDone = std::function<void(bool completed)>;

    virtual ~RemoteConfigService() = default;

    virtual void CheckAndFixDependencies(DependencyDone done) = 0;
    // Cache expiry 0 always asks the server.
    virtual void Fetch(double cacheExpirySeconds, FetchDone done) = 0;
    virtual FetchStatus LastFetchStatus() const = 0;
    virtual std::chrono::system_clock::time_point LastFetchTime() const = 0;
    virtual void ActivateFetched(std::function<void()> done) = 0;
    // The active value of `key`; empty when it has none.
    virtual std::string GetValue(const std::string& key) const = 0;

    // Raised by the service itself (a pushed change, or an error while listening).
    engine::Event<RemoteConfigService, const ConfigUpdate&> onConfigUpdate;

    static const char* StatusName(FetchStatus status);
    static const char* StatusName(DependencyStatus status);

protected:
    void RaiseConfigUpdate(const ConfigUpdate& update) { onConfigUpdate.Raise(update); }
};

}  // namespace game
