/*
 * Turns the days elapsed since the first night into a shaped label, once, when the component
 * starts.
 */
#include "game/online/DailyManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "game/core/Fa.h"
#include "game/online/WorldTimeAPI.h"

namespace game {

int DailyManager::DayCount() const {
    // The log text below spells the date out, so it must change together with kFirstNight.
    const int days = WorldTimeAPI::DaysSinceDate(kFirstNight);
    engine::Log::Debug("Days passed since May 11th, 2024: " + std::to_string(days));
    return days;
}

void DailyManager::Start() {
    if (!dayCount) {
        engine::Log::Warning("DailyManager: no dayCount label");
        return;
    }
    // Nights are numbered from 1: zero elapsed days shows night 1.
    const std::u16string text =
        u"شب" + engine::Utf::ToUtf16(std::to_string(DayCount() + 1)) + u"  ";
    dayCount->SetText(Fa::faConvert(text));
}

}  // namespace game
