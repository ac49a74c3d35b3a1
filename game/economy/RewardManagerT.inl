#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Utf.h"
#include "engine/tween/TweenManager.h"
#include "game/core/BoardMotion.h"
#include "game/core/DataManager.h"
#include "game/core/Fa.h"
#include "game/economy/RewardManagerT.h"

namespace game {

template <class Self>
void RewardManagerT<Self>::Awake() {
    engine::SingleInstance::Claim(instance, static_cast<Self*>(this));
}

template <class Self>
void RewardManagerT<Self>::Start() {
    if (coinsAmount <= 0) {
        coinsAmount = 10;
    }
    initialPos.assign(static_cast<std::size_t>(coinsAmount), engine::Vec2{});
    initialRotation.assign(static_cast<std::size_t>(coinsAmount), 0.0f);
    if (!pileOfCoins) {
        engine::Log::Warning(name() + ": no pile of coins");
        return;
    }
    const auto& coins = pileOfCoins->children();
    if (coins.size() > initialPos.size()) {
        engine::Log::Warning(name() + ": the pile has " + std::to_string(coins.size()) +
                             " coins but room for " + std::to_string(coinsAmount) +
                             "; the others stay still");
    }
    for (std::size_t i = 0; i < CapturedCount(); ++i) {
        initialPos[i] = coins[i]->transform().anchoredPosition();
        initialRotation[i] = coins[i]->transform().localRotation();
    }
}

template <class Self>
std::size_t RewardManagerT<Self>::CapturedCount() const {
    if (!pileOfCoins) {
        return 0;
    }
    return std::min(pileOfCoins->children().size(), initialPos.size());
}

template <class Self>
void RewardManagerT<Self>::Reset() {
    if (!pileOfCoins) {
        return;
    }
    const auto& coins = pileOfCoins->children();
    for (std::size_t i = 0; i < CapturedCount(); ++i) {
        coins[i]->transform().SetAnchoredPosition(initialPos[i]);
        coins[i]->transform().SetLocalRotation(initialRotation[i]);
    }
}

template <class Self>
void RewardManagerT<Self>::CountCoins() {
    const BoardMotion* motion = BoardMotion::instance.get();
    const float settle = motion ? motion->SecondsToSettle() : 0.f;
    if (settle > 0) {
        StartCoroutine(FlyCoinsAfter(settle));
        return;
    }
    FlyCoins();
}

template <class Self>
engine::Task RewardManagerT<Self>::FlyCoinsAfter(double seconds) {
    co_await engine::WaitForSeconds{seconds};
    FlyCoins();
}

template <class Self>
void RewardManagerT<Self>::FlyCoins() {
    using engine::Ease;
    using engine::TweenManager;
    Reset();
    if (pileOfCoins) {
        pileOfCoins->SetActive(true);
        engine::GameObject* icon = nullptr;
        if (counter && counter->gameObject().parent() &&
            !counter->gameObject().parent()->children().empty()) {
            icon = counter->gameObject().parent()->children().front();
        }
        const auto& coins = pileOfCoins->children();
        for (std::size_t i = 0; i < CapturedCount(); ++i) {
            engine::GameObject* coin = coins[i];
            const float d = 0.1f * static_cast<float>(i);
            TweenManager::Scale(coin, {1, 1, 1}, 0.3f).SetDelay(d).SetEase(Ease::OutBack);
            TweenManager::AnchorPos(coin, kTarget, 0.8f)
                .SetDelay(d + 0.5f)
                .SetEase(Ease::InBack)
                .SetSnapping(false);
            TweenManager::Rotate(coin, 0, 0.5f).SetDelay(d + 0.5f).SetEase(Ease::Flash);
            TweenManager::Scale(coin, {0, 0, 0}, 0.3f).SetDelay(d + 1.5f).SetEase(Ease::OutBack);
        }
        // The icon pulses once for the pile, not once per coin: identical pulses started
        // together would each take the scale the one before had already moved as their start,
        // and the icon would not come back to its size.
        if (icon && CapturedCount() > 0) {
            TweenManager::Scale(icon, {1.1f, 1.1f, 1.1f}, 0.1f)
                .SetLoops(10, engine::LoopType::Yoyo)
                .SetEase(Ease::InOutSine)
                .SetDelay(1.2f);
        }
    } else {
        engine::Log::Warning(name() + ": no pile of coins to fly");
    }
    StartCoroutine(CountDollars(kCountSteps));
}

template <class Self>
engine::Task RewardManagerT<Self>::CountDollars(int coinNo) {
    co_await engine::WaitForSecondsRealtime{0.5};
    if (coinSound) {
        coinSound->Play();
    }
    DataManager* ledger = DataManager::instance.get();
    if (!ledger) {
        engine::Log::Warning(name() + ": no DataManager to count coins from");
        co_return;
    }
    std::int32_t v = ledger->coins - kCountSteps;
    double t = 0;
    for (int step = 0; step < coinNo; ++step) {
        ++v;
        if (counter) {
            counter->SetText(Fa::faConvert(engine::Utf::ToUtf16(std::to_string(v))));
        }
        t += 0.05;
        co_await engine::WaitForSecondsRealtime{t};
    }
}

}  // namespace game
