#pragma once

namespace game {

// The analytics service as the game uses it.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace game
