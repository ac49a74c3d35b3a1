/*
 * Activates one page object at a time in a tutorial panel and hides the panel on request.
 */
#include "game/flow/TutorialManager.h"

#include <array>

#include "engine/ui/Appear.h"

namespace game {

void TutorialManager::ShowPage(int page) {
    const std::array<engine::Ref<engine::GameObject>*, 6> pages{&T1, &T2, &T3, &T4, &T5, &T6};
    for (int i = 0; i < 6; ++i) {
        // An unset page is skipped.
        if (*pages[i]) {
            (*pages[i])->SetActive(i + 1 == page);
        }
    }
}

void TutorialManager::TOff() {
    engine::Appear::Hide(T.get());
}

}  // namespace game
