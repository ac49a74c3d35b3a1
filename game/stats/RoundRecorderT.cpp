/*
 * Connects the events of a mode's managers to the handlers of RoundRecorder, with one template for
 * three modes. Start subscribes to state changes, scored guesses and revealed letters. Entering
 * Game begins a puzzle, and LevelComplete or Gameover ends it with the number that Number works
 * out.
 */
#include "game/stats/RoundRecorderT.h"

#include <type_traits>

#include "game/core/DataManager.h"
#include "game/core/InputManager.h"
#include "game/core/InputManagerDaily.h"
#include "game/core/InputManagerLevels.h"
#include "game/economy/HintManager.h"
#include "game/economy/HintManagerDaily.h"
#include "game/economy/HintManagerLevels.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerDaily.h"
#include "game/flow/GameManagerLevels.h"
#include "game/online/DailyManager.h"
#include "game/online/WorldTimeAPI.h"

namespace game {

namespace {

template <class Mode>
constexpr StatsMode ModeOf() {
    if constexpr (std::is_same_v<Mode, LevelsMode>) {
        return StatsMode::Levels;
    } else if constexpr (std::is_same_v<Mode, DailyMode>) {
        return StatsMode::Daily;
    } else {
        return StatsMode::Record;
    }
}

}  // namespace

template <class Mode>
RoundRecorderT<Mode>::RoundRecorderT() : RoundRecorder(ModeOf<Mode>()) {}

template <class Mode>
void RoundRecorderT<Mode>::Start() {
    // The handlers capture this, so the connections are kept as members of the recorder.
    stateConnection_ = Traits::GameManager::onGameStateChanged.Subscribe(
        [this](State state) { StateChanged(state); });
    guessConnection_ = Traits::InputManager::onGuessScored.Subscribe(
        [this](std::u16string_view secretWord, std::u16string_view guess) {
            OnGuessScored(secretWord, guess);
        });
    hintConnection_ = Traits::HintManager::onLetterRevealed.Subscribe(
        [this](std::int32_t position) { OnRevealed(position); });
}

template <class Mode>
void RoundRecorderT<Mode>::StateChanged(State state) {
    switch (state) {
        case State::Game:
            OnNewPuzzle();
            break;
        case State::LevelComplete:
        case State::Gameover: {
            const std::optional<std::int32_t> number = Number();
            // In the daily mode one number serves both the shared heading and the streak; the
            // other modes pass no night, so OnFinished skips StartNight.
            const bool daily = ModeOf<Mode>() == StatsMode::Daily;
            OnFinished(state == State::LevelComplete, number, daily ? number : std::nullopt);
            break;
        }
        // Going to the menu neither ends nor clears a puzzle, so a finished one can still be
        // shared there.
        case State::Menu:
        case State::Idle:
            break;
    }
}

template <class Mode>
std::optional<std::int32_t> RoundRecorderT<Mode>::Number() const {
    if constexpr (std::is_same_v<Mode, LevelsMode>) {
        // The end is announced before a win moves the level on.
        if (const DataManager* data = DataManager::instance.get()) {
            // The stored level counts from 0: a stored 4 shows as level 5.
            return data->level + 1;
        }
        return std::nullopt;
    } else if constexpr (std::is_same_v<Mode, DailyMode>) {
        // The first night is 1, so nine days after kFirstNight gives 10.
        return WorldTimeAPI::DaysSinceDate(DailyManager::kFirstNight) + 1;
    } else {
        return std::nullopt;
    }
}

// The header declares these extern, so a new mode needs a line in both places.
template class RoundRecorderT<RecordMode>;
template class RoundRecorderT<LevelsMode>;
template class RoundRecorderT<DailyMode>;

}  // namespace game
