#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

// Pages of the level select: a swipe or a page button moves the strip of pages by one page step,
// and the screen's background, circle picture, caption and character follow the page. The strip
// moves only when a drag ends; it does not follow the finger. The pictures of the pages either
// side are asked for ahead (PicturePrefetch), so a page's first frame does not make them.
class SwipeController : public engine::Component, public engine::IEndDragHandler {
public:
    // Pages 1 to 9 have their own decoration; other pages keep the last one shown.
    static constexpr int kDecoratedPages = 9;

    int maxPage = 1;
    int currentPage = 1;
    engine::Vec3 targetPos{};
    engine::Vec3 pageStep{};
    engine::Ref<engine::GameObject> levelPagesRect;
    float tweenTime = 0.5f;
    engine::Ease tweenType = engine::Ease::OutCubic;
    float dragThreshold = 0;

    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> circleImage;
    engine::Ref<engine::Text> levelText;
    // Entry p - 1 decorates page p. Captions are display-ready (already shaped) texts.
    std::vector<engine::SpritePtr> backgroundSprite;
    std::vector<engine::SpritePtr> circleSprite;
    std::vector<std::u16string> levelTexts;
    std::vector<engine::Ref<engine::GameObject>> vegs;

    void Next();
    void Previous();
    void OnEndDrag(const engine::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void MovePage();
    void UpdatePageDecoration();
    // The decoration of the pages either side, made while the screen is idle.
    void PrefetchNeighbours(std::size_t index) const;
};

}  // namespace game
