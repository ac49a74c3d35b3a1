#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

// What the game adds to the headless driver: its fields of the `state` line, extra fields of an
// object in `dump`, and where the on-screen key of a letter is.
class HeadlessHooks {
public:
    static inline std::function<void(nlohmann::json&)> state;
    static inline std::function<void(const GameObject&, nlohmann::json&)> describeObject;
    static inline std::function<GameObject*(char16_t)> findKey;
    static inline std::function<bool(const std::string&)> screenshot;
};

}  // namespace engine
