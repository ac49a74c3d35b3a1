#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/online/CivilTime.h"

namespace game {

// A second probe of the world-time endpoint whose reply is read and dropped. Scene objects: none.
// It asks the world-time host over plain http when that host is loopback, else over https.
class GlobalTimeScript : public engine::Component {
public:
    std::string API_URL;
    CivilTime::DateTime currentDateTime = CivilTime::kMinimum;  // device time at creation

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task GetRealDateTimeFromAPI();
};

}  // namespace game
