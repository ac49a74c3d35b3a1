/*
 * Keeps functions by name and runs the chosen one on the owning object; adding a name again
 * replaces its function.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Log.h"

namespace engine {

void Animator::AddState(std::string name, State state) {
    states_[std::move(name)] = std::move(state);
}

void Animator::Play(const std::string& stateName) {
    // Set before the call, so the state function already sees the new name.
    currentState_ = stateName;
    auto it = states_.find(stateName);
    if (it == states_.end()) {
        Log::Debug("Animator on " + gameObject().name() + ": no state named " + stateName);
        return;
    }
    it->second(gameObject());
}

}  // namespace engine
