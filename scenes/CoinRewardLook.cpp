/*
 * Watches the pile once a frame; shownAt_ holds the unscaled start time, or -1 while idle.
 */
#include "scenes/CoinRewardLook.h"

#include "engine/core/Time.h"

namespace scenes {

void CoinRewardLook::LateUpdate() {
    if (!pile || !counterRow) {
        return;
    }
    const double now = engine::Time::unscaledTime;
    if (pile->activeSelf() && shownAt_ < 0) {
        shownAt_ = now;
        if (engine::Text* label = counter.get()) {
            label->SetText(u"");  // the last reward's number is not this one's
        }
    } else if (shownAt_ >= 0 && now - shownAt_ >= kShownSeconds) {
        shownAt_ = -1;
        pile->SetActive(false);
        counterRow->SetActive(false);
        return;
    }
    // Blanked above, the row waits here until a new number is written; without a counter it shows
    // at once.
    if (shownAt_ >= 0 && !counterRow->activeSelf() && (!counter || !counter->text().empty())) {
        counterRow->SetActive(true);
    }
}

}  // namespace scenes
