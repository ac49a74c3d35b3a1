// Frames per second of the headless frame loop with a scene of 500 UI objects, each with an
// image, a label and a component that does a little work every frame, plus a few tweens.
#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// The angle grows by one per update, but the transform is touched only on each 60th, first at
// angle 60, so the usual update costs just an addition and a test.
class Spinner : public engine::Component {
protected:
    void Update() override {
        angle_ += 1;
        if (static_cast<int>(angle_) % 60 == 0) {
            transform().SetLocalRotation(angle_);
        }
    }

private:
    float angle_ = 0;
};

void BuildScene(engine::World& world) {
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->transform().Stretch();
    for (int i = 0; i < 500; ++i) {
        engine::GameObject* object = world.CreateObject("item[" + std::to_string(i) + "]", canvas);
        // Integer division and remainder lay the items out in 20 columns and 25 rows: item 43 is
        // in column 3, row 2, at (162, 152). The 54 by 76 pitch leaves gaps of 4 and 6 around a 50
        // by 70 item.
        object->transform().Place({0, 0}, {float(i % 20) * 54, float(i / 20) * 76}, {50, 70});
        object->AddComponent<engine::Image>()->SetColor({0.5f, 0.8f, 0.3f, 1});
        object->AddComponent<engine::Text>()->SetText(u"\u0645\uFE8E\uFEE0\uFEB3");
        object->AddComponent<engine::Button>();
        object->AddComponent<Spinner>();
        // Picks 20 of the 500 items: 0, 25, and so on up to 475.
        if (i % 25 == 0) {
            engine::TweenManager::Scale(object, {1.2f, 1.2f, 1}, 0.5f)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
}

}  // namespace

int main() {
    engine::SceneManager::Register(0, "bench", BuildScene);
    engine::SceneManager::LoadSceneNow(0);
    constexpr int kWarmup = 60;
    constexpr int kFrames = 6000;
    // These ticks run before the clock starts, which keeps first-frame costs out of the figure.
    for (int i = 0; i < kWarmup; ++i) {
        engine::Engine::Tick(1.0 / 60);
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        // The step is a constant, not measured time: 6000 ticks stand for 100 simulated seconds
        // however long they take.
        engine::Engine::Tick(1.0 / 60);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("headless frame loop, 500 objects: %.0f frames/s (%.1f us per frame)\n",
                kFrames / seconds, seconds / kFrames * 1e6);
    engine::Engine::Reset();
    return 0;
}
