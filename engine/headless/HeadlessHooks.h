#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

// What the game adds to the headless driver: its fields of the `state` line, extra fields of an
// object in `dump`, where the on-screen key of a letter is, and the window's physical keyboard
// (a key by name: nullopt when there is no such key, else whether something took it).
class HeadlessHooks {
public:
    static inline std::function<void(nlohmann::json&)> state;
    static inline std::function<void(const GameObject&, nlohmann::json&)> describeObject;
    static inline std::function<GameObject*(char16_t)> findKey;
    static inline std::function<bool(const std::string&)> screenshot;
    static inline std::function<std::optional<bool>(const std::string&)> pressKey;
};

}  // namespace engine
