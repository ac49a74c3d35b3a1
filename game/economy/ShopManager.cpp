/*
 * Writes the coin balance into the shop's label once, on Start, and loads the menu scene on the
 * back button. Nothing here refreshes the label afterwards, so a later change of the balance does
 * not show.
 */
#include "game/economy/ShopManager.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Utf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/core/PrefsKeys.h"
#include "game/flow/SceneIndex.h"

namespace game {

void ShopManager::Start() {
    std::int32_t balance = 0;
    if (DataManager::instance) {
        balance = DataManager::instance->coins;
    } else {
        // Every change of the balance is saved at once, so the store holds the same number.
        engine::Log::Warning("ShopManager: no DataManager; showing the saved balance");
        balance = engine::PlayerPrefs::GetInt(PrefsKeys::kCoins, PrefsKeys::kCoinsDefault);
    }
    // The label is tested only after the balance is found, so a missing DataManager is logged in
    // either case.
    if (!coins) {
        engine::Log::Warning("ShopManager: no coins label");
        return;
    }
    coins->SetText(Fa::faConvert(engine::Utf::ToUtf16(std::to_string(balance))));
}

void ShopManager::BackButtonShop() {
    engine::SceneManager::LoadScene(SceneIndex::Menu);
}

}  // namespace game
