#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "scenes/GameScenes.h"
#ifdef __EMSCRIPTEN__
#include "scenes/WebGame.h"
#else
#include "engine/core/BackgroundThreads.h"
#include "engine/headless/HeadlessDriver.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    scenes::GameScenes::Register();
#ifdef __EMSCRIPTEN__
    // The page's log goes to the browser's console; analytics stay in memory.
    engine::Log::SetEcho(true);
    return scenes::WebGame::Main(args);
#else
    int code = 0;
    if (std::find(args.begin(), args.end(), "--headless") != args.end()) {
        // Scripted runs keep attribution events in memory unless a log file is named.
        code = engine::HeadlessDriver::Main(args);
    } else {
        // The window's log goes to standard error, where a player or maintainer can read it.
        engine::Log::SetEcho(true);
        code = scenes::GameScenes::RunWindow(args);
    }
    engine::BackgroundThreads::Stop();
    return code;
#endif
}
