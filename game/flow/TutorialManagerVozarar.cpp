/*
 * Hides the record mode's tutorial panel through the engine's Appear helper.
 */
#include "game/flow/TutorialManagerVozarar.h"

#include "engine/ui/Appear.h"

namespace game {

void TutorialManagerVozarar::TOff() {
    engine::Appear::Hide(T.get());
}

}  // namespace game
