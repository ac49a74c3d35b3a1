/*
 * Keeps the stored half of the consent; a nonzero value counts as granted.
 */
#include "game/flow/NetworkConsent.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefsKeys.h"

namespace game {

bool NetworkConsent::Granted() {
    return engine::PlayerPrefs::GetInt(PrefsKeys::kInternetGranted,
                                       PrefsKeys::kInternetGrantedDefault) != 0;
}

void NetworkConsent::Grant() {
    engine::PlayerPrefs::SetInt(PrefsKeys::kInternetGranted, 1);
    // Without this, an earlier refusal in the same run would keep Allowed false.
    declinedThisRun_ = false;
}

}  // namespace game
