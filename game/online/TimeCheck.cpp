/*
 * On each fixed step from 18:00 on, compares two saved words and sets the button from the result.
 */
#include "game/online/TimeCheck.h"

#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefsKeys.h"

namespace game {

void TimeCheck::FixedUpdate() {
    const int hour = engine::Clock::Local().hour;
    if (hour < 18 || !dailyBtn) {
        return;
    }
    const std::string last = engine::PlayerPrefs::GetString(PrefsKeys::kLastSecretWord,
                                                            PrefsKeys::kLastSecretWordDefault);
    const std::string scheduled = engine::PlayerPrefs::GetString(
        PrefsKeys::kNewSecretWord, PrefsKeys::kNewSecretWordDefaultSchedule);
    // Equal words disable the button; before 18:00 the early return leaves its state untouched.
    dailyBtn->SetInteractable(last != scheduled);
}

}  // namespace game
