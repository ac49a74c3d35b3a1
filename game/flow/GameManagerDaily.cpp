/*
 * Supplies the daily mode's hooks for the shared state machine and the ways out of it. OnPlay and
 * the two exits meet in the saved preferences: playing sets today's mark, and leaving through the
 * confirmed popup clears the streak. The paid exit stays in the scene and only changes the state.
 */
#include "game/flow/GameManagerDaily.h"

#include <string>

#include "engine/core/Utf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Appear.h"
#include "game/core/DataManager.h"
#include "game/core/PrefsKeys.h"
#include "game/core/RtlText.h"
#include "game/flow/GameManagerT.inl"

namespace game {

// Emits the template's members for this mode once, here, where the .inl bodies are visible; the
// header's extern declaration relies on it.
template class GameManagerT<DailyMode, GameManagerDaily>;

namespace {

void SetShown(engine::Ref<engine::GameObject>& object, bool shown, const char* name) {
    if (!object) {
        engine::Log::Warning(std::string("daily state machine: no ") + name + " in the scene");
        return;
    }
    engine::Appear::SetShown(object.get(), shown);
}

}  // namespace

void GameManagerDaily::OnCreated() {
    if (!dailyCount) {
        engine::Log::Warning("daily state machine: no dailyCount label in the scene");
        return;
    }
    const std::int32_t days =
        engine::PlayerPrefs::GetInt(PrefsKeys::kDailyCount, PrefsKeys::kDailyCountDefault);
    // The number first, on the right, then the word: marked so the space stays between them.
    dailyCount->SetText(RtlText::Shape(engine::Utf::ToUtf16(std::to_string(days)) + u" روز"));
}

void GameManagerDaily::OnPlay() {
    engine::PlayerPrefs::SetInt(PrefsKeys::kIsDailyDone, 1);
}

void GameManagerDaily::GotoMenu() {
    ReturnToMainMenu();
}

void GameManagerDaily::Give400Coins() {
    if (!DataManager::instance) {
        engine::Log::Error("Give400Coins: no DataManager in the scene, nothing done");
        return;
    }
    // Exactly 400 coins is enough; 399 shows the popup and changes nothing.
    if (DataManager::instance->GetCoins() < kBackPrice) {
        SetShown(ncPopUp, true, "ncPopUp");
        return;
    }
    DataManager::instance->RemoveCoins(kBackPrice);
    // Only after paying: the change runs the mode's listeners before it returns.
    SetGameState(GameStateDaily::Menu);
}

void GameManagerDaily::ChefEscape() {
    SetShown(surePopUp, true, "surePopUp");
}

void GameManagerDaily::ChefEscapeNoBtn() {
    SetShown(surePopUp, false, "surePopUp");
}

void GameManagerDaily::ChefEscapeOKBtn() {
    SetShown(surePopUp, false, "surePopUp");
    // Only the streak is cleared; the mark set by OnPlay stays.
    engine::PlayerPrefs::SetInt(PrefsKeys::kDailyCount, 0);
    ReturnToMainMenu();
}

}  // namespace game
