/*
 * Pages a strip of levels by drag, by Next and Previous, or straight to the page of the current
 * level. currentPage and targetPos change together and say where the strip should rest, while its
 * real position differs during a drag or glide. Awake records the rest positions that the later
 * steps build on, so it must run first. LateUpdate shifts the decoration by the strip's distance
 * from targetPos, and UpdatePageDecoration swaps the pictures when the page changes.
 */
#include "game/flow/SwipeController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PicturePrefetch.h"
#include "game/core/DataManager.h"

namespace game {

void SwipeController::Awake() {
    currentPage = 1;
    if (levelPagesRect) {
        targetPos = levelPagesRect->transform().localPosition();
    } else {
        engine::Log::Warning(
            "SwipeController: no levelPagesRect; page moves change nothing on screen");
    }
    // Integer division first: 1080 px wide gives 135.
    dragThreshold = static_cast<float>(engine::Application::ScreenWidth() / 8);
    // Page 1's position, kept apart because targetPos moves with each page.
    restPos_ = targetPos;
    decorationRest_.clear();
    for (const auto& object : decoration) {
        // An empty entry still gets a place, so both lists keep the same indexes.
        decorationRest_.push_back(object ? object->transform().anchoredPosition() : engine::Vec2{});
    }
    UpdatePageDecoration();
}

void SwipeController::Start() {
    // Zero or less turns the jump off; the strip then stays on page 1 as Awake left it.
    if (levelsPerPage <= 0) {
        return;
    }
    const DataManager* data = DataManager::instance.get();
    JumpToPageOf(data ? data->level : 0);
}

void SwipeController::JumpToPageOf(int level) {
    if (levelsPerPage <= 0) {
        return;
    }
    // With 12 levels per page, level 11 gives 11 / 12 + 1 = page 1 and level 12 gives page 2. The
    // inner max keeps the upper bound at 1 or more, since clamp needs bounds in order.
    const int page = std::clamp(std::max(level, 0) / levelsPerPage + 1, 1, std::max(maxPage, 1));
    currentPage = page;
    // Counted from page 1's position and not from the last target, so repeated jumps do not add
    // up: page 3 is two steps from restPos_.
    targetPos = restPos_ + pageStep * static_cast<float>(page - 1);
    if (engine::GameObject* strip = levelPagesRect.get()) {
        // A tween still running would overwrite the position set next.
        engine::TweenManager::Kill(strip);
        strip->transform().SetLocalPosition(targetPos);
    }
    UpdatePageDecoration();
}

void SwipeController::OnDrag(const engine::PointerEventData& eventData) {
    engine::GameObject* strip = levelPagesRect.get();
    if (strip == nullptr) {
        return;
    }
    // The finger owns the strip: a glide still running would pull it away.
    engine::TweenManager::Kill(strip);
    // Converted to canvas units, so that the strip keeps up with the finger whatever the screen's
    // scale.
    float d = engine::CanvasScaler::ScreenToCanvas(eventData.position).x -
              engine::CanvasScaler::ScreenToCanvas(eventData.pressPosition).x;
    // Past the first or the last page there is nothing to bring in: the strip resists.
    const bool beyond = (d > 0 && currentPage <= 1) || (d < 0 && currentPage >= maxPage);
    if (beyond) {
        d *= kEdgeResistance;
    }
    // d is the whole way since the press, so it is added to the resting place; adding it to the
    // current position would count earlier moves again.
    strip->transform().SetLocalPosition(targetPos + engine::Vec3{d, 0, 0});
}

void SwipeController::Next() {
    if (currentPage < maxPage) {
        ++currentPage;
        // Moves together with currentPage; if only one changed, the strip would rest on a page
        // other than the decorated one.
        targetPos = targetPos + pageStep;
        MovePage();
    }
}

void SwipeController::Previous() {
    if (currentPage > 1) {
        --currentPage;
        targetPos = targetPos - pageStep;
        MovePage();
    }
}

void SwipeController::OnEndDrag(const engine::PointerEventData& eventData) {
    // Raw screen pixels, the unit of dragThreshold, unlike the canvas units in OnDrag. On a screen
    // 1080 px wide, 135 px does not turn the page and 136 does.
    const float d = eventData.position.x - eventData.pressPosition.x;
    const int page = currentPage;
    if (std::abs(d) > dragThreshold) {
        if (d > 0) {
            Previous();  // the finger moved right: back towards page 1
        } else {
            Next();
        }
    }
    // True after a short drag or one past either end. A turned page has already called MovePage.
    if (currentPage == page) {
        MovePage();  // back to where it rests: the finger had moved it
    }
}

void SwipeController::MovePage() {
    if (engine::GameObject* strip = levelPagesRect.get()) {
        // A new move replaces one still running, so quick presses never pull the strip two ways.
        engine::TweenManager::Kill(strip);
        engine::TweenManager::LocalMove(strip, targetPos, tweenTime).SetEase(tweenType);
    }
    UpdatePageDecoration();
}

void SwipeController::LateUpdate() {
    const engine::GameObject* strip = levelPagesRect.get();
    if (strip == nullptr || decoration.empty()) {
        return;
    }
    // Off its page by as much as the grid is: with the finger, or gliding in with a new page.
    const float offset = strip->transform().localPosition().x - targetPos.x;
    for (std::size_t i = 0; i < decoration.size() && i < decorationRest_.size(); ++i) {
        if (engine::GameObject* object = decoration[i].get()) {
            const engine::Vec2 rest = decorationRest_[i];
            // A page turn moves targetPos at once but the strip only gradually. With a step of
            // -1000, a strip dragged to -300 has offset -300; after Next the offset is 700, so the
            // new page's decoration comes in from the right and reaches its rest with the strip.
            const engine::Vec2 at{rest.x + offset, rest.y};
            // Writes only on a change, so a resting strip does not touch the transforms every
            // frame.
            if (!(object->transform().anchoredPosition() == at)) {
                object->transform().SetAnchoredPosition(at);
            }
        }
    }
}

void SwipeController::UpdatePageDecoration() {
    const int p = currentPage;
    // Pages beyond the decorated ones keep the pictures, caption and character shown last.
    if (p < 1 || p > kDecoratedPages) {
        return;
    }
    const std::size_t index = static_cast<std::size_t>(p - 1);
    const std::string page = std::to_string(p);
    // Each list is checked by itself, so a short one costs a warning while the other parts still
    // change.
    if (index < backgroundSprite.size()) {
        if (backgroundImage) {
            backgroundImage->SetSprite(backgroundSprite[index]);
        }
    } else {
        engine::Log::Warning("SwipeController: no background picture for page " + page);
    }
    if (index < circleSprite.size()) {
        if (circleImage) {
            circleImage->SetSprite(circleSprite[index]);
        }
    } else {
        engine::Log::Warning("SwipeController: no circle picture for page " + page);
    }
    if (index < levelTexts.size()) {
        if (levelText) {
            levelText->SetText(levelTexts[index]);
        }
    } else {
        engine::Log::Warning("SwipeController: no caption for page " + page);
    }
    if (index >= vegs.size()) {
        engine::Log::Warning("SwipeController: no character for page " + page);
    }
    // Hides the other pages' characters as well as showing this one; when this page has none, the
    // loop hides them all.
    for (std::size_t i = 0; i < vegs.size() && i < static_cast<std::size_t>(kDecoratedPages); ++i) {
        if (vegs[i]) {
            vegs[i]->SetActive(i == index);
        }
    }
    PrefetchNeighbours(index);
}

void SwipeController::PrefetchNeighbours(std::size_t index) const {
    // Both sides, since the next swipe can go either way. On page 1, index - 1 wraps to the
    // largest size_t, which the range test below drops.
    for (const std::size_t neighbour : {index + 1, index - 1}) {
        if (neighbour >= static_cast<std::size_t>(kDecoratedPages)) {
            continue;  // before page 1 (wrapped round) or past the decorated pages
        }
        if (backgroundImage && neighbour < backgroundSprite.size()) {
            engine::PicturePrefetch::Ask(*backgroundImage, backgroundSprite[neighbour]);
        }
        if (circleImage && neighbour < circleSprite.size()) {
            engine::PicturePrefetch::Ask(*circleImage, circleSprite[neighbour]);
        }
        // A character may be made of several pictures, so its whole tree is asked for.
        if (neighbour < vegs.size() && vegs[neighbour]) {
            engine::PicturePrefetch::AskTree(*vegs[neighbour]);
        }
    }
}

}  // namespace game
