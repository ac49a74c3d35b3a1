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
    // Over the top bar's coin counter, which it hides while it counts: the coins fly home, and
    // nothing is left lying over the board when a player moves on before the count is over.
    static constexpr Box kCounterBox{36, 48, 300, 100, Pin::Top};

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
