/*
 * Moves an image's fill towards a requested fraction, one step per frame. SetProgress corrects its
 * input and replaces the running animation with a new one; AnimateProgress then writes the fill
 * and raises the events. The image reference is tested again after each wait, since it may be gone
 * by the next frame.
 */
#include "game/economy/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void ProgressBar::Start() {
    if (!ProgressImage || ProgressImage->type() != engine::Image::Type::Filled) {
        engine::Log::Error(
            gameObject().name() +
            "'s ProgressImage is not of type \"Filled\" so it cannot be used as a progress bar. "
            "Disabling this Progress Bar.");
        // Once disabled, the bar ignores SetProgress, which tests enabled() before it touches the
        // image.
        SetEnabled(false);
    }
}

void ProgressBar::SetProgress(float Progress) {
    SetProgress(Progress, DefaultSpeed);
}

void ProgressBar::SetProgress(float Progress, float Speed) {
    if (!std::isfinite(Progress) || Progress < 0 || Progress > 1) {
        std::ostringstream text;
        text << "Invalid progress passed, expected value is between 0 and 1, got " << Progress
             << ". Clamping.";
        engine::Log::Warning(text.str());
        // 1.4 becomes 1 and -0.2 becomes 0; NaN and infinity have no nearest fraction and become
        // 0.
        Progress = std::isfinite(Progress) ? std::clamp(Progress, 0.0f, 1.0f) : 0.0f;
    }
    if (!enabled() || !ProgressImage) {
        return;
    }
    if (Progress == ProgressImage->fillAmount()) {
        return;
    }
    // Written as !(Speed > 0) so that NaN is caught as well.
    if (!(Speed > 0) || !std::isfinite(Speed)) {
        // A bar that never arrives would hold its routine for good.
        engine::Log::Warning(gameObject().name() + ": progress speed must be above 0; using " +
                             std::to_string(DefaultSpeed > 0 ? DefaultSpeed : 1.0f));
        Speed = DefaultSpeed > 0 ? DefaultSpeed : 1.0f;
    }
    // Two animations would write the same fill in turn. The one stopped here never raises
    // OnCompleted.
    StopAllCoroutines();
    StartCoroutine(AnimateProgress(Progress, Speed));
}

engine::Task ProgressBar::AnimateProgress(float Progress, float Speed) {
    float t = 0;
    const float start = ProgressImage->fillAmount();
    while (t < 1) {
        if (!ProgressImage) {
            co_return;
        }
        const float clamped = std::clamp(t, 0.0f, 1.0f);
        // From 0.2 to 0.8, t = 0.5 gives 0.2 + 0.5 * 0.6 = 0.5. The first pass has t = 0 and
        // raises the starting fill.
        ProgressImage->SetFillAmount(start + clamped * (Progress - start));
        t += engine::Time::deltaTime * Speed;
        OnProgress.Raise(ProgressImage->fillAmount());
        co_await engine::NextFrame{};
    }
    if (!ProgressImage) {
        co_return;
    }
    // The loop ends without drawing t >= 1, so the exact target is written here, before
    // OnCompleted is raised.
    ProgressImage->SetFillAmount(Progress);
    OnProgress.Raise(Progress);
    OnCompleted.Raise();
}

}  // namespace game
