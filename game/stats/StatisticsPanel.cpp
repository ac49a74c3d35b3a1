/*
 * Fills and shows a panel with one mode's saved statistics. Start listens for recorded puzzles and
 * keeps the latest in lastFinished_, which decides the mode ShowStatistics opens on and the bar
 * that is marked. Opening, a tab press and a puzzle recorded while the panel is shown all lead to
 * Fill, which loads the numbers anew and hands each row to SetBar.
 */
#include "game/stats/StatisticsPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "game/core/Fa.h"
#include "game/stats/RoundRecorder.h"

namespace game {

namespace {

void SetNumber(const engine::Ref<engine::Text>& label, std::int32_t value) {
    if (label) {
        label->SetText(Fa::faConvert(engine::Utf::ToUtf16(std::to_string(value))));
    }
}

// Alpha alone would leave an unseen panel catching touches, so interaction and raycasts are
// switched with it.
void ShowGroup(engine::CanvasGroup* group, bool shown) {
    if (group == nullptr) {
        return;
    }
    group->SetAlpha(shown ? 1.f : 0.f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}

}  // namespace

void StatisticsPanel::Start() {
    ShowGroup(statisticsCG.get(), false);
    recordedConnection_ =
        RoundRecorder::onRoundRecorded.Subscribe([this](StatsMode mode, std::int32_t row) {
            lastFinished_ = Finished{mode, row};
            if (IsShown()) {
                // Refills the mode on view, so a result from another mode does not switch the tab.
                Fill(shownMode_);
            }
        });
}

bool StatisticsPanel::IsShown() const {
    return statisticsCG && statisticsCG->alpha() > 0;
}

void StatisticsPanel::ShowStatistics() {
    if (!statisticsCG) {
        engine::Log::Warning("statistics: no statisticsCG to show");
        return;
    }
    Fill(lastFinished_ ? lastFinished_->mode : defaultMode);
    ShowGroup(statisticsCG.get(), true);
}

void StatisticsPanel::HideStatistics() {
    ShowGroup(statisticsCG.get(), false);
}

void StatisticsPanel::Fill(StatsMode mode) {
    shownMode_ = mode;
    const ModeStatistics statistics = ModeStatistics::Load(mode);
    SetNumber(playedText, statistics.played);
    SetNumber(winsText, statistics.wins);
    SetNumber(winRateText, statistics.WinRate());
    SetNumber(currentStreakText, statistics.currentStreak);
    SetNumber(bestStreakText, statistics.bestStreak);
    const std::int32_t most = statistics.MostWins();
    const bool markLast = lastFinished_ && lastFinished_->mode == mode;
    for (std::size_t row = 0; row < kRows; ++row) {
        // Rows count from 1 here, so a loss, recorded as row 0, marks no bar.
        const bool last = markLast && lastFinished_->row == static_cast<std::int32_t>(row + 1);
        SetBar(row, statistics.distribution[row], most, last);
    }
    for (std::size_t i = 0; i < kModes; ++i) {
        const bool chosen = kStatsModes[i] == mode;
        if (tabs[i]) {
            tabs[i]->SetColor(chosen ? chosenTabColor : tabColor);
        }
        if (tabTexts[i]) {
            tabTexts[i]->SetColor(chosen ? chosenTabInk : tabInk);
        }
    }
}

void StatisticsPanel::SetBar(std::size_t row, std::int32_t count, std::int32_t most, bool last) {
    SetNumber(barTexts[row], count);
    engine::Image* bar = bars[row].get();
    if (bar == nullptr) {
        return;
    }
    // At the default minimum, 2 wins against a fullest row of 8 give 0.25, and 0 wins give 0.08.
    // Testing `most` avoids a division by zero before the first win.
    const float share =
        most > 0 ? std::max(minimumBarShare, static_cast<float>(count) / static_cast<float>(most))
                 : minimumBarShare;
    engine::RectTransform& rect = bar->gameObject().transform();
    // A share of 0.25 anchors the bar from 0.75 to 1 across its track; the zero size and position
    // offsets leave its extent to the anchors.
    rect.SetAnchors({1 - share, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    bar->SetColor(last ? lastWinColor : barColor);
}

}  // namespace game
