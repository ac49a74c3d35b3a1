/*
 * Counts `timer` down on fixed ticks and keeps it, the pause time, the day and the daily flags in
 * PlayerPrefs, so that a new instance can continue. Awake loads the day, then Start sets the timer
 * and lets the ticks begin. Each tick shows and saves the time, and the tick after the timer
 * reaches zero begins a new period. Pause, quit and destruction record the device time beside the
 * time left, and resuming subtracts the time away.
 */
#include "game/online/PersistentCountdown.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Utf.h"
#include "engine/core/WakeSchedule.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Fa.h"
#include "game/core/PrefsKeys.h"
#include "game/online/CivilTime.h"

namespace game {

namespace {

using engine::PlayerPrefs;

std::string TwoDigits(long long value) {
    const long long magnitude = std::llabs(value);
    std::string text = magnitude < 10 ? "0" + std::to_string(magnitude) : std::to_string(magnitude);
    // The sign goes before the padded magnitude, so -5 reads "-05".
    return value < 0 ? "-" + text : text;
}

}  // namespace

// Each unit is the remainder of the next larger one, cut to whole numbers: 93784 seconds gives
// "01:02:03:04".
std::string PersistentCountdown::FormatTime(float seconds) {
    const double t = seconds;
    const auto days = static_cast<long long>(std::floor(t / 86400));
    const long long hours = static_cast<long long>(std::fmod(t, 86400)) / 3600;
    const long long minutes = static_cast<long long>(std::fmod(t, 3600)) / 60;
    const auto secs = static_cast<long long>(std::fmod(t, 60));
    return TwoDigits(days) + ":" + TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" +
           TwoDigits(secs);
}

void PersistentCountdown::ShowTime() {
    if (timerText) {
        timerText->SetText(Fa::faConvert(engine::Utf::ToUtf16(FormatTime(timer))));
    }
}

void PersistentCountdown::Awake() {
    // Loaded before Start, which may advance the day and store it again.
    day = PlayerPrefs::GetInt(PrefsKeys::kWhichDay, PrefsKeys::kWhichDayDefault);
}

void PersistentCountdown::Start() {
    // The stored flag tells the first run from later ones: a first run gets a full period and
    // reads no saved duration or pause time.
    if (PlayerPrefs::GetInt(PrefsKeys::kTimerStarted, PrefsKeys::kTimerStartedDefault) != 1) {
        PlayerPrefs::SetInt(PrefsKeys::kTimerStarted, 1);
        timer = period;
    } else {
        // Catch-up after an absence: the time away E against the time that was left T.
        const float T =
            PlayerPrefs::GetFloat(PrefsKeys::kTimeDuration, PrefsKeys::kTimeDurationDefault);
        const auto E = static_cast<float>(
            CivilTime::DeviceNow() -
            PlayerPrefs::GetInt(PrefsKeys::kDateOfPause, PrefsKeys::kDateOfPauseDefault));
        timer = T;
        if (T - E > 0) {
            timer = T - E;
        }
        if (timer - E < -(timer + period)) {
            PlayerPrefs::SetInt(PrefsKeys::kDailyCount, 0);
            timer = period;
        }
        if (timer - E > -(timer + period) && timer - E < 0 &&
            PlayerPrefs::GetInt(PrefsKeys::kIsDailyDone, PrefsKeys::kIsDailyDoneDefault) == 1) {
            timer = timer - E + period;
            ++day;
            PlayerPrefs::SetInt(PrefsKeys::kWhichDay, day);
            PlayerPrefs::SetInt(PrefsKeys::kIsDailyDone, 0);
        }
        // A clock moved backwards makes E negative; never more than one period is left.
        if (timer > period) {
            timer = period;
        }
        engine::Log::Debug("Countdown timer: " + std::to_string(timer));
    }
    // Set last, so ticks and pause events are ignored until `timer` holds a real value.
    isTimerRunning = true;
}

void PersistentCountdown::FixedUpdate() {
    if (!isTimerRunning) {
        return;
    }
    if (timer > 0) {
        timer -= engine::Time::fixedDeltaTime;
        ShowTime();
        // Saved as the shown second changes, not on every tick.
        const auto second = static_cast<long long>(std::floor(timer));
        // The initial -1 differs from the second of a running timer, so its first tick saves at
        // once. Later, going from 59.01 to 58.99 saves, while 58.99 to 58.97 does not.
        if (second != shownSecond_) {
            shownSecond_ = second;
            SaveDuration();
        }
        // An idle screen still shows each second as it turns.
        if (engine::Time::timeScale > 0) {
            // The fraction of the timer is the time to the next whole second: 41.25 wakes within
            // 0.25 seconds, or 0.5 at half time scale.
            engine::WakeSchedule::WakeWithin((timer - std::floor(timer)) / engine::Time::timeScale);
        }
    } else {
        EndPeriod();
    }
}

void PersistentCountdown::EndPeriod() {
    timer = period;  // the overshoot is not carried over
    ++day;
    PlayerPrefs::SetInt(PrefsKeys::kWhichDay, day);
    engine::Log::Debug("Countdown: period ended, day " + std::to_string(day));
    // The flag must be read before it is cleared below, as it still describes the period that just
    // ended; clearing it opens the new one.
    if (PlayerPrefs::GetInt(PrefsKeys::kIsDailyDone, PrefsKeys::kIsDailyDoneDefault) == 0) {
        PlayerPrefs::SetInt(PrefsKeys::kDailyCount, 0);
    }
    PlayerPrefs::SetInt(PrefsKeys::kIsDailyDone, 0);
}

void PersistentCountdown::SavePauseTime() {
    // DeviceNow is built from whole seconds, so the cast to an integer loses no fraction.
    PlayerPrefs::SetInt(PrefsKeys::kDateOfPause, static_cast<std::int32_t>(CivilTime::DeviceNow()));
}

void PersistentCountdown::SaveDuration() {
    PlayerPrefs::SetFloat(PrefsKeys::kTimeDuration, timer);
}

void PersistentCountdown::OnApplicationPause(bool paused) {
    // Before Start `timer` is still 0, and saving it would overwrite the duration left by the last
    // run.
    if (!isTimerRunning) {
        return;
    }
    if (paused) {
        SavePauseTime();
        SaveDuration();
        return;
    }
    const double away =
        CivilTime::DeviceNow() -
        PlayerPrefs::GetInt(PrefsKeys::kDateOfPause, PrefsKeys::kDateOfPauseDefault);
    // The next tick ends the period once if nothing is left, however long the absence was.
    timer -= static_cast<float>(away);
    if (timer > period) {
        timer = period;
    }
}

void PersistentCountdown::OnApplicationQuit() {
    SavePauseTime();
    // Skipped if Start has not run, for the same reason as in OnApplicationPause.
    if (isTimerRunning) {
        SaveDuration();
    }
}

// A scene change destroys the component without a quit, so the state is saved here too for the
// next instance's Start.
void PersistentCountdown::OnDestroy() {
    SavePauseTime();
    if (isTimerRunning) {
        SaveDuration();
    }
}

}  // namespace game
