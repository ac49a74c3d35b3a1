/*
 * Checks when coroutines run: at once up to their first wait, then at most one step per frame, and
 * never after their component is destroyed or its object deactivated. The helper components write
 * their progress into counters, mark lists or logs, and the tests compare these after ticking a
 * known number of frames of 1/60 s. Waits are tried in game time and in real time, and on another
 * routine or an asynchronous result. The fixture resets the engine around each test, since world
 * and clock are global.
 */
#include "engine/core/Coroutine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AsyncResult.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

class Waiter : public Component {
public:
    std::vector<double> marks;  // game time at each step
    // Points to a counter owned by the test, so it can still be read once this component is
    // destroyed. It must be set before Counting starts, which writes through it at once.
    int* alive = nullptr;
    AsyncResult<int> pending;
    int received = 0;

    Task GameWait(double seconds) {
        co_await WaitForSeconds{seconds};
        marks.push_back(Time::time);
    }
    Task RealWait(double seconds) {
        co_await WaitForSecondsRealtime{seconds};
        marks.push_back(Time::realtimeSinceStartup);
    }
    Task Counting() {
        for (;;) {
            ++*alive;
            co_await NextFrame{};
        }
    }
    Task Inner() {
        marks.push_back(1);
        co_await WaitForSeconds{0.5};
        marks.push_back(2);
    }
    // Awaiting Inner suspends this routine through Inner's half-second wait as well, so 3 can only
    // follow 2.
    Task Outer() {
        co_await Inner();
        marks.push_back(3);
    }
    Task AwaitResult() { received = co_await pending; }
};

class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        waiter = World::Current().CreateObject("waiter")->AddComponent<Waiter>();
    }
    void TearDown() override { Engine::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Tick(kFrame);
        }
    }
    Waiter* waiter = nullptr;
};

// Starts its routines from Update, where a routine may be resumed in the same frame by mistake.
class FrameMarker : public Component {
public:
    std::vector<std::int64_t> resumedIn;  // frame numbers
    // Stays -1 until the first Update, so the routines are started once and not in each frame.
    std::int64_t startedIn = -1;
    int zeroWaits = 0;

protected:
    void Update() override {
        if (startedIn < 0) {
            startedIn = Time::frameCount;
            StartCoroutine(AfterNextFrame());
            StartCoroutine(ZeroWaitLoop());
        }
    }

private:
    // A wait of zero seconds still costs a frame: started in frame n, this logs n + 1 and then n +
    // 2.
    Task AfterNextFrame() {
        co_await NextFrame{};
        resumedIn.push_back(Time::frameCount);
        co_await WaitForSeconds{0};
        resumedIn.push_back(Time::frameCount);
    }
    Task ZeroWaitLoop() {
        for (;;) {
            ++zeroWaits;
            co_await WaitForSecondsRealtime{0};
        }
    }
};

// Logs its tag each frame; may start the same on another component first.
class Tagged : public Component {
public:
    explicit Tagged(std::string tag, std::vector<std::string>& log)
        : tag_(std::move(tag)), log_(log) {}
    Task EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            log_.push_back(tag_);
        }
    }
    // The first wait moves the start on the other component into the resuming of routines, where a
    // list changed during the walk could do harm.
    Task StartsOn(Tagged* other) {
        co_await NextFrame{};
        other->StartCoroutine(other->EveryFrame());
        co_await EveryFrame();
    }

private:
    std::string tag_;
    std::vector<std::string>& log_;
};

TEST_F(CoroutineTest, RoutinesOfEveryComponentResumeInCreationOrderWhicheverStartedFirst) {
    std::vector<std::string> log;
    World& world = World::Current();
    auto* first = world.CreateObject("first")->AddComponent<Tagged>("first", log);
    auto* second = world.CreateObject("second")->AddComponent<Tagged>("second", log);
    auto* third = world.CreateObject("third")->AddComponent<Tagged>("third", log);
    third->StartCoroutine(third->EveryFrame());
    // Resumed, it starts a routine on a component made before it, in the middle of the walk.
    second->StartCoroutine(second->StartsOn(first));
    // In this frame second's routine only starts the one on first and then enters EveryFrame,
    // which waits again before it logs.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"third"}))
        << "second resumed once, first's new routine waits a frame";
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    log.clear();
    // Although destruction is deferred to the frame's end, second logs nothing even in the first
    // of these two frames.
    world.Destroy(&second->gameObject());
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "first", "third"}));
}

TEST_F(CoroutineTest, ResumesNoEarlierThanTheNextFrame) {
    auto* marker = World::Current().CreateObject("marker")->AddComponent<FrameMarker>();
    Frames(1);
    EXPECT_TRUE(marker->resumedIn.empty()) << "started in this frame's Update";
    Frames(2);
    EXPECT_EQ(marker->resumedIn,
              (std::vector<std::int64_t>{marker->startedIn + 1, marker->startedIn + 2}));
}

TEST_F(CoroutineTest, ResumesAtMostOncePerFrame) {
    auto* marker = World::Current().CreateObject("marker")->AddComponent<FrameMarker>();
    Frames(1);
    EXPECT_EQ(marker->zeroWaits, 1) << "runs at once up to its first wait, then waits a frame";
    Frames(5);
    EXPECT_EQ(marker->zeroWaits, 6);
}

TEST_F(CoroutineTest, GameTimeWaitIsSlowedByTimeScaleRealTimeWaitIsNot) {
    Time::timeScale = 0.5f;
    waiter->StartCoroutine(waiter->GameWait(1.0));
    waiter->StartCoroutine(waiter->RealWait(1.0));
    // At half speed 61 frames make about 1.02 real seconds but only 0.51 game seconds. After 60
    // more, game time is about 1.01 s and the other wait ends too.
    Frames(61);  // one real second and a frame: only the real-time wait is over
    ASSERT_EQ(waiter->marks.size(), 1u);
    EXPECT_NEAR(waiter->marks[0], 1.0, kFrame + 1e-6);
    Frames(60);
    ASSERT_EQ(waiter->marks.size(), 2u);
    EXPECT_NEAR(waiter->marks[1], 1.0, kFrame + 1e-6) << "game seconds when it resumed";
}

TEST_F(CoroutineTest, ZeroTimeScaleFreezesGameTimeWaits) {
    Time::timeScale = 0;
    waiter->StartCoroutine(waiter->GameWait(0.1));
    Frames(120);
    EXPECT_TRUE(waiter->marks.empty());
    Time::timeScale = 1;
    // 0.1 s is six frames of 1/60 s; the seventh leaves room for rounding.
    Frames(7);
    EXPECT_EQ(waiter->marks.size(), 1u);
}

TEST_F(CoroutineTest, NeverResumesAfterItsComponentIsDestroyed) {
    int steps = 0;
    waiter->alive = &steps;
    waiter->StartCoroutine(waiter->Counting());
    EXPECT_EQ(steps, 1) << "runs at once up to its first wait";
    Frames(3);
    EXPECT_EQ(steps, 4);
    World::Current().Destroy(&waiter->gameObject());
    // The count must not move even in the first of these frames, at whose end the destruction is
    // carried out.
    Frames(5);
    EXPECT_EQ(steps, 4);
}

TEST_F(CoroutineTest, StopsWhenItsObjectIsDeactivated) {
    int steps = 0;
    waiter->alive = &steps;
    waiter->StartCoroutine(waiter->Counting());
    waiter->gameObject().SetActive(false);
    Frames(3);
    EXPECT_EQ(steps, 1);
    // Deactivation drops the routine instead of pausing it, so none is left to go on after a later
    // activation.
    EXPECT_EQ(waiter->RunningCoroutineCount(), 0u);
}

TEST_F(CoroutineTest, NestedRoutineRunsToItsEndFirst) {
    waiter->StartCoroutine(waiter->Outer());
    EXPECT_EQ(waiter->marks, std::vector<double>{1});
    // 29 frames are about 0.48 s, just short of the wait; two more make 0.52 s, and by then both
    // routines have finished.
    Frames(29);
    EXPECT_EQ(waiter->marks, std::vector<double>{1});
    Frames(2);
    EXPECT_EQ(waiter->marks, (std::vector<double>{1, 2, 3}));
}

TEST_F(CoroutineTest, AwaitsAnAsynchronousResult) {
    waiter->StartCoroutine(waiter->AwaitResult());
    Frames(3);
    EXPECT_EQ(waiter->received, 0);
    waiter->pending.Complete(42);
    EXPECT_EQ(waiter->received, 0) << "resumes in the frame loop, not inside Complete";
    Frames(1);
    EXPECT_EQ(waiter->received, 42);
}

}  // namespace
}  // namespace engine
