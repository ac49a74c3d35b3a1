#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    Flash,
};

class Easing {
public:
    // Maps progress t in [0, 1] to eased progress; every curve gives 0 at 0 and 1 at 1.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
