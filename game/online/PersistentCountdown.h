#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/services/BuildSettings.h"

namespace game {

// A countdown of one period that survives pauses, scene changes and restarts. Each period end
// advances `day` and resets the daily streak unless a daily round was started in the period.
// Scene objects: `timerText`, a text label (scene 4 shows it); `period` may be set by the scene
// or a test before the first frame.
class PersistentCountdown : public engine::Component {
public:
    engine::Ref<engine::Text> timerText;
    float timer = 0;
    bool isTimerRunning = false;
    int day = 0;
    // Seconds of one period; the build setting (one day unless overridden).
    float period = BuildSettings::CountdownPeriodSeconds();

    // "dd:HH:mm:ss" of `timer`, before shaping.
    static std::string FormatTime(float seconds);
    // Puts the shaped time into `timerText`.
    void ShowTime();

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void SavePauseTime();
    void SaveDuration();
    void EndPeriod();

    long long shownSecond_ = -1;  // the whole second last saved, so saves follow the display
};

}  // namespace game
