#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// A coin balance on a label: decimal, shaped for display (Arabic-Indic digits).
class CoinText {
public:
    // Logs and does nothing when the label is absent.
    static void Show(const engine::Ref<engine::Text>& label, std::int32_t coins);
};

}  // namespace game
