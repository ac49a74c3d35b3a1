#include "game/flow/TutorialManagerVozarar.h"

namespace game {

void TutorialManagerVozarar::TOff() {
    if (T) {
        T->SetActive(false);
    }
}

}  // namespace game
