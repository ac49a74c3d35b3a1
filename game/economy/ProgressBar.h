#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

// A filled image animated to a target fill in 1 / speed seconds of game time, whatever the
// distance. A new target mid-course starts from the fill reached.
class ProgressBar : public engine::Component {
public:
    engine::Ref<engine::Image> ProgressImage;
    float DefaultSpeed = 1;
    // Raised by the bar's own animation only.
    engine::Event<ProgressBar, float> OnProgress;
    engine::Event<ProgressBar> OnCompleted;

    void SetProgress(float Progress);
    void SetProgress(float Progress, float Speed);
    bool IsAnimating() const { return RunningCoroutineCount() > 0; }

protected:
    void Start() override;

private:
    engine::Task AnimateProgress(float Progress, float Speed);
};

}  // namespace game
