#include <string>
#include <vector>

#include "engine/headless/HeadlessDriver.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    scenes::GameScenes::Register();
    for (const std::string& arg : args) {
        if (arg == "--headless") {
            return engine::HeadlessDriver::Main(args);
        }
    }
    return scenes::GameScenes::RunWindow(args);
}
