#include "scenes/WebGame.h"

#include <emscripten.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/headless/HeadlessHooks.h"
#include "engine/headless/HeadlessOptions.h"
#include "engine/platform/web/PersistentData.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/prefs/FlushingPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

// Lives as long as the page: the browser calls its frames after main has returned.
std::unique_ptr<engine::WebPlatform>& Platform() {
    static std::unique_ptr<engine::WebPlatform> platform;
    return platform;
}

// The text handed back to the page stays valid until the next call.
const char* Answer(std::string text) {
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

const char* PointAnswer(const engine::GameObject* object) {
    if (!object || !Platform() || !engine::EventSystem::ReachesCentre(*object)) {
        return "null";
    }
    // A button that cannot be pressed yet takes no touch either.
    if (const auto* button = object->GetComponent<engine::Button>();
        button && !button->IsInteractable()) {
        return "null";
    }
    const engine::Vec2 at = Platform()->ToPage(engine::EventSystem::ScreenCentre(*object));
    return Answer(nlohmann::json{{"x", at.x}, {"y", at.y}}.dump());
}

}  // namespace

// A failure ends the program at once, so the page hears of it (Module.onExit) and tells the
// player rather than showing an empty canvas.
int WebGame::Main(const std::vector<std::string>& args) {
    int scene = engine::SceneManager::FirstRegistered();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--scene" && i + 1 < args.size()) {
            const std::optional<int> index = engine::HeadlessOptions::ParseScene(args[++i]);
            if (!index || !engine::SceneManager::IsRegistered(*index)) {
                std::cerr << "tirvandel: --scene takes a scene's build index, got " << args[i]
                          << std::endl;
                emscripten_force_exit(2);
            }
            scene = *index;
        } else {
            std::cerr << "tirvandel: unknown option " << args[i] << " (the page takes --scene N)"
                      << std::endl;
            emscripten_force_exit(2);
        }
    }
    engine::Random::InitState(std::random_device{}());
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::FlushingPrefsBackend>(
        std::make_unique<engine::SqlitePrefsBackend>(engine::PlayerPrefs::DefaultPath()),
        &engine::PersistentData::Flush));

    Platform() = std::make_unique<engine::WebPlatform>();
    engine::WebPlatform::Options options;
    options.letterbox = Palette::cardBorder;
    options.canvas = Palette::background;
    if (!Platform()->Open(options)) {
        std::cerr << "tirvandel: this browser cannot show the game" << std::endl;
        Platform().reset();
        emscripten_force_exit(1);
    }
    engine::SceneManager::LoadSceneNow(scene);
    Platform()->Start();
    return 0;
}

}  // namespace scenes

// The page's hooks. Each returns UTF-8 JSON text that stays valid until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tirvandel_state() {
    return scenes::Answer(engine::HeadlessDriver::StateLine());
}

// How many times the game has ticked: an idle page should hardly add to it.
EMSCRIPTEN_KEEPALIVE double tirvandel_ticks() {
    return scenes::Platform() ? static_cast<double>(scenes::Platform()->TickCount()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* tirvandel_prefs() {
    return scenes::Answer(engine::HeadlessDriver::PrefsLine());
}

// The centre, in CSS pixels from the canvas's top-left corner, of the button `name` as the
// driver's `tap` finds it; null when there is none, it cannot be pressed, or a touch there would
// reach something else.
EMSCRIPTEN_KEEPALIVE const char* tirvandel_locate(const char* name) {
    std::string why;
    return scenes::PointAnswer(engine::HeadlessDriver::FindButton(name, why));
}

// The same for the on-screen key of one letter (UTF-8), as the driver's `type` finds it.
EMSCRIPTEN_KEEPALIVE const char* tirvandel_locate_key(const char* letter) {
    const std::u16string text = engine::Utf::ToUtf16(letter);
    if (text.size() != 1 || !engine::HeadlessHooks::findKey) {
        return "null";
    }
    return scenes::PointAnswer(engine::HeadlessHooks::findKey(text[0]));
}

// Sets a preference as the driver's `pref-set` does; false (with a log line) for a bad value.
EMSCRIPTEN_KEEPALIVE int tirvandel_set_pref(const char* key, const char* type, const char* value) {
    const std::string kind = type;
    char* end = nullptr;
    errno = 0;
    if (kind == "int") {
        const long number = std::strtol(value, &end, 10);
        if (*value == '\0' || *end != '\0' || errno == ERANGE ||
            number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
            engine::Log::Warning(std::string("page: not a 32-bit integer: ") + value);
            return 0;
        }
        engine::PlayerPrefs::SetInt(key, static_cast<std::int32_t>(number));
    } else if (kind == "float") {
        const double number = std::strtod(value, &end);
        if (*value == '\0' || *end != '\0' || !std::isfinite(number)) {
            engine::Log::Warning(std::string("page: not a number: ") + value);
            return 0;
        }
        engine::PlayerPrefs::SetFloat(key, static_cast<float>(number));
    } else if (kind == "string") {
        engine::PlayerPrefs::SetString(key, value);
    } else {
        engine::Log::Warning("page: a preference is int, float or string, not " + kind);
        return 0;
    }
    return 1;
}

}  // extern "C"
