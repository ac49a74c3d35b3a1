#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/online/CivilTime.h"

namespace game {

// The daily screen's night number. Scene objects: `dayCount`, a text label of scene 4.
class DailyManager : public engine::Component {
public:
    static constexpr CivilTime::DateTime kFirstNight{2024, 5, 11, 0, 0, 0};

    engine::Ref<engine::Text> dayCount;

    // Whole days since the first night, by the network date.
    int DayCount() const;

protected:
    void Start() override;
};

}  // namespace game
