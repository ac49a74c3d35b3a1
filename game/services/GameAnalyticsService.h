#pragma once

namespace game {

// The game-analytics service as the game uses it.
class GameAnalyticsService {
public:
    virtual ~GameAnalyticsService() = default;
    virtual void Initialize() = 0;
};

}  // namespace game
