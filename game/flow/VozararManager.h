#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// Keeps the record mode's Play button locked until 32 levels are solved. The saved level index
// is read once, when the menu scene starts; every return from the levels mode starts it anew.
class VozararManager : public engine::Component {
public:
    static constexpr int kUnlockLevel = 32;

    engine::Ref<engine::Button> vozararBtn;
    engine::Ref<engine::GameObject> locky;
    engine::Ref<engine::GameObject> backHavij;
    int vozararId = 0;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
