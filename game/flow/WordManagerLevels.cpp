/*
 * Sets up a level's puzzle from its LevelTable row: the secret word first, then free letters,
 * greyed keys and a tracked event as the row asks. Two hooks prepare for this: OnCreated gathers
 * the keys that KeyboardSetter later picks from, and OnStarting warns when the board reset would
 * come after the aids.
 */
#include "game/flow/WordManagerLevels.h"

#include <string>

#include "engine/core/Utf.h"
#include "game/core/DataManager.h"
#include "game/core/InputManagerLevels.h"
#include "game/core/KeyboardKey.h"
#include "game/economy/HintManagerLevels.h"
#include "game/flow/GameManagerLevels.h"
#include "game/flow/LevelTable.h"
#include "game/flow/WordManagerT.inl"
#include "game/services/AttributionService.h"
#include "game/services/BuildSettings.h"

namespace game {

template class WordManagerT<LevelsMode, WordManagerLevels>;

void WordManagerLevels::OnCreated() {
    // Cleared first so that a repeated call does not list keys twice.
    keys.clear();
    if (!keyboard) {
        engine::Log::Warning("WordManagerLevels: no keyboard in the scene, no key will be greyed");
        return;
    }
    for (KeyboardKey* key : keyboard->GetComponentsInChildren<KeyboardKey>()) {
        keys.emplace_back(key);
    }
}

void WordManagerLevels::OnStarting() {
    if (InputManagerLevels::instance && !InputManagerLevels::instance->HasStarted()) {
        engine::Log::Warning(
            "WordManagerLevels starts before InputManagerLevels: the board reset "
            "will wipe the free letters; create it after the board and keyboard");
    }
}

void WordManagerLevels::SetNewSecretWord() {
    if (!DataManager::instance) {
        engine::Log::Error("WordManagerLevels: no DataManager in the scene, no level word chosen");
        return;
    }
    const int level = DataManager::instance->level;
    const LevelRow* row = LevelTable::Row(level);
    if (row == nullptr) {
        engine::Log::Error("WordManagerLevels: level " + std::to_string(level) +
                           " is outside the table; the secret word stays \"" +
                           engine::Utf::ToUtf8(secretWord) + "\"");
    } else {
        // The word goes first: free letters are read from it.
        secretWord = std::u16string(row->word);
        if (row->freeLetters > 0) {
            letterhintsetter(row->freeLetters);
        }
        if (row->greyedKeys > 0) {
            KeyboardSetter(row->greyedKeys);
        }
        // A negative index means the row has no event to track.
        if (row->attributionEvent >= 0) {
            const auto& events = BuildSettings::AttributionEvents();
            AttributionService::TrackEvent(events[static_cast<std::size_t>(row->attributionEvent)]);
        }
    }
    // Also cleared when the level has no row, though not after the early return without a
    // DataManager.
    shouldReset = false;
}

void WordManagerLevels::letterhintsetter(int hintAmount) {
    if (!HintManagerLevels::instance) {
        engine::Log::Error("WordManagerLevels: no HintManagerLevels in the scene, no free letters");
        return;
    }
    // Asks for one letter per call; secretWord must already hold this level's word.
    for (int i = 0; i < hintAmount; ++i) {
        HintManagerLevels::instance->LetterHintOKButtonNoCoin();
    }
}

// Collects the candidates first and greys afterwards, in the order of keys, so the same word and
// key states give the same greyed keys.
void WordManagerLevels::KeyboardSetter(int keyAmount) {
    std::vector<KeyboardKey*> eligible;
    for (const engine::Ref<KeyboardKey>& ref : keys) {
        KeyboardKey* key = ref.get();
        // An empty reference or a key that already has a validity is passed over and does not use
        // up the amount.
        if (key == nullptr || key->validity != Validity::None) {
            continue;
        }
        if (secretWord.find(key->GetLetter()) != std::u16string::npos) {
            continue;
        }
        eligible.push_back(key);
    }
    // The amount is raised to 0 before the cast, since -1 as size_t would be huge and grey every
    // eligible key. Asking for 10 with 4 eligible keys greys 4.
    const std::size_t count =
        std::min(eligible.size(), static_cast<std::size_t>(std::max(keyAmount, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        eligible[i]->SetInvalidLevels();
    }
}

}  // namespace game
