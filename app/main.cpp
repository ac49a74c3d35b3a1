#include <string>
#include <vector>

#include "engine/headless/HeadlessDriver.h"
#include "game/services/AttributionService.h"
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
    game::AttributionService::UseLogFile();
    return scenes::GameScenes::RunWindow(args);
}
