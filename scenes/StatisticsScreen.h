#pragma once

#include "engine/core/World.h"
#include "game/stats/RoundRecorder.h"
#include "game/stats/RoundRecorderT.h"
#include "game/stats/StatisticsPanel.h"
#include "game/stats/StatsMode.h"
#include "scenes/ModeScreens.h"
#include "scenes/UiBuilder.h"

namespace scenes {

// The statistics panel, the share and statistics buttons of the end panels, and the mode's
// round recorder behind them.
class StatisticsScreen {
public:
    static constexpr const char* kIconStats = "pictures/icon_stats.svg";
    static constexpr const char* kIconShare = "pictures/icon_share.svg";

    // The mode's round recorder with its "copied" notice, then the panel, `statisticsCG`, over
    // everything built before it, then ShareResult and ShowStatistics at the foot of both end
    // panels' cards. The panel opens on `defaultMode` until a puzzle of the scene has finished.
    template <class Mode>
    static game::StatisticsPanel* Add(UiBuilder& ui, game::StatsMode defaultMode,
                                      const EndScreen& levelComplete, const EndScreen& gameover) {
        auto* recorder = ui.world()
                             .CreateObject("RoundRecorder")
                             ->template AddComponent<game::RoundRecorderT<Mode>>();
        Prepare(ui, *recorder);
        game::StatisticsPanel* panel = Build(ui, defaultMode);
        AddEndButtons(ui, levelComplete, recorder, panel);
        AddEndButtons(ui, gameover, recorder, panel);
        return panel;
    }

private:
    static void Prepare(UiBuilder& ui, game::RoundRecorder& recorder);
    static game::StatisticsPanel* Build(UiBuilder& ui, game::StatsMode defaultMode);
    static void AddEndButtons(UiBuilder& ui, const EndScreen& screen, game::RoundRecorder* recorder,
                              game::StatisticsPanel* panel);
};

}  // namespace scenes
