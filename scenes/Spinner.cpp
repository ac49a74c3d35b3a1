#include "scenes/Spinner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace scenes {

void Spinner::OnEnable() {
    gameObject().transform().SetLocalRotation(0);
}

void Spinner::Update() {
    engine::RectTransform& transform = gameObject().transform();
    // Real time: the wait for the network does not stop when the game is slowed.
    const float angle =
        transform.localRotation() - degreesPerSecond * engine::Time::unscaledDeltaTime;
    transform.SetLocalRotation(std::fmod(angle, 360.f));
}

}  // namespace scenes
