#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Keeps its object's vertical centre at `share` of the way down the gap between the foot of
// `above` and the top edge of `below` (0.5: midway): a block that shares out the room its
// neighbours leave it. The neighbours count as drawn, scales included; the object itself as laid
// out, so that a squash of its own does not move it. Only the vertical place changes.
class CentreBetween : public Component {
public:
    Ref<GameObject> above;
    Ref<GameObject> below;
    float share = 0.5f;

protected:
    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

}  // namespace engine
