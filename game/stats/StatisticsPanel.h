#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/stats/ModeStatistics.h"
#include "game/stats/StatsMode.h"

namespace game {

// The statistics panel, `statisticsCG`: one mode's numbers and the rows its wins came in, with a
// tab for each mode. Shown and hidden through its canvas group, like the other panels. It opens
// on the mode of the puzzle just finished in the scene, else on `defaultMode`, and marks that
// puzzle's winning row.
class StatisticsPanel : public engine::Component {
public:
    static constexpr std::size_t kModes = kStatsModes.size();
    static constexpr std::size_t kRows = ModeStatistics::kRows;

    // Set by the scene.
    engine::Ref<engine::CanvasGroup> statisticsCG;
    engine::Ref<engine::Text> playedText;
    engine::Ref<engine::Text> winsText;
    engine::Ref<engine::Text> winRateText;
    engine::Ref<engine::Text> currentStreakText;
    engine::Ref<engine::Text> bestStreakText;
    // Row 1 first. Each bar stretches from the right edge of its parent, the row's track, over
    // its share of the most wins in a row.
    std::array<engine::Ref<engine::Image>, kRows> bars;
    std::array<engine::Ref<engine::Text>, kRows> barTexts;
    // In the order of kStatsModes.
    std::array<engine::Ref<engine::Image>, kModes> tabs;
    std::array<engine::Ref<engine::Text>, kModes> tabTexts;
    engine::Color barColor;
    engine::Color lastWinColor;
    engine::Color tabColor;
    engine::Color chosenTabColor;
    engine::Color tabInk;
    engine::Color chosenTabInk;
    // A row without wins still shows a stub with its 0.
    float minimumBarShare = 0.08f;
    StatsMode defaultMode = StatsMode::Levels;

    void ShowStatistics();
    void HideStatistics();
    void LevelsTabButton() { Fill(StatsMode::Levels); }
    void DailyTabButton() { Fill(StatsMode::Daily); }
    void RecordTabButton() { Fill(StatsMode::Record); }

    StatsMode shownMode() const { return shownMode_; }
    bool IsShown() const;

protected:
    void Start() override;

private:
    struct Finished {
        StatsMode mode;
        std::int32_t row;  // 1 to 6, 0 for a loss
    };

    void Fill(StatsMode mode);
    void SetBar(std::size_t row, std::int32_t count, std::int32_t most, bool last);

    StatsMode shownMode_ = StatsMode::Levels;
    std::optional<Finished> lastFinished_;
    engine::ScopedConnection recordedConnection_;
};

}  // namespace game
