#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace scenes {

// The first launch's story, told by tweens: the characters walk into the garden one by one, hop,
// and say their line in the bubble, until the five tiles of a solved word light up.
class ScenarioStory : public engine::Component {
public:
    static constexpr double kLineSeconds = 5.5;  // five lines in the scenario's 27.5 s

    // At screen level, anchored to the screen's middle; off screen to the right at first.
    std::vector<engine::Ref<engine::GameObject>> characters;
    std::vector<engine::Ref<engine::GameObject>> tiles;  // hidden (scale 0) at first
    engine::Ref<engine::GameObject> bubble;
    engine::Ref<engine::Text> line;
    std::vector<std::u16string> lines;  // shaped
    int shownLine = -1;

protected:
    void OnEnable() override;

private:
    engine::Task Tell();
};

}  // namespace scenes
