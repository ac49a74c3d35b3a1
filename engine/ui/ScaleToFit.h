#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Scales its object uniformly so that its rectangle fits inside its parent's rectangle, and
// never above its own size: a block laid out once (a keyboard) keeps its proportions when its
// parent is made smaller. Where it sits follows its anchors and pivot as usual.
class ScaleToFit : public Component {
public:
    // The scale the object takes in a parent of `parent` size, for its own `size`.
    static float FitScale(Vec2 size, Vec2 parent);

protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace engine
