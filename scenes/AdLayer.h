#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenes/UiBuilder.h"

namespace game {
class AdManager;
}

namespace scenes {

// A coin pile over the whole screen and the counter its coins fly to.
struct CoinPileParts {
    engine::GameObject* pile = nullptr;
    engine::Text* counter = nullptr;
    engine::GameObject* counterRow = nullptr;
};

// What every scene with rewarded ads adds: the coin pile, the explanation and watch-all popups,
// the ad controller bound to the watch-an-ad buttons, and the house ad's full-screen promotion.
class AdLayer {
public:
    static constexpr int kPileCoins = 10;
    static constexpr Box kCounterBox{60, 190, 330, 110, Pin::Top};

    // Coins around `centre` (canvas, top-down) that fly to the counter in kCounterBox.
    static CoinPileParts BuildCoinPile(UiBuilder& ui, std::string name, engine::Vec2 centre);
    // Adds the pile's controller of kind Pile with its look; returns it.
    template <class Pile>
    static Pile* AddCoinPile(UiBuilder& ui, std::string name, engine::Vec2 centre);
    // A watch-an-ad button; hidden until AddRewarded binds it.
    static engine::Button* WatchAdButton(UiBuilder& ui, engine::GameObject* parent, Box box,
                                         float fontSize = 54);
    // The rewarded-ad controller with its popups and pile, bound to `buttons` (null ones are
    // skipped). Build it after the scene's panels, so its popups stand above them.
    static game::AdManager* AddRewarded(UiBuilder& ui, const std::vector<engine::Button*>& buttons);
    // The house ad's screen, over everything: build it last.
    static void AddHouseAdScreen(UiBuilder& ui);
};

}  // namespace scenes
