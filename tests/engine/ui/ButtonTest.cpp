#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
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

}  // namespace
}  // namespace engine
