#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// A coin pile that flies to the coin counter while its label counts up to the balance. Written
// once; RewardManager (a solved level) and RewardManagerAd (a rewarded ad) are its two kinds, each
// with its own live instance so one scene can hold both.
template <class Self>
class RewardManagerT : public engine::Component {
public:
    static inline engine::Ref<Self> instance;

    static constexpr engine::Vec2 kTarget{420, 842};
    static constexpr int kCountSteps = 6;

    engine::Ref<engine::AudioSource> coinSound;
    engine::Ref<engine::GameObject> pileOfCoins;
    engine::Ref<engine::Text> counter;
    std::vector<engine::Vec2> initialPos;
    std::vector<float> initialRotation;
    std::int32_t coinsAmount = 0;  // 0 means 10

    // Flies the coins and counts the label from balance - 5 to the balance, which it reads 0.5 s
    // after the flight starts. The flight waits for the board's motion (BoardMotion), so the
    // coins come with the win panel rather than over the solved row.
    void CountCoins();
    // Every captured coin back to its place and rotation.
    void Reset();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task FlyCoinsAfter(double seconds);
    void FlyCoins();
    engine::Task CountDollars(int coinNo);
    // The coins the arrays hold: a pile with more children than coinsAmount animates the first
    // coinsAmount only.
    std::size_t CapturedCount() const;
};

}  // namespace game
