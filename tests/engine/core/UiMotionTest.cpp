// What the engine gives for showing a change over time: held looks, popups that come and go,
// and the drawing order panels compare.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Appear.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr Color kA{1, 0, 0, 1};
constexpr Color kB{0, 1, 0, 1};
constexpr Color kC{0, 0, 1, 1};

// Starts each test from a reset engine and reads times as seconds since that reset, so a test can
// name the moments at which a look must change.
class UiMotionTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    // Ticks up to an absolute time, not for a duration. The small margin keeps rounding in the
    // summed frame times from costing an extra tick.
    static void Until(double seconds) {
        while (Time::time < seconds - 1e-9) {
            Engine::Tick(kFrame);
        }
    }
    static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return World::Current().CreateObject(name, parent);
    }
};

TEST_F(UiMotionTest, AHeldLookShowsTheOldValueUntilItsHoldEndsWhileTheValueChangesAtOnce) {
    auto* image = Make("tile")->AddComponent<Image>();
    image->SetColor(kA);
    // The hold keeps the look as it is at this call, so it has to come before the change it is
    // meant to delay.
    image->HoldLook(0.5f);
    image->SetColor(kB);
    EXPECT_EQ(image->color(), kB);
    EXPECT_EQ(image->shownColor(), kA);
    EXPECT_TRUE(image->IsHoldingLook());
    Until(0.45);
    EXPECT_EQ(image->shownColor(), kA);
    // The hold ends at 0.5. Time moves in whole frames, so the check before it falls at 0.45 and
    // this one at about 0.533.
    Until(0.52);
    EXPECT_EQ(image->shownColor(), kB);
    EXPECT_FALSE(image->IsHoldingLook());
    // Zero and negative holds are ignored, so the next colour shows at once.
    image->HoldLook(0);
    image->HoldLook(-1);
    image->SetColor(kC);
    EXPECT_EQ(image->shownColor(), kC) << "no hold without time";
}

TEST_F(UiMotionTest, HoldsTakenWhileOneRunsEachShowTheirOwnMomentInTurn) {
    auto* image = Make("key")->AddComponent<Image>();
    image->SetColor(kA);
    image->HoldLook(0.6f);  // ends at 0.6
    image->SetColor(kB);
    Until(0.2);
    // Taken while kA is still on show, this hold keeps the current value kB, not the colour seen
    // on screen.
    image->HoldLook(0.6f);  // ends at 0.8, showing kB after the first
    image->SetColor(kC);
    // Would end at 0.3, while the earlier holds run to 0.6 and 0.8, so kC never waits behind it.
    image->HoldLook(0.1f);  // ends before the others: adds nothing
    struct Case {
        double at;
        Color shown;
    };
    // 0.5 lies within the first hold, 0.7 between the two ends, and 0.85 after both, where the
    // current value shows.
    for (const Case c : {Case{0.5, kA}, Case{0.7, kB}, Case{0.85, kC}}) {
        Until(c.at);
        EXPECT_EQ(image->shownColor(), c.shown) << c.at;
    }
}

TEST_F(UiMotionTest, AHeldTextKeepsItsStringAndColourTogether) {
    auto* text = Make("letter")->AddComponent<Text>();
    text->SetText(u"ب");
    text->SetColor(kA);
    // One hold covers both properties; otherwise the old letter could appear in the new colour, or
    // the reverse.
    text->HoldLook(0.3f);
    text->SetText(u"");
    text->SetColor(kB);
    EXPECT_EQ(text->text(), u"");
    EXPECT_EQ(text->shownText(), u"ب");
    EXPECT_EQ(text->shownColor(), kA);
    Until(0.32);
    EXPECT_EQ(text->shownText(), u"");
    EXPECT_EQ(text->shownColor(), kB);
}

// Adds a popup with a canvas group and an Appear, and a child card that Appear scales. The popup
// starts inactive, so each test decides when it is first shown.
class AppearTest : public UiMotionTest {
protected:
    void SetUp() override {
        UiMotionTest::SetUp();
        World::Current().BeginBuild();
        popup = Make("popup");
        card = Make("card", popup);
        group = popup->AddComponent<CanvasGroup>();
        appear = popup->AddComponent<Appear>();
        appear->scaled = card;
        popup->SetActive(false);
        World::Current().EndBuild();
    }
    float Scale() const { return card->transform().localScale().x; }
    // Relative to the current time, unlike Until, so calls can be chained after one another.
    void Seconds(double seconds) { Until(Time::time + seconds); }

    GameObject* popup = nullptr;
    GameObject* card = nullptr;
    CanvasGroup* group = nullptr;
    Appear* appear = nullptr;
};

TEST_F(AppearTest, ShownItFadesAndGrowsInAndAnswersFromTheStart) {
    Appear::Show(popup);
    EXPECT_TRUE(popup->activeSelf());
    // Show sets the first look itself, before a tick, so the popup is not seen whole for a frame.
    // Input is accepted from that moment.
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_TRUE(group->interactable() && group->blocksRaycasts());
    Seconds(appear->seconds / 2);
    EXPECT_GT(group->alpha(), 0.3f);
    EXPECT_LT(group->alpha(), 1);
    EXPECT_GT(Scale(), appear->scaleFrom);
    // Together with the half before, this is one and a half times the duration, so fade and growth
    // have ended.
    Seconds(appear->seconds);
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(popup->transform().localScale().x, 1) << "only the card grows";
}

TEST_F(AppearTest, HiddenItGoesOutOfReachAtOnceAndIsDeactivatedWhenFaded) {
    Appear::Show(popup);
    Seconds(1);
    Appear::Hide(popup);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(appear->IsLeaving());
    // Input is cut off as the exit begins, though the popup stays active and visible until the
    // fade is over.
    EXPECT_FALSE(group->interactable() || group->blocksRaycasts());
    Seconds(appear->seconds / 2);
    EXPECT_GT(group->alpha(), 0);
    EXPECT_LT(group->alpha(), 1);
    Seconds(appear->seconds);
    EXPECT_FALSE(popup->activeSelf());
    // Ready for the next time: whole, reachable, and it comes in again from the start.
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_EQ(Scale(), 1);
    EXPECT_TRUE(group->interactable() && group->blocksRaycasts());
    Appear::Show(popup);
    EXPECT_EQ(group->alpha(), 0);
}

TEST_F(AppearTest, ShownAgainWhileLeavingItComesBackAsIfNewAndStays) {
    // Counts activations. The number is read after the first Show, so the later checks measure
    // just what the interrupted exits add.
    struct Counter : Component {
        int enables = 0;
        void OnEnable() override { ++enables; }
    };
    auto* counter = popup->AddComponent<Counter>();
    Appear::Show(popup);
    Seconds(1);
    const int before = counter->enables;
    Appear::Hide(popup);
    Seconds(appear->seconds / 2);
    // The popup is still active in mid-exit, yet Show has to give its components a fresh OnEnable,
    // which the count reveals.
    Appear::Show(popup);
    EXPECT_EQ(counter->enables, before + 1) << "activated again, as a page resets on it";
    EXPECT_FALSE(appear->IsLeaving());
    EXPECT_EQ(group->alpha(), 0) << "in from the start";
    EXPECT_TRUE(group->interactable() && group->blocksRaycasts());
    Seconds(1);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_EQ(Scale(), 1);

    // A plain SetActive(true) calls the exit off the same way.
    Appear::Hide(popup);
    Seconds(appear->seconds / 2);
    popup->SetActive(true);
    EXPECT_FALSE(appear->IsLeaving());
    // Runs well past the moment the exit would have finished, so a deactivation left pending would
    // show up here.
    Seconds(1);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(counter->enables, before + 2);
}

TEST_F(AppearTest, WithoutAnAppearOrInactiveTheChangeIsImmediate) {
    GameObject* plain = Make("plain");
    Appear::Hide(plain);
    EXPECT_FALSE(plain->activeSelf());
    Appear::Show(plain);
    EXPECT_TRUE(plain->activeSelf());
    // Under an inactive parent nothing can be seen fading: it goes at once.
    GameObject* parent = Make("parent");
    popup->SetParent(parent);
    Appear::Show(popup);
    // The popup's own active flag stays set under the inactive parent; Hide must clear it without
    // waiting for ticks.
    parent->SetActive(false);
    Appear::Hide(popup);
    EXPECT_FALSE(popup->activeSelf());
    // Null is accepted by both calls and does nothing.
    Appear::Hide(nullptr);
    Appear::Show(nullptr);
}

TEST_F(UiMotionTest, DrawnAfterFollowsSiblingOrderAndPutsChildrenAfterTheirParents) {
    GameObject* first = Make("first");
    GameObject* inFirst = Make("inFirst", first);
    GameObject* second = Make("second");
    GameObject* inSecond = Make("inSecond", second);
    struct Case {
        GameObject* a;
        GameObject* b;
        bool after;
    };
    // The order is strict, so an object is not drawn after itself. A whole subtree comes before
    // the next sibling: first, inFirst, second, inSecond.
    const Case cases[] = {
        {second, first, true},   {first, second, false},    {inFirst, first, true},
        {first, inFirst, false}, {inSecond, inFirst, true}, {inFirst, second, false},
        {first, first, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->DrawnAfter(*c.b), c.after) << c.a->name() << " after " << c.b->name();
    }
    // The child moves along with its parent, which makes the order second, inSecond, first,
    // inFirst.
    first->SetAsLastSibling();
    EXPECT_TRUE(inFirst->DrawnAfter(*inSecond));
}

}  // namespace
}  // namespace engine
