/*
 * Recolours the row of dots in LateUpdate, but skips frames where the page is the one last
 * painted.
 */
#include "scenes/PageDots.h"

namespace scenes {

void PageDots::LateUpdate() {
    if (!swipe || swipe->currentPage == shown_) {
        return;
    }
    shown_ = swipe->currentPage;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (dots[i]) {
            // Pages count from 1 and dots from 0, so page 3 fills dots[2].
            dots[i]->SetColor(static_cast<int>(i) + 1 == shown_ ? current : other);
        }
    }
}

}  // namespace scenes
