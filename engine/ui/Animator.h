#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Plays named animation states. A state is a function (usually starting tweens) registered by
// the scene; playing an unknown state only records it.
class Animator : public Component {
public:
    using State = std::function<void(GameObject&)>;

    void AddState(std::string name, State state);
    void Play(const std::string& stateName);
    const std::string& currentState() const { return currentState_; }

private:
    std::map<std::string, State> states_;
    std::string currentState_;
};

}  // namespace engine
