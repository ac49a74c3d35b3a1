// Plays arbitrary scripts through the headless driver with the game's scenes registered and
// an in-memory store. Each input starts from a fresh first scene. To keep every run short,
// lines are capped in number and length, and long waits and screenshots (files) are dropped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Data.h"
#include "scenes/GameScenes.h"

namespace {

constexpr std::size_t kMaxLines = 12;
constexpr std::size_t kMaxLineBytes = 160;
constexpr double kMaxWaitSeconds = 1.0;

// A line the fuzzer lets through: short, no screenshot, no long wait.
bool Cheap(const std::string& line) {
    std::istringstream words(line);
    std::string command, argument;
    words >> command >> argument;
    if (command == "screenshot") {
        return false;
    }
    if (command == "wait") {
        try {
            return std::stod(argument) <= kMaxWaitSeconds;
        } catch (...) {
            return true;  // the driver refuses it without running a frame
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Application::SetScreen(1080, 1920, 160);
    scenes::GameScenes::Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool wholeScript = data[0] & 1;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::string script;
    std::string line;
    std::size_t lines = 0;
    while (lines < kMaxLines && std::getline(input, line)) {
        if (line.size() <= kMaxLineBytes && Cheap(line)) {
            script += line + "\n";
            ++lines;
        }
    }

    engine::Engine::Reset();
    engine::PlayerPrefs::SetBackend(nullptr);
    game::Data::Reset();
    engine::Random::InitState(7);
    engine::SceneManager::LoadSceneNow(engine::SceneManager::FirstRegistered());
    std::ostringstream out, err;
    engine::HeadlessDriver driver(out, err);
    driver.AdvanceFrames(1);
    if (wholeScript) {
        std::istringstream stream(script);
        driver.Run(stream);
    } else {
        std::istringstream stream(script);
        while (std::getline(stream, line) && !driver.QuitRequested()) {
            driver.Execute(line);
        }
    }
    engine::Log::TakeCaptured();
    return 0;
}
