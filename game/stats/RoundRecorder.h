#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/stats/RoundLog.h"
#include "game/stats/ShareText.h"
#include "game/stats/StatsMode.h"

namespace game {

// Follows the puzzles of one mode: logs each scored guess and hint, counts the finished puzzle
// in the mode's statistics, and shares its result. RoundRecorderT ties it to a mode's events.
// A puzzle's log lasts until the next puzzle begins, so the end panels can share it.
class RoundRecorder : public engine::Component {
public:
    static constexpr double kNoticeSeconds = 2;

    // After a finished puzzle is saved: its mode and the row it was won in (1 to 6), 0 for a
    // loss.
    static inline engine::Event<RoundRecorder, StatsMode, std::int32_t> onRoundRecorded;

    // Set by the scene.
    ShareWords words;
    engine::Ref<engine::GameObject> popupShared;  // "copied", shown for 2 s after a share

    StatsMode mode() const { return mode_; }
    const RoundLog& log() const { return log_; }
    // Whether a finished puzzle waits to be shared.
    bool HasResult() const { return finished_; }
    // The finished puzzle as the clipboard gets it; empty before one has finished.
    std::u16string ResultText() const;
    // Puts the finished puzzle's result on the clipboard and shows the notice.
    void ShareResult();

protected:
    explicit RoundRecorder(StatsMode mode) : mode_(mode) {}

    // What the mode's events tell.
    void OnNewPuzzle();
    void OnRevealed(std::int32_t position);
    void OnGuessScored(std::u16string_view secretWord, std::u16string_view guess);
    // `number`: the level or night shown in the result. `night`: the daily's night, for its
    // streak.
    void OnFinished(bool won, std::optional<std::int32_t> number,
                    std::optional<std::int32_t> night);

private:
    // The first event of a new puzzle empties the log of the last one.
    void BeginIfFinished();
    engine::Task SharedNotice();

    StatsMode mode_;
    RoundLog log_;
    bool finished_ = false;
    bool won_ = false;
    std::optional<std::int32_t> number_;
};

}  // namespace game
