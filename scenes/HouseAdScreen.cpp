/*
 * Mirrors the active house ad on the screen's panel. Update polls the current network first, so
 * the state it then reads is fresh, switches the panel on or off and rewrites the texts when the
 * shown second or the earned flag changes. Closing goes to the network alone; a later Update hides
 * the panel.
 */
#include "scenes/HouseAdScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/WakeSchedule.h"
#include "game/core/Fa.h"
#include "game/services/HouseAdNetwork.h"
#include "scenes/Texts.h"

namespace scenes {

void HouseAdScreen::CloseButton() {
    if (game::HouseAdNetwork* house = game::HouseAdNetwork::Active()) {
        house->Close();
    }
}

void HouseAdScreen::Update() {
    game::AdNetwork::Current().Poll();
    game::HouseAdNetwork* house = game::HouseAdNetwork::Active();
    const bool showing = house && house->IsShowing();
    if (root && root->activeSelf() != showing) {
        root->SetActive(showing);
        // No running countdown shows -1, so both texts are written anew for the next ad.
        shownSeconds_ = -1;
    }
    if (!showing) {
        return;
    }
    const bool rewarded = house->ShowingRewarded();
    const bool earned = house->Earned();
    const double left = house->SecondsLeft();
    const int seconds = static_cast<int>(std::ceil(left));
    if (left > 0) {
        // With 4.3 seconds left the screen shows 5, and the wake comes within 0.3 seconds, when it
        // must change to 4.
        engine::WakeSchedule::WakeWithin(left - std::floor(left));  // the next second shown
    }
    if (countdown && (seconds != shownSeconds_ || earned != shownEarned_)) {
        shownSeconds_ = seconds;
        shownEarned_ = earned;
        std::u16string text;
        if (rewarded) {
            text = earned ? Texts::houseAdEarned : Texts::HouseAdSecondsLeft(seconds);
        }
        countdown->SetText(game::Fa::faConvert(text));
        if (closeCaption) {
            closeCaption->SetText(
                game::Fa::faConvert(rewarded && !earned ? Texts::houseAdNoReward : Texts::close));
        }
    }
}

}  // namespace scenes
