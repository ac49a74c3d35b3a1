#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// A minutes-and-seconds label counting down without end; the time left is kept across a quit
// under "TimeOnExit". Scene objects: `timer`, a text label.
class CountDown : public engine::Component {
public:
    engine::Ref<engine::Text> timer;
    int minutes = 1;
    int seconds = 0;
    float miliseconds = 0;
    int savedSeconds = 0;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
};

}  // namespace game
