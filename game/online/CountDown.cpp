/*
 * Runs a label down by one second for each second of scaled time and carries the value over a quit
 * through one stored float. `miliseconds` is a fraction of a second that grows from 0 to 1, and
 * each overflow takes one off `seconds`.
 */
#include "game/online/CountDown.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/Utf.h"
#include "engine/core/WakeSchedule.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefsKeys.h"

namespace game {

void CountDown::Awake() {
    if (!engine::PlayerPrefs::HasKey(PrefsKeys::kTimeOnExit)) {
        return;
    }
    // A stored 95.5 becomes 1 minute, 35 seconds and a fraction of 0.5.
    const float t = engine::PlayerPrefs::GetFloat(PrefsKeys::kTimeOnExit);
    minutes = static_cast<int>(t) / 60;
    const float rest = t - static_cast<float>(60 * minutes);
    seconds = static_cast<int>(rest);
    miliseconds = rest - static_cast<float>(seconds);
    engine::PlayerPrefs::DeleteKey(PrefsKeys::kTimeOnExit);
}

void CountDown::Update() {
    miliseconds += engine::Time::deltaTime;
    if (miliseconds >= 1) {
        miliseconds -= 1;
        --seconds;
        // Borrows from the minutes: 1:00 is followed by 0:59.
        if (seconds < 0) {
            --minutes;
            seconds = 59;
        }
    }
    if (seconds != savedSeconds) {
        char text[32];
        std::snprintf(text, sizeof text, "Time : %d:%02d", minutes, seconds);
        if (timer) {
            timer->SetText(engine::Utf::ToUtf16(text));
        }
        savedSeconds = seconds;
    }
    // Asks for a frame when the next second is due in real time; the test also avoids dividing by
    // zero while time is stopped.
    if (engine::Time::timeScale > 0) {
        engine::WakeSchedule::WakeWithin((1 - miliseconds) / engine::Time::timeScale);
    }
}

void CountDown::OnApplicationQuit() {
    miliseconds += static_cast<float>(60 * minutes + seconds);
    engine::PlayerPrefs::SetFloat(PrefsKeys::kTimeOnExit, miliseconds);
}

}  // namespace game
