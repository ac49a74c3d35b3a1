#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Pages through a six-page tutorial panel; page 1 is the one up when the panel opens.
class TutorialManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> T;
    engine::Ref<engine::GameObject> T1;
    engine::Ref<engine::GameObject> T2;
    engine::Ref<engine::GameObject> T3;
    engine::Ref<engine::GameObject> T4;
    engine::Ref<engine::GameObject> T5;
    engine::Ref<engine::GameObject> T6;

    void T2Show() { ShowPage(2); }
    void T3Show() { ShowPage(3); }
    void T4Show() { ShowPage(4); }
    void T5Show() { ShowPage(5); }
    void T6Show() { ShowPage(6); }
    void TOff();

protected:
    // The panel opens on page 1.
    void OnEnable() override { ShowPage(1); }

private:
    void ShowPage(int page);
};

}  // namespace game
