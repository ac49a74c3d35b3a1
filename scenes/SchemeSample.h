#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Validity.h"

namespace scenes {

// A tutorial picture of a scored tile in the player's tile scheme: each time its page is shown
// it takes the colour the scheme gives `validity`, and its caption, when it has one, the words
// for that scheme (normal, alternative, high contrast), so a choice made in the settings a
// moment ago shows at once.
class SchemeSample : public engine::Component {
public:
    engine::Ref<engine::Image> tile;
    game::Validity validity = game::Validity::None;
    engine::Ref<engine::Text> caption;
    std::array<std::u16string, 3> captions;  // unshaped; empty: the caption is left alone

protected:
    void OnEnable() override;
};

}  // namespace scenes
