#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace game {

// A probe of the public time file; its answer only reaches the log. Scene objects: none; any
// object may carry it, and nothing in the game calls GetDate.
class GetRealDate : public engine::Component {
public:
    std::string timeServerURL;  // the build's time-file base URL and "/sync.txt"

    void GetDate();

protected:
    void Awake() override;

private:
    engine::Task GetRealTimeDate();
};

}  // namespace game
