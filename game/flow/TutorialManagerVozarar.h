#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Closes the record mode's tutorial panel.
class TutorialManagerVozarar : public engine::Component {
public:
    engine::Ref<engine::GameObject> T;

    void TOff();
};

}  // namespace game
