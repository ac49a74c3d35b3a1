#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Writes a fraction as a percentage with two decimals: 0.5 gives 50.00%.
class TextUpdater : public engine::Component {
public:
    engine::Ref<engine::Text> Text;

    void SetText(float Progress);
    // 1234.5 gives "1,234.50": rounded to two places, thousands grouped.
    static std::u16string Format(double value);
};

}  // namespace game
