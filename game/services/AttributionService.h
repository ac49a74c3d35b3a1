#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "game/services/AttributionRecorder.h"

namespace game {

// Our stand-in for the attribution SDK: the game only sends event ids, and the recorder in place
// keeps them. Until SetRecorder installs another (the app's file recorder, a test's), events go to
// a MemoryAttributionRecorder. Main thread only.
class AttributionService {
public:
    static void TrackEvent(std::string_view eventId);

    // A null recorder puts back a fresh MemoryAttributionRecorder.
    static void SetRecorder(std::unique_ptr<AttributionRecorder> recorder);
    static AttributionRecorder& Recorder();
    // Installs a JsonLinesAttributionRecorder at BuildSettings::AttributionLogPath(store),
    // beside the preference store in use.
    static void UseLogFile(const std::filesystem::path& store);

private:
    static std::unique_ptr<AttributionRecorder>& Slot();
};

}  // namespace game
