/*
 * Moves a panel sideways with the finger and lets a coroutine settle it on a page at release. Both
 * drag handlers measure from panelLocation, the resting place, so Start must record it first.
 */
#include "game/flow/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"

namespace game {

void PageSwiper::Start() {
    panelLocation = transform().position();
}

void PageSwiper::OnDrag(const engine::PointerEventData& data) {
    // The finger owns the panel now: a glide still running would pull it away.
    StopAllCoroutines();
    // Pressed at x 800 and now at 500, the difference is 300 and the panel sits 300 left of its
    // rest.
    const float difference = data.pressPosition.x - data.position.x;
    transform().SetPosition(panelLocation - engine::Vec3{difference, 0, 0});
}

void PageSwiper::OnEndDrag(const engine::PointerEventData& data) {
    StopAllCoroutines();
    const engine::Vec3 here = transform().position();
    const float percentage = (data.pressPosition.x - data.position.x) / kPageWidth;
    // With the default 0.2, a drag of 216 of the 1080 px turns the page. On the first or last page
    // an outward drag leaves newLocation at the rest, so the panel glides back.
    if (std::abs(percentage) >= percentThreshold) {
        engine::Vec3 newLocation = panelLocation;
        if (percentage > 0 && currentPage < totalPages) {
            ++currentPage;
            newLocation = newLocation + engine::Vec3{-kPageWidth, 0, 0};
        } else if (percentage < 0 && currentPage > 1) {
            --currentPage;
            newLocation = newLocation + engine::Vec3{kPageWidth, 0, 0};
        }
        StartCoroutine(SmoothMove(here, newLocation, easing));
        // Stored at once and not when the glide ends, so a drag that interrupts it already
        // measures from the new page.
        panelLocation = newLocation;
    } else {
        StartCoroutine(SmoothMove(here, panelLocation, easing));
    }
}

engine::Task PageSwiper::SmoothMove(engine::Vec3 from, engine::Vec3 to, float seconds) {
    // Written as a negation so that NaN is caught too; zero would be a divisor below.
    if (!(seconds > 0)) {
        engine::Log::Warning("PageSwiper: snap duration is not positive; the panel jumps");
        transform().SetPosition(to);
        co_return;
    }
    float t = 0;
    while (t <= 1.0f) {
        t += engine::Time::deltaTime / seconds;
        // The last step can push t past 1. The blend eases at both ends: u 0.25 gives about 0.16,
        // u 0.5 gives 0.5.
        const float u = std::clamp(t, 0.0f, 1.0f);
        // Exactly on the end point at the last step, whatever the rounding of the blend.
        transform().SetPosition(u >= 1 ? to : engine::Lerp(from, to, u * u * (3 - 2 * u)));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
