/*
 * Drives the daily countdown, the evening button, the minutes label and the night number frame by
 * frame, on a device clock and network date that the tests set. A typical test writes preferences
 * or moves the clock, creates the component, wires its fields and then runs frames. Results are
 * read from the component, its label and the preferences, through which a countdown hands its time
 * left to its successor. Loops over table rows call Clean() first to start afresh.
 */
#include <cmath>
#include <string>

#include "engine/core/Redraw.h"
#include "engine/core/Utf.h"
#include "engine/core/WakeSchedule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Fa.h"
#include "game/core/PrefsKeys.h"
#include "game/online/CountDown.h"
#include "game/online/DailyManager.h"
#include "game/online/PersistentCountdown.h"
#include "game/online/TimeCheck.h"
#include "tests/game/online/OnlineFixture.h"

namespace game::testing {
namespace {

using engine::PlayerPrefs;

// The worked examples use a period of 60 s; the shape of the rules is the same for a day.
constexpr float kPeriod = 60;
// Start and the ticks of its first frame run together; a frame holds at most one 0.02 s tick.
constexpr float kTickSlack = 0.05f;

class Countdown : public OnlineTest {
protected:
    // The period and label have to be set before the first Frame(), because Start runs there and
    // works out the time left from the period. The fixture's label then points at the newest
    // countdown's text.
    PersistentCountdown* Create() {
        engine::GameObject* object = engine::World::Current().CreateObject("countdown");
        label =
            engine::World::Current().CreateObject("label", object)->AddComponent<engine::Text>();
        auto* countdown = object->AddComponent<PersistentCountdown>();
        countdown->period = kPeriod;
        countdown->timerText = label;
        return countdown;
    }
    // Writes what a session that stopped secondsAway seconds ago would have left behind. A
    // negative value puts that moment in the future, as if the clock had since been moved back.
    // The streak of 5 and day 3 are fixed, so a test can tell a kept streak (5) from a lost one
    // (0) and a new day (4) from the same one (3).
    static void SavedState(float timeDuration, std::int64_t secondsAway, int isDailyDone) {
        PlayerPrefs::SetInt(PrefsKeys::kTimerStarted, 1);
        PlayerPrefs::SetFloat(PrefsKeys::kTimeDuration, timeDuration);
        PlayerPrefs::SetInt(PrefsKeys::kDateOfPause,
                            static_cast<std::int32_t>(deviceSeconds - secondsAway));
        PlayerPrefs::SetInt(PrefsKeys::kIsDailyDone, isDailyDone);
        PlayerPrefs::SetInt(PrefsKeys::kDailyCount, 5);
        PlayerPrefs::SetInt(PrefsKeys::kWhichDay, 3);
    }
    // Labels hold converted text, so an expected value has to go through the same conversion
    // before the two are compared.
    static std::u16string Shaped(const char* text) {
        return Fa::faConvert(engine::Utf::ToUtf16(text));
    }

    engine::Text* label = nullptr;
};

TEST_F(Countdown, TheCatchUpFollowsTheWorkedTableRowByRow) {
    struct Case {
        float T;
        int E;
        int isDailyDone;
        float timer;
        bool nextDay;
        bool streakLost;
    };
    // T is the time left when saved, E the seconds away. The first row is plain subtraction, 60 -
    // 10 = 50, but others are not: 60 left and 40 away with the daily round done gives day 4 and
    // 40 on the timer, where the same times without the round give 20 on day 3. The streak is lost
    // in the rows with 100 seconds away or more.
    const Case cases[] = {
        {60, 10, 0, 50, false, false}, {60, 10, 1, 50, false, false}, {60, 40, 1, 40, true, false},
        {60, 40, 0, 20, false, false}, {30, 50, 1, 40, true, false},  {30, 50, 0, 30, false, false},
        {10, 100, 1, 20, true, true},  {10, 200, 0, 60, false, true}, {10, 200, 1, 60, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("T " + std::to_string(c.T) + ", E " + std::to_string(c.E) + ", done " +
                     std::to_string(c.isDailyDone));
        Clean();
        SavedState(c.T, c.E, c.isDailyDone);
        PersistentCountdown* countdown = Create();
        Frame();
        EXPECT_TRUE(countdown->isTimerRunning);
        EXPECT_NEAR(countdown->timer, c.timer, kTickSlack);
        // The day in memory and the saved one must agree. The done flag is cleared only where the
        // day moves on: after 200 seconds away with the round done, the day stays 3 and the flag
        // stays 1.
        EXPECT_EQ(countdown->day, c.nextDay ? 4 : 3);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kWhichDay), c.nextDay ? 4 : 3);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kIsDailyDone), c.nextDay ? 0 : c.isDailyDone);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kDailyCount), c.streakLost ? 0 : 5);
    }
}

TEST_F(Countdown, TheFirstRunCountsDownFromOnePeriodAndStartsTheNextAtTheEnd) {
    PersistentCountdown* countdown = Create();
    Frame();
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kTimerStarted), 1);
    EXPECT_NEAR(countdown->timer, kPeriod, kTickSlack);
    // The display drops the fraction: 4 frames at 60 a second leave about 59.93, shown as 59, and
    // 64 frames leave about 58.93, shown as 58.
    Frames(3);
    EXPECT_EQ(label->text(), Shaped("00:00:00:59"));
    Frames(60);
    EXPECT_EQ(label->text(), Shaped("00:00:00:58"));

    // Run to the first tick that finds nothing left.
    int frames = 0;
    // The bound sits a little above the 3600 frames of one period, so a countdown that never ends
    // fails the checks below instead of looping for good.
    while (countdown->day == 0 && frames < 4000) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(countdown->day, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kWhichDay), 1);
    EXPECT_NEAR(countdown->timer, kPeriod, kTickSlack);
    // The 64 frames already run (1 + 3 + 60) are taken off the 3600 of a full period; the margin
    // of 5 allows for ticks and frames not lining up.
    EXPECT_NEAR(frames, 3600 - 64, 5) << "about one period of frames";
}

TEST_F(Countdown, AnIdleScreenIsWokenAsEachShownSecondTurns) {
    PersistentCountdown* countdown = Create();
    Frame();
    for (float timer : {30.75f, 12.5f, 7.25f}) {  // each due sooner than the last
        SCOPED_TRACE(timer);
        countdown->timer = timer;
        Frame();
        engine::Redraw::Take();
        // The shown second turns when the fraction has run out, so 12.5 is due in about 0.5 s. The
        // timer is read again after the frame because a tick may have lowered it.
        EXPECT_NEAR(engine::WakeSchedule::SecondsUntilDue(),
                    countdown->timer - std::floor(countdown->timer), 1e-4);
    }
}

TEST_F(Countdown, APeriodEndKeepsTheStreakOnlyWhenADailyRoundWasStarted) {
    for (int done : {0, 1}) {
        SCOPED_TRACE("IsDailyDone " + std::to_string(done));
        Clean();
        PlayerPrefs::SetInt(PrefsKeys::kDailyCount, 7);
        PersistentCountdown* countdown = Create();
        Frame();
        // Set after the first frame, so the flag is judged by the running countdown at its period
        // end and not by the catch-up in Start.
        PlayerPrefs::SetInt(PrefsKeys::kIsDailyDone, done);
        // Less than one 0.02 s tick, so the four frames, about 0.067 s, are enough to reach the
        // period end.
        countdown->timer = 0.01f;
        Frames(4);
        EXPECT_EQ(countdown->day, 1);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kDailyCount), done == 1 ? 7 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kIsDailyDone), 0);
    }
}

TEST_F(Countdown, TheTimeLeftIsSavedAsTheShownSecondChangesAndOnPauseQuitAndDestroy) {
    PersistentCountdown* countdown = Create();
    Frames(2);
    const float firstSaved = PlayerPrefs::GetFloat(PrefsKeys::kTimeDuration, -1);
    EXPECT_NEAR(firstSaved, kPeriod, kTickSlack);
    // 22 frames in, about 59.63 is left and the display still says 59, so nothing new may have
    // been saved. After 60 more, about 58.6 is left: the turn to 58 has stored a value just under
    // 59.
    Frames(20);
    EXPECT_LT(countdown->timer, firstSaved - 0.2f);
    EXPECT_EQ(PlayerPrefs::GetFloat(PrefsKeys::kTimeDuration), firstSaved)
        << "not saved on every tick";
    Frames(60);
    const float saved = PlayerPrefs::GetFloat(PrefsKeys::kTimeDuration);
    EXPECT_LT(saved, 59) << "saved when the shown second changed";
    EXPECT_NEAR(saved, countdown->timer, 1);

    engine::Engine::Pause(true);
    EXPECT_EQ(PlayerPrefs::GetFloat(PrefsKeys::kTimeDuration), countdown->timer);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kDateOfPause), deviceSeconds);
    engine::Engine::Pause(false);

    // Running on and moving the device clock makes both the time left and the date differ from
    // what the pause stored, so the checks after Quit() can't pass on old values.
    Frames(7);
    AdvanceDevice(3);
    engine::Engine::Quit();
    EXPECT_EQ(PlayerPrefs::GetFloat(PrefsKeys::kTimeDuration), countdown->timer);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kDateOfPause), deviceSeconds);

    Frames(7);
    // Copied now, because the component must not be read once its object is destroyed.
    const float left = countdown->timer;
    AdvanceDevice(4);
    engine::World::Current().Destroy(&countdown->gameObject());
    Frame();
    EXPECT_EQ(PlayerPrefs::GetFloat(PrefsKeys::kTimeDuration), left);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kDateOfPause), deviceSeconds);
}

// The two countdowns are separate objects, so the 25 reaches the second one only through the
// preferences saved on destruction; 25 - 10 = 15.
TEST_F(Countdown, LeavingWith25SecondsAndComingBack10SecondsLaterShows15) {
    PersistentCountdown* countdown = Create();
    Frame();
    countdown->timer = 25;
    engine::World::Current().Destroy(&countdown->gameObject());
    Frame();
    AdvanceDevice(10);
    countdown = Create();
    Frame();
    EXPECT_NEAR(countdown->timer, 15, kTickSlack);
}

TEST_F(Countdown, ResumeSubtractsTheTimeAwayAndALongAbsenceEndsOnePeriod) {
    PersistentCountdown* countdown = Create();
    Frame();
    countdown->timer = 40;
    engine::Engine::Pause(true);
    AdvanceDevice(15);
    engine::Engine::Pause(false);
    // Checked without running a frame, so the 15 seconds have to come off during the resume
    // itself: 40 - 15 = 25.
    EXPECT_NEAR(countdown->timer, 25, kTickSlack);

    engine::Engine::Pause(true);
    // Ten periods away with about 25 seconds left still moves the day on by one only. The frames
    // that follow give a period end left to the ticks time to happen.
    AdvanceDevice(10 * 60);
    engine::Engine::Pause(false);
    Frames(5);
    EXPECT_EQ(countdown->day, 1) << "however many periods passed, one period end";
    EXPECT_LE(countdown->timer, kPeriod);
}

TEST_F(Countdown, AClockMovedBackwardsNeverLeavesMoreThanOnePeriod) {
    // Plain subtraction would give 30 + 500 = 530 seconds left; the result has to be held to one
    // period of 60.
    SavedState(30, -500, 0);  // paused "in the future": the clock went back
    PersistentCountdown* countdown = Create();
    Frame();
    EXPECT_LE(countdown->timer, kPeriod);
    EXPECT_GT(countdown->timer, kPeriod - kTickSlack);

    countdown->timer = 10;
    engine::Engine::Pause(true);
    // The same rule on resume: 10 + 3600 would be left without the limit. The streak must survive
    // too, since no time was really missed.
    AdvanceDevice(-3600);
    engine::Engine::Pause(false);
    EXPECT_LE(countdown->timer, kPeriod);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeys::kDailyCount), 5);
}

TEST_F(Countdown, TheDisplayShowsDaysHoursMinutesAndSeconds) {
    EXPECT_EQ(PersistentCountdown::FormatTime(42.7f), "00:00:00:42");
    EXPECT_EQ(PersistentCountdown::FormatTime(0), "00:00:00:00");
    // 86400 is one day, 7200 two hours and 180 three minutes; of the remaining 4.5 the half is
    // dropped, not rounded.
    EXPECT_EQ(PersistentCountdown::FormatTime(86400 + 2 * 3600 + 3 * 60 + 4.5f), "01:02:03:04");
    EXPECT_EQ(PersistentCountdown::FormatTime(86399), "00:23:59:59");
}

TEST_F(Countdown, ThePeriodIsADayUnlessTheBuildSaysOtherwise) {
    EXPECT_EQ(Create()->period, kPeriod);  // the test's own
    // Read straight after AddComponent, with no frame run, so the default must be in place by
    // then; otherwise it could overwrite the period that Create() sets.
    auto* plain =
        engine::World::Current().CreateObject("plain")->AddComponent<PersistentCountdown>();
    EXPECT_EQ(plain->period, 86400);
}

class EveningCheck : public OnlineTest {};

TEST_F(EveningCheck, EnablesTheDailyButtonFromSixPmByTheDeviceClock) {
    struct Case {
        CivilTime::DateTime device;
        const char* lastSecretWord;
        bool interactableBefore;
        bool interactableAfter;
    };
    // Before 18:00 the button is left as it was, which the first two rows show by starting it off
    // and on. From 18:00 it is set either way: on, unless the last secret word is the one in the
    // fifth row. Midnight counts as hour 0, so the last row is before 18:00 again.
    const Case cases[] = {
        {{2024, 5, 11, 17, 59, 0}, "", false, false},
        {{2024, 5, 11, 17, 59, 0}, "", true, true},
        {{2024, 5, 11, 18, 0, 0}, "", false, true},
        {{2024, 5, 11, 23, 59, 0}, "کتاب", false, true},
        {{2024, 5, 11, 18, 0, 0}, "رنگین", true, false},
        {{2024, 5, 12, 0, 0, 0}, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CivilTime::Format(c.device, "HH:mm") + " " + c.lastSecretWord);
        Clean();
        SetDeviceTime(c.device);
        Data::realTimeNow = {2024, 5, 11, 20, 0, 0};  // the network hour plays no part
        PlayerPrefs::SetString(PrefsKeys::kLastSecretWord, c.lastSecretWord);
        auto* button =
            engine::World::Current().CreateObject("daily")->AddComponent<engine::Button>();
        button->SetInteractable(c.interactableBefore);
        engine::World::Current().CreateObject("check")->AddComponent<TimeCheck>()->dailyBtn =
            button;
        Frames(3);
        EXPECT_EQ(button->interactable(), c.interactableAfter);
    }
}

class MinutesLabel : public OnlineTest {};

TEST_F(MinutesLabel, TimeOnExitRestoresTheSameMinutesSecondsAndFraction) {
    auto* first = engine::World::Current().CreateObject("a")->AddComponent<CountDown>();
    first->minutes = 0;
    first->seconds = 42;
    first->miliseconds = 0.5f;
    engine::Engine::Quit();
    // Minutes, seconds and fraction are saved as one number of seconds. 42.5 has an exact float
    // form, which is why these checks can compare for equality.
    EXPECT_EQ(PlayerPrefs::GetFloat(PrefsKeys::kTimeOnExit), 42.5f);

    // The saved time is taken as soon as the component is added, without a frame, and its key is
    // removed, so it is restored once only.
    auto* second = engine::World::Current().CreateObject("b")->AddComponent<CountDown>();
    EXPECT_EQ(second->minutes, 0);
    EXPECT_EQ(second->seconds, 42);
    EXPECT_EQ(second->miliseconds, 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefsKeys::kTimeOnExit));
}

TEST_F(MinutesLabel, CountsDownOneSecondAtATimeIntoTheLabel) {
    engine::GameObject* object = engine::World::Current().CreateObject("c");
    auto* text = engine::World::Current().CreateObject("t", object)->AddComponent<engine::Text>();
    auto* countdown = object->AddComponent<CountDown>();
    countdown->timer = text;
    EXPECT_EQ(countdown->minutes, 1) << "no saved time: one minute";
    // 61 frames are just over one second, enough for a single step from 1:00 to 0:59.
    Frames(61);
    EXPECT_EQ(countdown->minutes, 0);
    EXPECT_EQ(countdown->seconds, 59);
    EXPECT_EQ(text->text(), u"Time : 0:59");
    engine::Redraw::Take();
    // Despite its name, miliseconds is the part of the current second already gone, from 0 to 1,
    // so the next change is due after the rest of it.
    EXPECT_NEAR(engine::WakeSchedule::SecondsUntilDue(), 1 - countdown->miliseconds, 1e-4)
        << "an idle screen still shows the next second";
}

class NightNumber : public OnlineTest {};

TEST_F(NightNumber, CountsNightsFromMay11By2024TheNetworkDate) {
    struct Case {
        CivilTime::DateTime now;
        const char16_t* label;
    };
    // The number is whole days since 11 May 2024 plus one, and the hour is ignored: 12 May at
    // 23:00 is night 2. The minimum date, 1 January of year 1, lies 739016 days earlier and gives
    // -739016 + 1 = -739015.
    const Case cases[] = {
        {{2024, 5, 11, 0, 0, 0}, u"شب1  "},
        {{2024, 5, 12, 23, 0, 0}, u"شب2  "},
        {CivilTime::kMinimum, u"شب-739015  "},
    };
    for (const Case& c : cases) {
        Clean();
        Data::realTimeNow = c.now;
        engine::GameObject* object = engine::World::Current().CreateObject("daily");
        auto* text =
            engine::World::Current().CreateObject("n", object)->AddComponent<engine::Text>();
        object->AddComponent<DailyManager>()->dayCount = text;
        Frame();
        EXPECT_EQ(text->text(), Fa::faConvert(c.label));
        EXPECT_TRUE(Logged(engine::LogLevel::Debug,
                           "Days passed since May 11th, 2024: ", engine::Log::TakeCaptured()));
    }
}

}  // namespace
}  // namespace game::testing
