#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"
#include "engine/core/WakeSchedule.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

// Which switch is off, against whether Press still raises onClick.
TEST_F(ButtonTest, RaisesOnClickOnlyWhenItAndEveryEnclosingCanvasGroupAreInteractable) {
    enum class Off { Nothing, Button, Parent, Grandparent, ParentGroupDisabled, Object };
    struct Case {
        Off off;
        bool clicks;
    };
    const Case cases[] = {
        {Off::Nothing, true},
        {Off::Button, false},
        {Off::Parent, false},
        {Off::Grandparent, false},
        {Off::ParentGroupDisabled, true},  // a disabled group does not count
        {Off::Object, false},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        World& world = World::Current();
        GameObject* grandparent = world.CreateObject("grandparent");
        auto* outer = grandparent->AddComponent<CanvasGroup>();
        GameObject* parent = world.CreateObject("parent", grandparent);
        auto* inner = parent->AddComponent<CanvasGroup>();
        GameObject* object = world.CreateObject("button", parent);
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        int clicks = 0;
        button->AddListener([&clicks] { ++clicks; });
        switch (c.off) {
            case Off::Nothing:
                break;
            case Off::Button:
                button->SetInteractable(false);
                break;
            case Off::Parent:
                inner->SetInteractable(false);
                break;
            case Off::Grandparent:
                outer->SetInteractable(false);
                break;
            case Off::ParentGroupDisabled:
                inner->SetInteractable(false);
                inner->SetEnabled(false);
                break;
            case Off::Object:
                object->SetActive(false);
                break;
        }
        EXPECT_EQ(button->Press(), c.clicks) << static_cast<int>(c.off);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << static_cast<int>(c.off);
    }
}

// Sets a button's flag to each of `values` in turn on every fixed tick, as two scripts that both
// drive one button would.
class FlagWriter : public Component {
public:
    Button* button = nullptr;
    std::vector<bool> values;

protected:
    void FixedUpdate() override {
        for (bool value : values) {
            button->SetInteractable(value);
        }
    }
};

// What a tick's writes leave the flag at, against whether the tick asks for a frame.
TEST_F(ButtonTest, AChangeOfTheFlagAsksForAFrameWhenTheTickEndsOnlyIfItStillStands) {
    struct Case {
        std::string name;
        std::vector<bool> writes;  // within each tick, to a flag drawn on
        bool asksForAFrame;
    };
    const Case cases[] = {
        {"off", {false}, true},
        {"off then on again", {false, true}, false},
        {"on, already on", {true}, false},
        {"off, on, off", {false, true, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        auto* button = World::Current().CreateObject("button")->AddComponent<Button>();
        Engine::Tick(Time::fixedDeltaTime);
        Redraw::Take();
        auto* writer = World::Current().CreateObject("writer")->AddComponent<FlagWriter>();
        writer->button = button;
        writer->values = c.writes;
        Redraw::Take();  // what making the writer asked for
        for (int tick = 0; tick < 3; ++tick) {
            Engine::Tick(Time::fixedDeltaTime);
            EXPECT_EQ(Redraw::Take(), c.asksForAFrame && tick == 0) << "tick " << tick;
        }
        EXPECT_EQ(button->interactable(), c.writes.back());
    }
}

// A press handled between ticks changes the flag outside any tick: the next tick must come at
// once to settle it, and a button destroyed meanwhile is passed over.
TEST_F(ButtonTest, AChangeOutsideATickMakesTheNextTickDueAndSurvivesTheButtonsDestruction) {
    World& world = World::Current();
    auto* kept = world.CreateObject("kept")->AddComponent<Button>();
    auto* doomed = world.CreateObject("doomed")->AddComponent<Button>();
    Engine::Tick(Time::fixedDeltaTime);
    Redraw::Take();
    ASSERT_GT(WakeSchedule::SecondsUntilDue(), 0);

    kept->SetInteractable(false);
    doomed->SetInteractable(false);
    EXPECT_FALSE(Redraw::IsRequested()) << "settled when the tick ends, not at once";
    world.Destroy(&doomed->gameObject());
    world.FlushDestroyed();
    Redraw::Take();  // what the destruction asked for
    EXPECT_EQ(WakeSchedule::SecondsUntilDue(), 0);
    Engine::Tick(Time::fixedDeltaTime);
    EXPECT_TRUE(Redraw::Take());
    EXPECT_GT(WakeSchedule::SecondsUntilDue(), 0) << "nothing left to settle";
}

}  // namespace
}  // namespace engine
