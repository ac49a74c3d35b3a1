#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Validity.h"

namespace scenes {

// Paints a tutorial's sample tile with its verdict in the palette chosen now, each time the tile
// is shown: a player who switches the palette in the settings and then opens a tutorial sees
// the colours the board will use.
class SampleTileInk : public engine::Component {
public:
    game::Validity validity = game::Validity::None;
    engine::Ref<engine::Image> tile;
    engine::Ref<engine::Text> letter;

protected:
    void OnEnable() override;
};

}  // namespace scenes
