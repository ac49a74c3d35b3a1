/*
 * Turns one mode's puzzle events into a log, a saved statistic and a text to share. Guesses and
 * reveals collect in log_ until OnFinished closes the puzzle and stores its outcome and number,
 * which ResultText and ShareResult then read. The next puzzle's first event passes through
 * BeginIfFinished, which drops that result.
 */
#include "game/stats/RoundRecorder.h"

#include <string>

#include "engine/core/Clipboard.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "game/core/TilePalette.h"
#include "game/stats/ModeStatistics.h"

namespace game {

void RoundRecorder::BeginIfFinished() {
    // A hint or guess that comes before the new-puzzle event clears the old log itself; the later
    // event then finds finished_ false and keeps what was just logged.
    if (finished_) {
        log_.Clear();
        finished_ = false;
        number_.reset();
    }
}

void RoundRecorder::OnNewPuzzle() {
    BeginIfFinished();
}

void RoundRecorder::OnRevealed(std::int32_t position) {
    BeginIfFinished();
    log_.Reveal(position);
}

void RoundRecorder::OnGuessScored(std::u16string_view secretWord, std::u16string_view guess) {
    BeginIfFinished();
    log_.AddGuess(secretWord, guess);
}

void RoundRecorder::OnFinished(bool won, std::optional<std::int32_t> number,
                               std::optional<std::int32_t> night) {
    if (finished_) {
        // The same end announced again is the same puzzle.
        return;
    }
    finished_ = true;
    won_ = won;
    number_ = number;
    ModeStatistics statistics = ModeStatistics::Load(mode_);
    if (night && *night > 0) {
        statistics.StartNight(*night);
    }
    // One row per scored guess, so a win on the third guess gives 3.
    const auto row = static_cast<std::int32_t>(log_.rows().size());
    if (won) {
        statistics.RecordWin(row);
    } else {
        statistics.RecordLoss();
    }
    statistics.Save(mode_);
    // Raised after Save, because StatisticsPanel loads the statistics again in its handler.
    onRoundRecorded.Raise(mode_, won ? row : 0);
}

std::u16string RoundRecorder::ResultText() const {
    if (!finished_) {
        return {};
    }
    return ShareText::Build(words, number_, log_, won_, TilePalette::Current());
}

void RoundRecorder::ShareResult() {
    if (!finished_) {
        engine::Log::Warning(std::string(StatsModeName(mode_)) +
                             " share: no finished puzzle to share");
        return;
    }
    if (!engine::Clipboard::SetText(engine::Utf::ToUtf8(ResultText()))) {
        return;
    }
    // A second share while the notice is up shows it for its full time again.
    StopAllCoroutines();
    StartCoroutine(SharedNotice());
}

engine::Task RoundRecorder::SharedNotice() {
    if (!popupShared) {
        co_return;
    }
    popupShared->SetActive(true);
    co_await engine::WaitForSeconds{kNoticeSeconds};
    // The popup may have gone during the wait, so it is tested again.
    if (popupShared) {
        popupShared->SetActive(false);
    }
}

}  // namespace game
