/*
 * Runs tweens through the real engine tick at 60 frames a second and checks the values they leave
 * on transforms and canvas groups. A test starts a tween through TweenManager, lets simulated
 * seconds pass, then reads the target and the tween's handle. The cases cover exact end values,
 * delays, yoyo loops, killing, destroyed targets and start callbacks. The easing curves are
 * checked on their own, without an engine.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/tween/Easing.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        target = World::Current().CreateObject("target");
        target->transform().Place({0, 0}, {100, 200}, {50, 50});
    }
    void TearDown() override { Engine::Reset(); }
    // Rounds to whole frames, since the division may land just beside an integer: 0.25 s gives 15
    // ticks and 0.35 s gives 21.
    void Seconds(double s) {
        for (long i = 0; i < std::lround(s / kFrame); ++i) {
            Engine::Tick(kFrame);
        }
    }
    GameObject* target = nullptr;
};

TEST_F(TweenTest, EachPropertyEndsExactlyOnItsTarget) {
    TweenManager::AnchorPos(target, {420, 842}, 0.8f).SetEase(Ease::InBack);
    TweenManager::Scale(target, {2, 3, 1}, 0.3f).SetEase(Ease::OutBack);
    TweenManager::Rotate(target, 90, 0.5f).SetEase(Ease::InOutSine);
    Seconds(1);
    EXPECT_EQ(target->transform().anchoredPosition(), (Vec2{420, 842}));
    EXPECT_EQ(target->transform().localScale(), (Vec3{2, 3, 1}));
    EXPECT_FLOAT_EQ(target->transform().localRotation(), 90);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, LocalMoveAndMoveReachTheirPositions) {
    GameObject* child = World::Current().CreateObject("child", target);
    TweenManager::LocalMove(child, {10, 20, 0}, 0.2f);
    Seconds(0.3);
    EXPECT_EQ(child->transform().localPosition(), (Vec3{10, 20, 0}));
    // The child hangs under a placed target, so its world position differs from its local one and
    // is compared with a tolerance.
    TweenManager::Move(child, {500, 600, 0}, 0.2f).SetEase(Ease::Linear);
    Seconds(0.3);
    EXPECT_NEAR(child->transform().position().x, 500, 1e-3);
    EXPECT_NEAR(child->transform().position().y, 600, 1e-3);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsTakenThen) {
    Tween tween =
        TweenManager::AnchorPos(target, {300, 200}, 0.5f).SetDelay(1).SetEase(Ease::Linear);
    Seconds(0.9);
    EXPECT_EQ(target->transform().anchoredPosition(), (Vec2{100, 200}));
    target->transform().SetAnchoredPosition({200, 200});  // moved before the tween starts
    Seconds(0.35);                                        // 0.25 s into the move
    // Half way from 200 to 300 is 250; a start value taken at creation, 100, would give 200 here.
    // One frame moves 3.3 units, so the tolerance of 2 also catches a start that is a frame off.
    EXPECT_NEAR(target->transform().anchoredPosition().x, 250, 2);
    Seconds(0.5);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(target->transform().anchoredPosition(), (Vec2{300, 200}));
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyBegan) {
    struct Case {
        int loops;
        float endX;
    };
    // Each loop is one leg of 0.25 s, there or back: an even count ends at the starting 100, an
    // odd one at the target 400.
    for (Case c : {Case{2, 100}, Case{4, 100}, Case{3, 400}}) {
        target->transform().SetAnchoredPosition({100, 200});
        Tween tween =
            TweenManager::AnchorPos(target, {400, 200}, 0.25f).SetLoops(c.loops, LoopType::Yoyo);
        Seconds(0.25 * c.loops / 2);  // half way through the legs it is elsewhere
        EXPECT_TRUE(tween.IsActive()) << c.loops;
        // With the half already run this makes one and a half times the whole length, well past
        // the end.
        Seconds(0.25 * c.loops);
        EXPECT_FALSE(tween.IsActive()) << c.loops;
        EXPECT_EQ(target->transform().anchoredPosition().x, c.endX) << c.loops << " loops";
    }
}

TEST_F(TweenTest, KillStopsOrCompletesAndADestroyedTargetEndsSilently) {
    Tween stop = TweenManager::Scale(target, {5, 5, 5}, 1);
    Seconds(0.1);
    stop.Kill();
    // A plain Kill leaves the value reached so far; a further second must not change it.
    const Vec3 held = target->transform().localScale();
    Seconds(1);
    EXPECT_EQ(target->transform().localScale(), held);

    TweenManager::Rotate(target, 45, 1);
    // Complete jumps to the end value without a tick. The count is 1 because the scale tween was
    // already killed.
    EXPECT_EQ(TweenManager::Kill(target, Tween::KillMode::Complete), 1);
    EXPECT_FLOAT_EQ(target->transform().localRotation(), 45);

    Tween orphan = TweenManager::AnchorPos(target, {0, 0}, 1);
    World::Current().Destroy(target);
    Seconds(0.2);
    EXPECT_FALSE(orphan.IsActive());
}

TEST_F(TweenTest, AFadeRunsOnTheCanvasGroupAndItsStartCallbackRunsOnceWhenTheDelayEnds) {
    auto* group = target->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    int starts = 0;
    // Alpha cannot be -1, so this value would show that the callback never ran.
    float alphaAtStart = -1;
    TweenManager::Fade(group, 1, 0.5f).SetDelay(0.3f).SetEase(Ease::Linear).OnStart([&] {
        ++starts;
        alphaAtStart = group->alpha();
    });
    Seconds(0.25);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(group->alpha(), 0);
    Seconds(0.3);  // 0.25 s into the fade
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(alphaAtStart, 0) << "before the first step";
    // 0.55 s have passed, 0.3 of them delay, so half of the 0.5 s fade is done. A frame adds
    // 0.033, hence a tolerance of about one frame.
    EXPECT_NEAR(group->alpha(), 0.5f, 0.04f);
    Seconds(0.5);
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_EQ(starts, 1);

    // A start callback may end its own tween: nothing more is written.
    Tween self;
    // The lambda refers to self by reference, so when a tick runs it, it kills the handle assigned
    // here.
    self = TweenManager::Fade(group, 0, 0.5f).OnStart([&] { self.Kill(); });
    Seconds(0.3);
    EXPECT_EQ(group->alpha(), 1);
    // No group: nothing to fade, the tween is over before it starts.
    EXPECT_FALSE(TweenManager::Fade(nullptr, 0, 0.1f).IsActive());
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enumerators being consecutive from Linear to Flash; a curve added after Flash
    // would not be visited.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::Flash); ++e) {
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    }
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0) << "in-back pulls back first";
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1) << "out-back overshoots";
}

}  // namespace
}  // namespace engine
