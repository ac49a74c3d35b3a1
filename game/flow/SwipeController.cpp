#include "game/flow/SwipeController.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/PicturePrefetch.h"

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
    UpdatePageDecoration();
}

void SwipeController::Next() {
    if (currentPage < maxPage) {
        ++currentPage;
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
    const float d = eventData.position.x - eventData.pressPosition.x;
    if (std::abs(d) > dragThreshold) {
        if (d > 0) {
            Previous();  // the finger moved right: back towards page 1
        } else {
            Next();
        }
    } else {
        MovePage();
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

void SwipeController::UpdatePageDecoration() {
    const int p = currentPage;
    if (p < 1 || p > kDecoratedPages) {
        return;
    }
    const std::size_t index = static_cast<std::size_t>(p - 1);
    const std::string page = std::to_string(p);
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
    for (std::size_t i = 0; i < vegs.size() && i < static_cast<std::size_t>(kDecoratedPages); ++i) {
        if (vegs[i]) {
            vegs[i]->SetActive(i == index);
        }
    }
    PrefetchNeighbours(index);
}

void SwipeController::PrefetchNeighbours(std::size_t index) const {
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
        if (neighbour < vegs.size() && vegs[neighbour]) {
            engine::PicturePrefetch::AskTree(*vegs[neighbour]);
        }
    }
}

}  // namespace game
