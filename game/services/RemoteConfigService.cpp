/*
 * Turns the remote configuration's status values into fixed strings, which the caller must not
 * free.
 */
#include "game/services/RemoteConfigService.h"

namespace game {

const char* RemoteConfigService::StatusName(FetchStatus status) {
    switch (status) {
        case FetchStatus::Success:
            return "Success";
        case FetchStatus::Failure:
            return "Failure";
        case FetchStatus::Pending:
            return "Pending";
    }
    // Reached only by a value outside the enum, which reads as a failure.
    return "Failure";
}

const char* RemoteConfigService::StatusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "Unavailable";
}

}  // namespace game
