#include "engine/platform/web/FrameStepper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Redraw.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WakeSchedule.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

using Outcome = FrameStepper::Outcome;

// Notes that its Start has run.
class StartNote : public Component {
public:
    static inline bool started = false;

protected:
    void Start() override { started = true; }
};

class PlatformFrameStepper : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Redraw::Take();
    }
    void TearDown() override { Engine::Reset(); }

    // Animation frames every `interval` seconds from `start`; what each did.
    std::vector<Outcome> Run(double start, double interval, int frames) {
        std::vector<Outcome> outcomes;
        for (int i = 0; i < frames; ++i) {
            outcomes.push_back(stepper_.Step(start + i * interval, [this] { ++draws_; }));
        }
        return outcomes;
    }

    FrameStepper stepper_;
    int draws_ = 0;
};

TEST_F(PlatformFrameStepper, TicksSixtyTimesASecondOnAnyDisplayAtTheRealPace) {
    struct Case {
        double hertz;
        int ticks;  // in one second of animation frames
    };
    // A 60 Hz display ticks every frame, even with frames a little early or late; faster ones
    // skip frames; a slow device ticks every frame, with longer steps.
    for (const Case c : {Case{60, 60}, Case{59.5, 60}, Case{62, 60}, Case{75, 60}, Case{90, 60},
                         Case{120, 60}, Case{144, 60}, Case{240, 60}, Case{30, 30}}) {
        SCOPED_TRACE(std::to_string(c.hertz) + " Hz");
        Engine::Reset();
        stepper_ = FrameStepper();
        const int frames = static_cast<int>(std::lround(c.hertz));
        // Ten seconds, so the count per second is exact over the run.
        Run(100, 1 / c.hertz, 1);
        const auto before = stepper_.TickCount();
        const double timeBefore = Time::time;
        const std::vector<Outcome> outcomes = Run(100 + 1 / c.hertz, 1 / c.hertz, 10 * frames);
        const double seconds = 10 * frames / c.hertz;
        EXPECT_NEAR(static_cast<double>(stepper_.TickCount() - before) / seconds,
                    std::min<double>(c.ticks, c.hertz), 0.2);
        EXPECT_NEAR(Time::time - timeBefore, seconds, 0.02) << "the game runs at the real pace";
        if (c.hertz <= 60) {
            for (const Outcome outcome : outcomes) {
                EXPECT_NE(outcome, Outcome::Skipped);
            }
            EXPECT_NEAR(Time::deltaTime, 1 / c.hertz, 1e-5);
        }
    }
}

TEST_F(PlatformFrameStepper, AFrameFarLateTicksOnceAndTheRhythmStartsAgain) {
    Run(0, 1 / 60.0, 10);
    const auto ticks = stepper_.TickCount();
    // A stall of half a second: one tick for it, then one per 60th again, no catching up.
    EXPECT_NE(stepper_.Step(10 / 60.0 + 0.5, [] {}), Outcome::Skipped);
    EXPECT_EQ(Run(10 / 60.0 + 0.5 + 1 / 120.0, 1 / 120.0, 12),
              (std::vector<Outcome>{Outcome::Skipped, Outcome::Ticked, Outcome::Skipped,
                                    Outcome::Ticked, Outcome::Skipped, Outcome::Ticked,
                                    Outcome::Skipped, Outcome::Ticked, Outcome::Skipped,
                                    Outcome::Ticked, Outcome::Skipped, Outcome::Ticked}));
    EXPECT_EQ(stepper_.TickCount(), ticks + 7);
}

TEST_F(PlatformFrameStepper, DrawsOnlyTheTicksThatChangedThePicture) {
    Image* image = World::Current().CreateObject("image")->AddComponent<Image>();
    Redraw::Request();  // a new page draws its first frame
    EXPECT_EQ(Run(0, 1 / 60.0, 3),
              (std::vector<Outcome>{Outcome::Drew, Outcome::Ticked, Outcome::Ticked}));
    image->SetColor({1, 0, 0, 1});
    EXPECT_EQ(Run(3 / 60.0, 1 / 60.0, 2), (std::vector<Outcome>{Outcome::Drew, Outcome::Ticked}));
    EXPECT_EQ(draws_, 2);
    EXPECT_EQ(stepper_.DrawCount(), 2u);
    EXPECT_EQ(stepper_.TickCount(), 5u);
}

TEST_F(PlatformFrameStepper, ALoadedSceneIsFirstDrawnAfterItsStartCalls) {
    constexpr int kScene = 83;
    SceneManager::Register(kScene, "starts", [](World& world) {
        world.CreateObject("note")->AddComponent<StartNote>();
    });
    StartNote::started = false;
    SceneManager::LoadScene(kScene);
    std::vector<bool> startedWhenDrawn;
    const auto draw = [&] { startedWhenDrawn.push_back(StartNote::started); };
    EXPECT_EQ(stepper_.Step(0, draw), Outcome::Ticked) << "the tick that loads it";
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), kScene);
    EXPECT_EQ(stepper_.Step(1 / 60.0, draw), Outcome::Drew);
    EXPECT_EQ(startedWhenDrawn, std::vector<bool>{true});
}

TEST_F(PlatformFrameStepper, AHiddenPageNeitherTicksNorDrawsAndComesBackInOneStep) {
    Run(0, 1 / 60.0, 2);
    Engine::Pause(true);
    Redraw::Request();
    const auto ticks = stepper_.TickCount();
    const double time = Time::time;
    for (const Outcome outcome : Run(1, 1 / 60.0, 30)) {
        EXPECT_EQ(outcome, Outcome::Skipped);
    }
    EXPECT_EQ(stepper_.TickCount(), ticks);
    EXPECT_EQ(draws_, 0);
    // Back after ten minutes away: one tick, no longer than the engine's longest step.
    Engine::Pause(false);
    EXPECT_EQ(stepper_.Step(600, [this] { ++draws_; }), Outcome::Drew);
    EXPECT_NEAR(Time::time - time, Engine::kMaxDeltaTime, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartup, 600 + 1 / 60.0, 1e-6);
}

TEST_F(PlatformFrameStepper, AnIdlePageMayPauseUntilTheNextDueTimeAndGameTimeKeepsUp) {
    Redraw::Request();
    EXPECT_EQ(stepper_.Step(0, [] {}), Outcome::Drew);
    EXPECT_DOUBLE_EQ(stepper_.IdleSeconds(), FrameStepper::kFrameSeconds) << "after a drawing";
    EXPECT_EQ(stepper_.Step(1 / 60.0, [] {}), Outcome::Ticked);
    EXPECT_DOUBLE_EQ(stepper_.IdleSeconds(), WakeSchedule::kIdleSeconds) << "nothing due";

    // The page pauses for that second: the tick after it moves the game on by all of it.
    const double time = Time::time;
    EXPECT_EQ(stepper_.Step(1 / 60.0 + 1, [] {}), Outcome::Ticked);
    EXPECT_NEAR(Time::time - time, 1, 1e-9);

    // A timer asked for sooner is the next due time.
    WakeSchedule::WakeWithin(0.25);
    EXPECT_EQ(stepper_.Step(2 / 60.0 + 1, [] {}), Outcome::Ticked);
    EXPECT_NEAR(stepper_.IdleSeconds(), 0.25 - 1 / 60.0, 0.02);

    // A stall while drawing is still cut to the engine's longest step.
    Redraw::Request();
    EXPECT_EQ(stepper_.Step(3 / 60.0 + 1, [] {}), Outcome::Drew);
    const double before = Time::time;
    EXPECT_EQ(stepper_.Step(3 / 60.0 + 3, [] {}), Outcome::Ticked);
    EXPECT_NEAR(Time::time - before, Engine::kMaxDeltaTime, 1e-9);
}

TEST_F(PlatformFrameStepper, StopsWhenTheGameQuits) {
    Run(0, 1 / 60.0, 1);
    Engine::Quit();
    EXPECT_EQ(Run(1, 1 / 60.0, 3), std::vector<Outcome>(3, Outcome::Skipped));
    EXPECT_EQ(stepper_.TickCount(), 1u);
}

}  // namespace
}  // namespace engine
