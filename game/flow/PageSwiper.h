#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// A simple pager: the panel (this object) follows the finger while dragged and, when the drag
// ends, glides to the neighbouring page 1080 px away or back to where it rested.
class PageSwiper : public engine::Component,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    static constexpr float kPageWidth = 1080;

    engine::Vec3 panelLocation{};
    float percentThreshold = 0.2f;
    float easing = 0.5f;  // seconds of the snap movement
    int totalPages = 1;
    int currentPage = 1;

    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;

protected:
    void Start() override;

private:
    engine::Task SmoothMove(engine::Vec3 from, engine::Vec3 to, float seconds);
};

}  // namespace game
