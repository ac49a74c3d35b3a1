#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace scenes {

// The house ad on screen: shown while the house network shows an ad, with the seconds left to
// the reward and the close button (houseAdClose). It also keeps the network's clock going in
// scenes without an ad controller.
class HouseAdScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Text> closeCaption;

    // The close button.
    void CloseButton();

protected:
    void Update() override;

private:
    int shownSeconds_ = -1;
    bool shownEarned_ = false;
};

}  // namespace scenes
