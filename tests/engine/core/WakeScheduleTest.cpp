/*
 * Checks when a frame loop that sleeps between frames has to wake again. Coroutine waits, redraw
 * requests, tweens, posted work and explicit wake requests all feed WakeSchedule::SecondsUntilDue,
 * which gives the soonest of them, capped at an idle period. The tests set up such work, tick the
 * engine with chosen real durations and compare the seconds left. They also cover how far game
 * time follows a long sleep, and the hook that wakes the loop for a post from another thread.
 */
#include "engine/core/WakeSchedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AsyncResult.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Redraw.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

// Offers one routine for each kind of wait: game time, real time, a wait inside another task, and
// a result completed from outside.
class Sleeper : public Component {
public:
    AsyncResult<int> pending;
    Task Game(double seconds) { co_await WaitForSeconds{seconds}; }
    Task Real(double seconds) { co_await WaitForSecondsRealtime{seconds}; }
    Task Nested(double seconds) { co_await Real(seconds); }
    Task Awaiting() { co_await pending; }
};

// The frame loop's clock is faked by ticking the engine with chosen real seconds.
class WakeScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        sleeper = World::Current().CreateObject("sleeper")->AddComponent<Sleeper>();
        // Runs the first frame, so that a test begins with nothing due before the idle period.
        Tick(kFrame);
    }
    void TearDown() override {
        // A hook may refer to locals of the finished test, so it is removed before Reset runs.
        MainThreadQueue::SetWakeHook(nullptr);
        Engine::Reset();
    }
    // One frame of `seconds`, as a loop that slept that long would tick it.
    void Tick(double seconds) {
        Engine::Tick(seconds);
        // Takes the redraw request the frame may have left, as a drawing loop would; a pending one
        // makes the wake-up due at once.
        Redraw::Take();
    }
    Sleeper* sleeper = nullptr;
};

TEST_F(WakeScheduleTest, TheWakeUpIsTheSoonestRoutineWaitCappedAtTheIdlePeriod) {
    struct Case {
        std::string name;
        float timeScale;
        std::function<Task(Sleeper*)> routine;
        std::vector<double> ticks;  // real seconds slept after starting it
        double expected;            // seconds from the last tick to the wake-up
    };
    // The remaining wait is turned into real seconds through the time scale. At double speed 0.1 s
    // of sleep uses 0.2 of the 0.5 game seconds, and the other 0.3 take 0.15. At half speed it
    // uses 0.05 of 0.4, and the other 0.35 take 0.7. A scale of zero never gets there, so the idle
    // period applies.
    const std::vector<Case> cases = {
        {"nothing waits", 1, nullptr, {}, WakeSchedule::kIdleSeconds},
        {"a real wait, just started: its first resume is next frame",
         1,
         [](Sleeper* s) { return s->Real(0.4); },
         {},
         0},
        {"a real wait after a frame", 1, [](Sleeper* s) { return s->Real(0.4); }, {0.1}, 0.3},
        {"a long real wait wakes once a second",
         1,
         [](Sleeper* s) { return s->Real(5); },
         {kFrame},
         WakeSchedule::kIdleSeconds},
        {"a long real wait after a long sleep",
         1,
         [](Sleeper* s) { return s->Real(5); },
         {kFrame, 4.5},
         0.5 - kFrame},
        {"a nested wait counts", 1, [](Sleeper* s) { return s->Nested(0.6); }, {0.2}, 0.4},
        {"game time at double speed", 2, [](Sleeper* s) { return s->Game(0.5); }, {0.1}, 0.15},
        {"slow game time takes longer in real time",
         0.5f,
         [](Sleeper* s) { return s->Game(0.4); },
         {0.1},
         0.7},
        {"stopped game time never comes due",
         0,
         [](Sleeper* s) { return s->Game(0.1); },
         {0.1},
         WakeSchedule::kIdleSeconds},
        {"a routine awaiting a completion is woken by the completion",
         1,
         [](Sleeper* s) { return s->Awaiting(); },
         {0.1},
         WakeSchedule::kIdleSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // Reset ends the old world, so the sleeper has to be created again for each case.
        sleeper = World::Current().CreateObject("sleeper")->AddComponent<Sleeper>();
        Tick(kFrame);
        // Set after the first frame and for every case, so no case runs at the scale of the one
        // before.
        Time::timeScale = c.timeScale;
        if (c.routine) {
            sleeper->StartCoroutine(c.routine(sleeper));
        }
        for (double seconds : c.ticks) {
            Tick(seconds);
        }
        EXPECT_NEAR(WakeSchedule::SecondsUntilDue(), c.expected, 1e-6);
    }
}

TEST_F(WakeScheduleTest, GameTimeKeepsUpWithAPlannedSleepButNotWithAStall) {
    struct Case {
        std::string name;
        double real;
        double planned;
        double gameSeconds;
    };
    // Game time advances by the real duration, but no further than the planned sleep. For a plan
    // as short as a frame the limit is kMaxDeltaTime instead. So 0.6 real seconds of a planned 1
    // count in full, while 5 of a planned 1 count as 1.
    const std::vector<Case> cases = {
        {"a frame", kFrame, kFrame, kFrame},
        {"an idle second, as planned", 1, 1, 1},
        {"an idle sleep cut short by input", 0.6, 1, 0.6},
        {"a stall past the plan", 5, 1, 1},
        {"a stall of a busy loop", 5, kFrame, Engine::kMaxDeltaTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clocks run on from case to case, so the checks compare differences, not totals.
        const double time = Time::time;
        const double fixedTime = Time::fixedTime;
        const double realtime = Time::realtimeSinceStartup;
        Engine::Tick(c.real, c.planned);
        EXPECT_NEAR(Time::time - time, c.gameSeconds, 1e-6);
        EXPECT_NEAR(Time::realtimeSinceStartup - realtime, c.real, 1e-6) << "real time runs on";
        // Fixed ticks follow game time, so a countdown on them keeps pace while idle.
        EXPECT_NEAR(Time::fixedTime - fixedTime, c.gameSeconds, Time::fixedDeltaTime + 1e-6);
    }
}

TEST_F(WakeScheduleTest, PendingWorkIsDueAtTheNextFrame) {
    ASSERT_DOUBLE_EQ(WakeSchedule::SecondsUntilDue(), WakeSchedule::kIdleSeconds);

    Redraw::Request();
    EXPECT_EQ(WakeSchedule::SecondsUntilDue(), 0) << "a redraw";
    // Ticking between the checks consumes the work just tested, so that it cannot make the next
    // check pass.
    Tick(kFrame);

    TweenManager::Scale(&sleeper->gameObject(), {2, 2, 1}, 0.2f);
    EXPECT_EQ(WakeSchedule::SecondsUntilDue(), 0) << "a running tween";
    Tick(1);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
    EXPECT_DOUBLE_EQ(WakeSchedule::SecondsUntilDue(), WakeSchedule::kIdleSeconds);

    MainThreadQueue::Post([] {});
    EXPECT_EQ(WakeSchedule::SecondsUntilDue(), 0) << "a posted completion";
    Tick(kFrame);

    sleeper->StartCoroutine(sleeper->Awaiting());
    // A routine just started is itself due next frame; this tick brings it to its co_await, where
    // nothing is due until the result arrives.
    Tick(kFrame);
    ASSERT_DOUBLE_EQ(WakeSchedule::SecondsUntilDue(), WakeSchedule::kIdleSeconds);
    sleeper->pending.Complete(1);
    EXPECT_EQ(WakeSchedule::SecondsUntilDue(), 0) << "a completed result";
}

TEST_F(WakeScheduleTest, ARequestedWakeHoldsUntilATickReachesIt) {
    WakeSchedule::WakeWithin(0.3);
    EXPECT_NEAR(WakeSchedule::SecondsUntilDue(), 0.3, 1e-9);
    WakeSchedule::WakeWithin(0.5);
    EXPECT_NEAR(WakeSchedule::SecondsUntilDue(), 0.3, 1e-9) << "the sooner one holds";
    // The request is kept as a moment, not as a duration: 0.1 of the 0.3 seconds has gone, so 0.2
    // remain.
    Tick(0.1);  // woken early, by input say
    EXPECT_NEAR(WakeSchedule::SecondsUntilDue(), 0.2, 1e-9);
    Tick(0.2);
    EXPECT_DOUBLE_EQ(WakeSchedule::SecondsUntilDue(), WakeSchedule::kIdleSeconds) << "reached";

    WakeSchedule::WakeWithin(0);
    EXPECT_EQ(WakeSchedule::SecondsUntilDue(), 0) << "the next frame";
    // A later request never postpones a sooner one, even one that is already due.
    WakeSchedule::WakeWithin(0.4);
    EXPECT_EQ(WakeSchedule::SecondsUntilDue(), 0) << "still the next frame";
    Tick(kFrame);
    EXPECT_DOUBLE_EQ(WakeSchedule::SecondsUntilDue(), WakeSchedule::kIdleSeconds);
    WakeSchedule::WakeWithin(0.4);
    EXPECT_NEAR(WakeSchedule::SecondsUntilDue(), 0.4, 1e-9) << "a request after one was met";
    // Seven seconds lie beyond both the pending 0.4 and the idle period, so nothing changes.
    WakeSchedule::WakeWithin(7);
    EXPECT_NEAR(WakeSchedule::SecondsUntilDue(), 0.4, 1e-9);
    Engine::Reset();
    Tick(kFrame);
    EXPECT_DOUBLE_EQ(WakeSchedule::SecondsUntilDue(), WakeSchedule::kIdleSeconds) << "forgotten";
}

TEST_F(WakeScheduleTest, TheNextTickIsNeverSoonerThanAFrame) {
    Redraw::Request();
    // The redraw is due at once, but the loop still keeps to its frame length.
    EXPECT_DOUBLE_EQ(WakeSchedule::NextTickAfter(kFrame), kFrame);
    Tick(kFrame);
    sleeper->StartCoroutine(sleeper->Real(0.25));
    Tick(kFrame);
    EXPECT_NEAR(WakeSchedule::NextTickAfter(kFrame), 0.25 - kFrame, 1e-6);
    // Leaves 0.001 s of the wait, which is less than a frame and is therefore raised to kFrame.
    Tick(0.25 - kFrame - 0.001);
    EXPECT_DOUBLE_EQ(WakeSchedule::NextTickAfter(kFrame), kFrame) << "due in a millisecond";
}

TEST_F(WakeScheduleTest, APostFromAnotherThreadCallsTheWakeHook) {
    std::vector<std::thread::id> wokenFrom;
    // The hook runs on the thread that posts, so a real hook must be callable from any thread.
    MainThreadQueue::SetWakeHook([&] { wokenFrom.push_back(std::this_thread::get_id()); });
    std::thread::id poster;
    std::thread thread([&] {
        poster = std::this_thread::get_id();
        MainThreadQueue::Post([] {});
    });
    // Joining puts the thread's writes to poster and wokenFrom before the reads below.
    thread.join();
    ASSERT_EQ(wokenFrom.size(), 1u);
    EXPECT_EQ(wokenFrom[0], poster);
    MainThreadQueue::SetWakeHook(nullptr);
    MainThreadQueue::Post([] {});
    EXPECT_EQ(wokenFrom.size(), 1u) << "a removed hook is not called";
}

}  // namespace
}  // namespace engine
