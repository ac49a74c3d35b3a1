/*
 * Shows or hides a panel according to a saved mark, then sets the mark.
 */
#include "game/flow/FirstTimeMessage.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefsKeys.h"

namespace game {

void FirstTimeMessage::Awake() {
    storedData = engine::PlayerPrefs::GetInt(dataStoredName, PrefsKeys::kFirstTimeMessageDefault);
    if (messageContainer) {
        messageContainer->SetActive(storedData == 0);
    } else {
        engine::Log::Error("FirstTimeMessage: no message panel is assigned");
    }
    // Written after the read above, so storedData still tells whether this was the first opening.
    engine::PlayerPrefs::SetInt(dataStoredName, 1);
}

}  // namespace game
