#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/headless/HeadlessDriver.h"
#include "game/services/AttributionService.h"
#include "game/services/OutsideServices.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    scenes::GameScenes::Register();
    for (const std::string& arg : args) {
        if (arg == "--headless") {
            // Scripted runs keep attribution events in memory unless a log file is named.
            return engine::HeadlessDriver::Main(args);
        }
    }
    // The window's log goes to standard error, where a player or maintainer can read it.
    engine::Log::SetEcho(true);
    game::AttributionService::UseLogFile();
    game::OutsideServices::UseLogFile();
    return scenes::GameScenes::RunWindow(args);
}
