/*
 * Sends event ids to a recorder held in a static that is created on first use. TrackEvent drops
 * empty ids with a warning, and UseLogFile installs its recorder through SetRecorder.
 */
#include "game/services/AttributionService.h"

#include <string>

#include "engine/core/Log.h"
#include "game/services/BuildSettings.h"
#include "game/services/JsonLinesAttributionRecorder.h"
#include "game/services/MemoryAttributionRecorder.h"

namespace game {

std::unique_ptr<AttributionRecorder>& AttributionService::Slot() {
    static std::unique_ptr<AttributionRecorder> recorder =
        std::make_unique<MemoryAttributionRecorder>();
    return recorder;
}

void AttributionService::TrackEvent(std::string_view eventId) {
    if (eventId.empty()) {
        engine::Log::Warning("attribution: an event without an id was not sent");
        return;
    }
    engine::Log::Debug("attribution event " + std::string(eventId));
    Slot()->Record(eventId);
}

// The assignment destroys the previous recorder, so a reference taken from Recorder must not be
// kept across this call.
void AttributionService::SetRecorder(std::unique_ptr<AttributionRecorder> recorder) {
    Slot() = recorder ? std::move(recorder) : std::make_unique<MemoryAttributionRecorder>();
}

AttributionRecorder& AttributionService::Recorder() {
    return *Slot();
}

// A log path given in the environment takes precedence over the place beside `store`.
void AttributionService::UseLogFile(const std::filesystem::path& store) {
    SetRecorder(
        std::make_unique<JsonLinesAttributionRecorder>(BuildSettings::AttributionLogPath(store)));
}

}  // namespace game
