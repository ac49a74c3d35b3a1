#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Keeps its object's foot `gap` canvas pixels above the top edge of `below`, however that one
// moves or is scaled: a row that rides on a panel whose size the layout changes. `below` counts
// as drawn, its scale included; the object itself as laid out, so that a squash of its own (a
// pressed look) does not move it. Only the vertical place changes.
class StackAbove : public Component {
public:
    Ref<GameObject> below;
    float gap = 0;

protected:
    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

}  // namespace engine
