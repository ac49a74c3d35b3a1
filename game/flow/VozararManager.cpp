/*
 * Enables a button, or shows two objects in its locked state, from a level index that Start loads
 * from the player prefs and Update compares on every call.
 */
#include "game/flow/VozararManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefsKeys.h"

namespace game {

void VozararManager::Start() {
    vozararId = engine::PlayerPrefs::GetInt(PrefsKeys::kLevel, PrefsKeys::kLevelDefault);
    if (!vozararBtn || !locky || !backHavij) {
        engine::Log::Warning("VozararManager: vozararBtn, locky or backHavij is missing");
    }
}

void VozararManager::Update() {
    // Index 31 still locks, 32 unlocks.
    const bool unlocked = vozararId >= kUnlockLevel;
    if (vozararBtn) {
        vozararBtn->SetInteractable(unlocked);
    }
    if (locky) {
        locky->SetActive(!unlocked);
    }
    if (backHavij) {
        backHavij->SetActive(!unlocked);
    }
}

}  // namespace game
