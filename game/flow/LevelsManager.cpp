/*
 * Paints the level select from the player's progress, once, when the scene starts. The current
 * level's button is enabled and each lower level is turned into a solved one with its word. Scene
 * objects that are absent are skipped and reported, while the rest is still painted.
 */
#include "game/flow/LevelsManager.h"

#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/core/PrefsKeys.h"
#include "game/flow/LevelTable.h"

namespace game {

namespace {

int CurrentLevel() {
    if (DataManager::instance) {
        return DataManager::instance->level;
    }
    engine::Log::Warning("LevelsManager: no DataManager; using the saved level");
    return engine::PlayerPrefs::GetInt(PrefsKeys::kLevel, PrefsKeys::kLevelDefault);
}

// The word label shows the solved level's word, shaped, so the scene need not repeat the table.
void ShowWord(engine::GameObject& label, int level) {
    // Without a row or a text component the label is still shown, with the text it has in the
    // scene.
    const LevelRow* row = LevelTable::Row(level);
    auto* text = label.GetComponentInChildren<engine::Text>(true);
    if (row && text) {
        text->SetText(Fa::faConvert(row->word));
    }
    label.SetActive(true);
}

}  // namespace

void LevelsManager::Awake() {
    engine::SingleInstance::Claim(instance, this);
}

void LevelsManager::Start() {
    // A duplicate that did not get the slot in Awake leaves the buttons alone.
    if (instance.get() == this) {
        LevelSetter();
    }
}

void LevelsManager::LevelSetter() {
    const int level = CurrentLevel();
    // Must precede the cast: -1 as size_t would be a huge bound for the loop below.
    if (level < 0) {
        engine::Log::Warning("LevelsManager: level index " + std::to_string(level) +
                             " is below 0; no button changes");
        return;
    }
    const auto current = static_cast<std::size_t>(level);
    if (current < levelButtons.size() && levelButtons[current]) {
        levelButtons[current]->SetInteractable(true);
    } else {
        engine::Log::Warning("LevelsManager: no button for level " + std::to_string(level));
    }
    std::size_t missing = 0;
    // At level 3, button 3 is enabled above and levels 0, 1 and 2 are marked solved here.
    for (std::size_t i = 0; i < current; ++i) {
        // The arrays may differ in length, so each is checked by itself; a level that lacks only
        // its word label still gets its button disabled and its number hidden.
        const bool complete = i < levelButtons.size() && levelButtons[i] &&
                              i < levelButtonTxt.size() && levelButtonTxt[i] &&
                              i < wordButtonTxt.size() && wordButtonTxt[i];
        if (!complete) {
            ++missing;
        }
        if (i < levelButtons.size() && levelButtons[i]) {
            levelButtons[i]->SetInteractable(false);
        }
        if (i < levelButtonTxt.size() && levelButtonTxt[i]) {
            levelButtonTxt[i]->SetActive(false);
        }
        if (i < wordButtonTxt.size() && wordButtonTxt[i]) {
            ShowWord(*wordButtonTxt[i], static_cast<int>(i));
        }
    }
    if (missing > 0) {
        engine::Log::Warning("LevelsManager: " + std::to_string(missing) +
                             " solved level(s) lack a button, number label or word label");
    }
}

}  // namespace game
