#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// Fetches the remote configuration once per creation and offers the update popup, once a run,
// when its "game_version" is a newer version than this app's.
class RCManager : public engine::Component {
public:
    static inline engine::Ref<RCManager> instance;
    static constexpr const char* kVersionKey = "game_version";

    engine::Ref<engine::GameObject> updatePopup;

    void CheckRemoteConfigValues();
    void GotoBazaar();
    void HideUpdatePopup();

protected:
    void Awake() override;

private:
    void FetchComplete(bool completed);
    void Activated();
};

}  // namespace game
