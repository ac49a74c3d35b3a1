/*
 * Drives the static EventSystem with simulated presses, moves and releases, and checks which
 * handlers hear of them and in what order. Each test builds image rectangles in the current World,
 * attaches recording components, sends the pointer calls in down, move, up order, then compares
 * the recorded strings. The engine, its World and the screen size are shared state, so the fixture
 * resets the engine around every test and sets the screen before objects are placed.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Records every pointer event it gets.
class Pad : public Component,
            public IPointerClickHandler,
            public IBeginDragHandler,
            public IDragHandler,
            public IEndDragHandler {
public:
    // Kept in order of arrival and compared whole, so a missing, extra or misplaced event fails a
    // test.
    std::vector<std::string> events;
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(const PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

// The screen is the reference canvas, so screen and canvas points are the same.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Application::SetScreen(1080, 1920, 400);
    }
    void TearDown() override {
        Engine::Reset();
        // Leaves later tests in the process a 2400-high screen instead of this fixture's 1920.
        Application::SetScreen(1080, 2400, 400);
    }
    static GameObject* Add(const std::string& name, Vec2 centre, Vec2 size,
                           GameObject* parent = nullptr) {
        GameObject* object = World::Current().CreateObject(name, parent);
        // Place gets a corner, not the centre: centre 500 with size 400 gives 500 - 200 = 300, so
        // the rectangle spans 300 to 700 on that axis.
        object->transform().Place({0, 0}, centre - size * 0.5f, size);
        object->AddComponent<Image>();
        return object;
    }
};

// How far a press moves before its release, against what the pad must see.
TEST_F(EventSystemTest, APressThatMovesPastTheDragThresholdBecomesADragAndDoesNotClick) {
    struct Case {
        float moved;
        std::vector<std::string> events;
    };
    const float threshold = EventSystem::kDragThresholdPixels;
    const Case cases[] = {
        {0, {"click"}},
        {threshold * 0.9f, {"click"}},
        {threshold * 1.2f, {"begin", "drag", "end"}},
        {threshold * 1.9f, {"begin", "drag", "end"}},
    };
    for (const Case& c : cases) {
        // Removes the previous case's pad, which would otherwise lie under the new one at the same
        // spot.
        Engine::Reset();
        auto* pad = Add("pad", {500, 500}, {400, 400})->AddComponent<Pad>();
        EventSystem::PointerDown({500, 500});
        // One move past the threshold must yield both "begin" and "drag"; the release then adds
        // "end" in place of "click".
        EventSystem::PointerMove({500 + c.moved, 500});
        EventSystem::PointerUp({500 + c.moved, 500});
        EXPECT_EQ(pad->events, c.events) << "moved " << c.moved;
    }
}

TEST_F(EventSystemTest, TheLastDrawnTargetTakesThePressAndHandlersBubbleToTheRoot) {
    auto* below = Add("below", {500, 500}, {400, 400})->AddComponent<Pad>();
    GameObject* holder = Add("holder", {500, 500}, {400, 400});
    auto* holderPad = holder->AddComponent<Pad>();
    // Drawn last, with no handler of its own.
    Add("label", {500, 500}, {100, 100}, holder)->transform().Stretch(150, 150, 150, 150);
    EventSystem::PointerDown({500, 500});
    EventSystem::PointerUp({500, 500});
    EXPECT_TRUE(below->events.empty());
    EXPECT_EQ(holderPad->events, std::vector<std::string>{"click"});
    // The hit is the label itself, although the click went to its parent's pad: hit testing and
    // handler lookup are separate steps.
    EXPECT_EQ(EventSystem::HitTest(World::Current(), {500, 500})->name(), "label");
}

TEST_F(EventSystemTest, ACanvasGroupThatLetsRaysThroughHidesItsSubtreeFromTheTouch) {
    auto* below = Add("below", {500, 500}, {400, 400})->AddComponent<Pad>();
    GameObject* overlay = Add("overlay", {500, 500}, {400, 400});
    overlay->AddComponent<Pad>();
    // The overlay covers the same rectangle and is added later, so without this its own pad would
    // take the click.
    overlay->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EventSystem::PointerDown({500, 500});
    EventSystem::PointerUp({500, 500});
    EXPECT_EQ(below->events, std::vector<std::string>{"click"});
}

TEST_F(EventSystemTest, AReleaseOverAnotherHandlerDoesNotClick) {
    auto* left = Add("left", {200, 500}, {200, 200})->AddComponent<Pad>();
    auto* right = Add("right", {800, 500}, {200, 200})->AddComponent<Pad>();
    EventSystem::PointerDown({200, 500});
    EventSystem::PointerUp({800, 500});
    // No PointerMove was sent, so the release itself must account for the 600 pixels travelled and
    // deliver the whole drag to the pad that was pressed.
    EXPECT_EQ(left->events, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_TRUE(right->events.empty());
}

}  // namespace
}  // namespace engine
