/*
 * Plays the board's motions as delayed tweens that are all queued in one call, over looks frozen
 * with HoldLook, so game state can change at once while the picture catches up. Reveal, Bounce and
 * Shake push settlesAt_ forward to the end of what they start. SecondsToSettle reads it back, and
 * Bounce uses that to begin after a reveal.
 */
#include "game/core/BoardMotion.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/core/KeyboardKey.h"
#include "game/core/LetterContainer.h"
#include "game/core/WordContainer.h"

namespace game {

namespace {

using engine::Ease;
using engine::TweenManager;

// What a tile shows: its background and its letter.
void HoldTile(LetterContainer& tile, float seconds) {
    if (engine::Image* background = tile.letterContainer.get()) {
        background->HoldLook(seconds);
    }
    if (engine::Text* letter = tile.letter.get()) {
        letter->HoldLook(seconds);
    }
}

// A motion still running on the tile (a pop) ends where it was going before a new one starts.
engine::GameObject& Settled(LetterContainer& tile) {
    engine::GameObject& object = tile.gameObject();
    TweenManager::Kill(&object, engine::Tween::KillMode::Complete);
    return object;
}

}  // namespace

void BoardMotion::Awake() {
    if (instance && instance.get() != this) {
        engine::Log::Warning("BoardMotion: another board's motion is live; this one stays unused");
        return;
    }
    instance = this;
}

void BoardMotion::OnDestroy() {
    // Only the registered board clears the slot, so destroying an unused duplicate leaves the live
    // one in place.
    if (instance.get() == this) {
        instance.Reset();
    }
}

void BoardMotion::Until(double seconds) {
    // The maximum keeps the latest end: a short motion started during a long one must not shorten
    // the wait.
    settlesAt_ = std::max(settlesAt_, engine::Time::time + seconds);
}

float BoardMotion::SecondsToSettle() const {
    return static_cast<float>(std::max(0.0, settlesAt_ - engine::Time::time));
}

float BoardMotion::RevealSeconds(const WordContainer& row) const {
    // An empty row counts as one tile, which keeps the stagger term from going negative. Five
    // tiles with the default times take 4 * 0.1 + 0.25 = 0.65 s.
    const auto tiles = static_cast<float>(std::max<std::size_t>(row.letterContainers.size(), 1));
    return (tiles - 1) * flipStagger + flipSeconds;
}

void BoardMotion::Reveal(WordContainer& row, const std::vector<engine::Ref<KeyboardKey>>& keys) {
    const float half = flipSeconds / 2;
    for (std::size_t i = 0; i < row.letterContainers.size(); ++i) {
        // A missing tile is skipped but its index still counts, so the tiles after it keep their
        // timing.
        LetterContainer* tile = row.letterContainers[i].get();
        if (tile == nullptr) {
            continue;
        }
        const float start = static_cast<float>(i) * flipStagger;
        // With the default times tile 2 starts at 0.2 s and is held until 0.325 s, when its width
        // reaches zero and the change of look cannot be seen.
        HoldTile(*tile, start + half);
        engine::GameObject& object = Settled(*tile);
        // Edge on at half way, where the new colour takes over; then open again.
        TweenManager::Scale(&object, {1, 0, 1}, half).SetDelay(start).SetEase(Ease::InSine);
        // Queued together with the closing half; the longer delay makes it begin just as that one
        // ends.
        TweenManager::Scale(&object, {1, 1, 1}, half).SetDelay(start + half).SetEase(Ease::OutSine);
    }
    const float whole = RevealSeconds(row);
    for (const auto& key : keys) {
        if (KeyboardKey* k = key.get()) {
            if (engine::Image* face = k->renderer.get()) {
                face->HoldLook(whole);
            }
            if (engine::Text* label = k->letterText.get()) {
                label->HoldLook(whole);
            }
        }
    }
    Until(whole);
}

void BoardMotion::Bounce(WordContainer& row) {
    // Read once, before the loop: Until below moves the settle time, so reading it per tile would
    // put each jump behind the whole of the previous one.
    const float after = SecondsToSettle();
    const float half = bounceSeconds / 2;
    for (std::size_t i = 0; i < row.letterContainers.size(); ++i) {
        LetterContainer* tile = row.letterContainers[i].get();
        if (tile == nullptr) {
            continue;
        }
        engine::GameObject& object = tile->gameObject();
        const engine::Vec2 at = object.transform().anchoredPosition();
        const float start = after + static_cast<float>(i) * bounceStagger;
        TweenManager::AnchorPos(&object, {at.x, at.y + bounceHeight}, half)
            .SetDelay(start)
            .SetEase(Ease::OutQuad)
            .SetLoops(2, engine::LoopType::Yoyo);
        Until(start + bounceSeconds);
    }
}

void BoardMotion::Shake(WordContainer& row) {
    for (const auto& tile : row.letterContainers) {
        if (tile) {
            HoldTile(*tile, shakeSeconds);
        }
    }
    engine::GameObject& object = row.gameObject();
    // A shake still under way is completed first, so that the position read next is the row's rest
    // and not a swing, which would leave the row shifted.
    TweenManager::Kill(&object, engine::Tween::KillMode::Complete);
    const engine::Vec2 at = object.transform().anchoredPosition();
    // Side to side, dying away, and back to rest.
    constexpr float kSwings[] = {-1, 1, -0.7f, 0.7f, -0.35f, 0};
    constexpr int kLegs = sizeof(kSwings) / sizeof(kSwings[0]);
    // Six legs share the time, about 0.067 s each at the default 0.4 s. The first goes to at.x -
    // 24, and the last has factor 0 and so lands on at.x.
    const float leg = shakeSeconds / kLegs;
    for (int i = 0; i < kLegs; ++i) {
        TweenManager::AnchorPos(&object, {at.x + kSwings[i] * shakeDistance, at.y}, leg)
            .SetDelay(static_cast<float>(i) * leg)
            .SetEase(Ease::InOutSine);
    }
    Until(shakeSeconds);
}

void BoardMotion::Pop(LetterContainer& tile) {
    engine::GameObject& object = Settled(tile);
    TweenManager::Scale(&object, {popScale, popScale, 1}, popSeconds / 2)
        .SetEase(Ease::OutQuad)
        .SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace game
