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
// and the screen's background, circle picture, caption and character follow the page. During a
// drag the strip follows the finger (with some resistance past the first and last pages); when
// the drag ends it glides to its page. The page's decoration moves with its grid. The pictures of
// the pages either side are asked for ahead (PicturePrefetch), so a page's first frame does not
// make them.
class SwipeController : public engine::Component,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    // Pages 1 to 9 have their own decoration; other pages keep the last one shown.
    static constexpr int kDecoratedPages = 9;
    // How much of a drag past the first or last page the strip follows.
    static constexpr float kEdgeResistance = 0.3f;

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
    // What stands over the grid and moves with it: set by the scene.
    std::vector<engine::Ref<engine::GameObject>> decoration;
    // Levels on a page; when set, the select opens on the page of the current level.
    int levelsPerPage = 0;

    void Next();
    void Previous();
    // Straight to the page that holds `level` (counted from 0), without a glide.
    void JumpToPageOf(int level);
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void MovePage();
    void UpdatePageDecoration();

    engine::Vec3 restPos_{};  // the strip on page 1
    std::vector<engine::Vec2> decorationRest_;
    // The decoration of the pages either side, made while the screen is idle.
    void PrefetchNeighbours(std::size_t index) const;
};

}  // namespace game
