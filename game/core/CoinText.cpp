/*
 * Writes the balance in decimal and passes it through Fa::faConvert, which swaps the digits but
 * keeps their order: 120 still reads 120.
 */
#include "game/core/CoinText.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "game/core/Fa.h"

namespace game {

void CoinText::Show(const engine::Ref<engine::Text>& label, std::int32_t coins) {
    if (!label) {
        engine::Log::Warning("no coin label to show " + std::to_string(coins) + " coins");
        return;
    }
    label->SetText(Fa::faConvert(engine::Utf::ToUtf16(std::to_string(coins))));
}

}  // namespace game
