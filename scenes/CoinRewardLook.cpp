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
        counterRow->SetActive(true);
    } else if (shownAt_ >= 0 && now - shownAt_ >= kShownSeconds) {
        shownAt_ = -1;
        pile->SetActive(false);
        counterRow->SetActive(false);
    }
}

}  // namespace scenes
