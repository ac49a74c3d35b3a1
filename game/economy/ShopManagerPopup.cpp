/*
 * Copies the game screen's coin text to the popup's label, polling every frame.
 */
#include "game/economy/ShopManagerPopup.h"

#include "engine/core/Log.h"

namespace game {

void ShopManagerPopup::Start() {
    if (!gameCoins || !shopCoins) {
        engine::Log::Warning("ShopManagerPopup: gameCoins or shopCoins label is missing");
    }
}

void ShopManagerPopup::Update() {
    // Comparing first means the label is set only when the text differs.
    if (gameCoins && shopCoins && shopCoins->text() != gameCoins->text()) {
        shopCoins->SetText(gameCoins->text());
    }
}

}  // namespace game
